/*
 * Runs the notes application; deleting it also frees its book.
 */
#include "storing.h"

int main(int, char** argv) {
    TApp* app = new TStoringApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
