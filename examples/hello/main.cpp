#include "hello.h"

int main(int, char** argv) {
    THelloApp* app = new THelloApp(argv[0]);
    app->Run();  // until the quit command
    delete app;  // closes the library
    return 0;
}
