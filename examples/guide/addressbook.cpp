/*
 * Runs the address book until it quits; deleting the application also frees the people.
 */
#include "addressbook.h"

int main(int, char** argv) {
    TApp* app = new TBookApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
