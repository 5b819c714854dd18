// What a program's window shows the moment it is mapped, as another client sees it: runs the program given,
// takes the first top-level window mapped after its start, reads it back at once and prints how many of its
// pixels are lit (not black). It exits 0 when the window was read, 1 when none came.
// Usage: kit_first_sight PROGRAM [ARGUMENT...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kit_first_sight PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "kit_first_sight: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(dpy));
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    Window app = 0;
    const time_t start = std::time(nullptr);
    while (!app && std::time(nullptr) - start < 20) {
        if (!XPending(dpy)) {
            pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
            poll(&fd, 1, 100);
        }
        while (!app && XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) app = e.xmap.window;
        }
    }
    int status = 1;
    if (app) {
        XWindowAttributes a;
        XGetWindowAttributes(dpy, app, &a);
        XImage* image = XGetImage(dpy, app, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (image) {
            long lit = 0;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) lit += (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
            std::printf("lit %ld of %ld\n", lit, long(a.width) * a.height);
            XDestroyImage(image);
            status = 0;
        }
    } else {
        std::fprintf(stderr, "kit_first_sight: no window was mapped in 20 s\n");
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(dpy);
    return status;
}
