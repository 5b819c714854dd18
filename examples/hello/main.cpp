#include "hello.h"

int main(int, char** argv) {
    TApp* app = new THelloApp(argv[0]);
    app->Run();  // until cmQuit, when CanQuit agrees; then the library closes, windows first
    delete app;
    return 0;
}
