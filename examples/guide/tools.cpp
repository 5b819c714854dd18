/*
 * Runs the tools application until its loop ends, then deletes it.
 */
#include "tools.h"

int main(int, char** argv) {
    TApp* app = new TToolsApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
