/*
 * Runs the counters program, which adds its first counters window only on cmCounters.
 */
#include "events.h"

int main(int, char** argv) {
    TApp* app = new TEventsApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
