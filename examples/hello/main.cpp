#include "hello.h"

int main(int, char** argv) {
    TApp* app = new THelloApp(argv[0]);
    app->Run();  // until cmQuit, when CanQuit agrees
    delete app;  // closes the library
    return 0;
}
