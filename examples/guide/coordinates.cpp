/*
 * Runs the chart program, whose constructor passes argv[0] on to Init before Run.
 */
#include "coordinates.h"

int main(int, char** argv) {
    TApp* app = new TCoordinatesApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
