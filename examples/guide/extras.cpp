/*
 * Builds the application, whose constructor opens the names window, runs it and deletes it.
 */
#include "extras.h"

int main(int, char** argv) {
    TApp* app = new TExtrasApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
