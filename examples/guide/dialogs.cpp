/*
 * Runs the dialogs program; the contact record lives inside the application until the delete.
 */
#include "dialogs.h"

int main(int, char** argv) {
    TApp* app = new TDialogsApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
