/* Covers a screen rectangle with a window of its own and uncovers it again, ROUNDS times, waiting PAUSE_MS
 * after each uncovering, so that the window below gets an expose each round.
 * Usage: cover X Y W H ROUNDS PAUSE_MS */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    if (argc != 7) {
        fprintf(stderr, "usage: cover X Y W H ROUNDS PAUSE_MS\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "cover: no display\n");
        return 1;
    }
    XSetWindowAttributes a;
    a.override_redirect = True;
    a.background_pixel = WhitePixel(d, DefaultScreen(d));
    Window w = XCreateWindow(d, DefaultRootWindow(d), atoi(argv[1]), atoi(argv[2]), (unsigned)atoi(argv[3]),
                             (unsigned)atoi(argv[4]), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &a);
    const int rounds = atoi(argv[5]);
    const long pause = atol(argv[6]);
    const struct timespec gap = {pause / 1000, (pause % 1000) * 1000000L};
    for (int i = 0; i < rounds; ++i) {
        XMapRaised(d, w);
        XSync(d, False);
        XUnmapWindow(d, w);
        XSync(d, False);
        nanosleep(&gap, NULL);
    }
    XCloseDisplay(d);
    return 0;
}
