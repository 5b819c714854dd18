/* Runs one program in the X server of $DISPLAY and measures it as a user's desktop would see it; prints one
 * "name value" line per figure. The program's window is the first top-level window mapped after its start;
 * what it shows is read back from the server (XGetImage) each time the Damage extension says the window was
 * drawn on, and input is sent through XTest. Processor time is the sum of the program's threads' run time
 * (/proc/PID/task/TID/schedstat, in nanoseconds), wake-ups the sum of their context switches.
 *
 * Usage: probe [OPTION...] -- PROGRAM [ARGUMENT...]
 *   --button X,Y,W,H   the rectangle (window coordinates) of the button that is pressed
 *   --title X,Y        a point of the title bar that is dragged
 *   --presses N --moves N --drags N --exposes N   how many of each (0 leaves the figure out)
 *   --idle S           seconds of idle wake-ups counted, from a second after the last input
 *   --saver-after S --saver S   with S > 0: from S seconds after the last input, count wake-ups for S seconds
 *   --shot FILE        write the first full picture as a PPM file
 *   --log FILE         where the program's standard output and error go (default /dev/null)
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Display* dpy;
static Window root;
static Window app;
static Damage damage;
static int damageEvent;
static pid_t child;
static int winX, winY, winW, winH;

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static void SleepUntil(double when) {
    struct timespec t;
    t.tv_sec = (time_t)when;
    t.tv_nsec = (long)((when - (double)t.tv_sec) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) == EINTR) {
    }
}

static void Fail(const char* what) {
    fprintf(stderr, "probe: %s\n", what);
    if (child > 0) kill(child, SIGKILL);
    exit(1);
}

/* Sums, over the program's threads, a field of a file of /proc/PID/task/TID: the first number of schedstat
 * (run time in ns), or the two context-switch counts of status. */
static long long SumTasks(int switches) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)child);
    DIR* dir = opendir(path);
    if (!dir) Fail("the program has ended");
    long long sum = 0;
    struct dirent* entry;
    while ((entry = readdir(dir))) {
        if (entry->d_name[0] == '.') continue;
        char file[384];
        snprintf(file, sizeof file, "%s/%s/%s", path, entry->d_name, switches ? "status" : "schedstat");
        FILE* f = fopen(file, "r");
        if (!f) continue;
        char line[256];
        if (switches) {
            while (fgets(line, sizeof line, f)) {
                long long n;
                if (sscanf(line, "voluntary_ctxt_switches: %lld", &n) == 1 ||
                    sscanf(line, "nonvoluntary_ctxt_switches: %lld", &n) == 1)
                    sum += n;
            }
        } else {
            long long ns;
            if (fscanf(f, "%lld", &ns) == 1) sum += ns;
        }
        fclose(f);
    }
    closedir(dir);
    return sum;
}

static double CpuSeconds(void) { return SumTasks(0) * 1e-9; }

/* Private memory: the clean and dirty private pages of smaps_rollup, in KiB; each apart as well. */
static long privateClean, privateDirty;
static long PrivateKiB(void) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)child);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    char line[256];
    long sum = 0, n;
    while (fgets(line, sizeof line, f)) {
        if (sscanf(line, "Private_Clean: %ld", &n) == 1) privateClean = n;
        else if (sscanf(line, "Private_Dirty: %ld", &n) == 1) privateDirty = n;
        else continue;
        sum += n;
    }
    fclose(f);
    return sum;
}

/* Waits up to `seconds` for a damage report on the program's window; 1 when one came (and is taken). */
static int WaitDamage(double seconds) {
    const double until = Now() + seconds;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == damageEvent + XDamageNotify) {
                XDamageSubtract(dpy, damage, None, None);
                return 1;
            }
        }
        const double left = until - Now();
        if (left <= 0) return 0;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(dpy), &fds);
        struct timeval tv = {(time_t)left, (suseconds_t)((left - (double)(time_t)left) * 1e6)};
        select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &tv);
    }
}

/* Waits until the window has not been drawn on for `quiet` seconds (at most `limit` seconds). */
static void Settle(double quiet, double limit) {
    const double until = Now() + limit;
    while (Now() < until && WaitDamage(quiet)) {
    }
}

/* The pixels of a rectangle of the window, 32 bits each; the caller frees them. */
static uint32_t* Grab(int x, int y, int w, int h) {
    XImage* image = XGetImage(dpy, app, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!image) Fail("the window could not be read");
    uint32_t* pixels = malloc(sizeof(uint32_t) * (size_t)w * (size_t)h);
    if (!pixels) Fail("out of memory");
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
        /* The server's own layout at depth 24: copied a row at a time, the padding byte cleared. */
        for (int j = 0; j < h; j++) {
            memcpy(pixels + (size_t)j * w, image->data + (size_t)j * image->bytes_per_line, sizeof(uint32_t) * w);
            for (int i = 0; i < w; i++) pixels[(size_t)j * w + i] &= 0xFFFFFFu;
        }
    } else {
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++) pixels[j * w + i] = (uint32_t)XGetPixel(image, i, j) & 0xFFFFFFu;
    }
    XDestroyImage(image);
    return pixels;
}

static long Differ(const uint32_t* a, const uint32_t* b, long n) {
    long d = 0;
    for (long i = 0; i < n; i++) d += a[i] != b[i];
    return d;
}

static void Move(int x, int y) {
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), winX + x, winY + y, 0);
    XFlush(dpy);
}

static void Button(int down) {
    XTestFakeButtonEvent(dpy, 1, down, 0);
    XFlush(dpy);
}

static double lastInput;

/* The median of n values (sorted in place). */
static double Median(double* v, int n) {
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && v[j] < v[j - 1]; j--) {
            const double s = v[j];
            v[j] = v[j - 1];
            v[j - 1] = s;
        }
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/* Each figure of processor time is the median of this many stretches of its run, so that a stretch in which
 * another program held the processor does not count. */
enum { kBatches = 5 };

/* Prints the batches' figures (microseconds), in their order, then gives their median. */
static double Batches(const char* name, double* per, int n) {
    printf("%s_batches_us", name);
    for (int i = 0; i < n; i++) printf(" %.1f", per[i] * 1e6);
    printf("\n");
    return Median(per, n);
}

/* Pointer moves over the window, along the rows of a zigzag inside the box (window coordinates) so that each
 * goes to a new pixel, `rate` a second; returns the processor time per move (the median of the batches'; the
 * last is counted until 0.3 s after the last move, so that the program's answers to it are in). */
static double Moves(const char* name, int count, int x0, int y0, int bw, int bh, double rate) {
    int x = 0, y = 0, dir = 1;
    double per[kBatches];
    int batches = count < kBatches ? 1 : kBatches;
    double cpu = CpuSeconds();
    double when = Now();
    for (int b = 0; b < batches; b++) {
        const int n = count / batches + (b < count % batches);
        for (int i = 0; i < n; i++) {
            Move(x0 + x, y0 + y);
            x += 3 * dir;
            if (x >= bw || x < 0) {
                dir = -dir;
                x += 3 * dir;
                y = (y + 7) % bh;
            }
            /* The server's damage reports are read so that they do not pile up. */
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
            }
            when += 1.0 / rate;
            SleepUntil(when);
        }
        if (b == batches - 1) {
            lastInput = Now();
            SleepUntil(lastInput + 0.3);
        }
        const double now = CpuSeconds();
        per[b] = (now - cpu) / n;
        cpu = now;
    }
    XDamageSubtract(dpy, damage, None, None);
    return Batches(name, per, batches);
}

static int ParsePair(const char* s, int* a, int* b) { return sscanf(s, "%d,%d", a, b) == 2; }

int main(int argc, char** argv) {
    int bx = -1, by = 0, bw = 0, bh = 0, tx = -1, ty = 0;
    int presses = 10, moves = 3000, drags = 2000, exposes = 300;
    double idle = 10, saverAfter = 0, saver = 10;
    const char* shot = NULL;
    const char* log = "/dev/null";
    int cpu = -1;
    int a = 1;
    for (; a < argc && strcmp(argv[a], "--") != 0; a++) {
        if (a + 1 >= argc) break;
        const char* v = argv[a + 1];
        if (!strcmp(argv[a], "--button") && sscanf(v, "%d,%d,%d,%d", &bx, &by, &bw, &bh) == 4) a++;
        else if (!strcmp(argv[a], "--title") && ParsePair(v, &tx, &ty)) a++;
        else if (!strcmp(argv[a], "--presses")) presses = atoi(argv[++a]);
        else if (!strcmp(argv[a], "--moves")) moves = atoi(argv[++a]);
        else if (!strcmp(argv[a], "--drags")) drags = atoi(argv[++a]);
        else if (!strcmp(argv[a], "--exposes")) exposes = atoi(argv[++a]);
        else if (!strcmp(argv[a], "--idle")) idle = atof(argv[++a]);
        else if (!strcmp(argv[a], "--saver-after")) saverAfter = atof(argv[++a]);
        else if (!strcmp(argv[a], "--saver")) saver = atof(argv[++a]);
        else if (!strcmp(argv[a], "--shot")) shot = argv[++a];
        else if (!strcmp(argv[a], "--log")) log = argv[++a];
        else if (!strcmp(argv[a], "--cpu")) cpu = atoi(argv[++a]);
        else {
            fprintf(stderr, "probe: unknown or incomplete option %s\n", argv[a]);
            return 2;
        }
    }
    if (a + 1 >= argc) {
        fprintf(stderr, "usage: probe [OPTION...] -- PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    dpy = XOpenDisplay(NULL);
    if (!dpy) Fail("no X server ($DISPLAY)");
    int major = 0, minor = 0, damageError = 0;
    if (!XTestQueryExtension(dpy, &major, &minor, &major, &minor)) Fail("the server has no XTest");
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) Fail("the server has no Damage");
    root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    /* The pointer starts away from where the window will be. */
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), DisplayWidth(dpy, 0) - 10, DisplayHeight(dpy, 0) - 10, 0);
    XSync(dpy, False);

    /* Start: from the exec to the first picture that shows what the window settles on. */
    const double t0 = Now();
    child = fork();
    if (child < 0) Fail("fork failed");
    if (child == 0) {
        close(ConnectionNumber(dpy));
        const int out = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (in >= 0) dup2(in, 0);
        /* The program ends with the probe, however the probe ends. */
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        /* On a processor of its own when asked: every program measured is placed alike. */
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(126);
        }
        execvp(argv[a + 1], argv + a + 1);
        _exit(127);
    }
    while (!app) {
        XEvent e;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(dpy), &fds);
        struct timeval tv = {0, 100000};
        if (!XPending(dpy)) select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &tv);
        while (XPending(dpy)) {
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) app = e.xmap.window;
        }
        if (Now() - t0 > 20) Fail("no window was mapped in 20 s");
        int status;
        if (waitpid(child, &status, WNOHANG) == child) Fail("the program ended before its window");
    }
    damage = XDamageCreate(dpy, app, XDamageReportNonEmpty);
    XWindowAttributes attributes;
    XGetWindowAttributes(dpy, app, &attributes);
    winW = attributes.width;
    winH = attributes.height;
    Window ignored;
    XTranslateCoordinates(dpy, app, root, 0, 0, &winX, &winY, &ignored);
    const long area = (long)winW * winH;
    enum { kFrames = 256 };
    static uint32_t* frames[kFrames];
    static double times[kFrames];
    int count = 0;
    /* What was drawn before the damage report was asked for is read at once. */
    times[count] = Now();
    frames[count++] = Grab(0, 0, winW, winH);
    double last = Now();
    while (Now() - last < 1.0 && Now() - t0 < 20) {
        if (!WaitDamage(1.0)) break;
        /* The picture read shows what was drawn by the time the server reads it, just after it is asked. */
        const double when = Now();
        uint32_t* picture = Grab(0, 0, winW, winH);
        if (count < kFrames) {
            frames[count] = picture;
            times[count++] = when;
        } else {
            free(frames[kFrames - 1]);
            frames[kFrames - 1] = picture;
            times[kFrames - 1] = when;
        }
        last = when;
    }
    const uint32_t* settled = frames[count - 1];
    int first = count - 1;
    for (int i = 0; i < count; i++)
        if (Differ(frames[i], settled, area) * 100 <= area) {
            first = i;
            break;
        }
    int black = 0;
    for (int i = 0; i < first; i++) {
        long lit = 0;
        for (long p = 0; p < area; p++) lit += frames[i][p] != 0;
        black += lit * 100 <= area;
    }
    printf("window %dx%d+%d+%d\n", winW, winH, winX, winY);
    printf("start_ms %.2f\n", (times[first] - t0) * 1e3);
    printf("pictures_before %d\n", first);
    printf("black_pictures_before %d\n", black);
    if (shot) {
        FILE* f = fopen(shot, "wb");
        if (f) {
            fprintf(f, "P6\n%d %d\n255\n", winW, winH);
            for (long p = 0; p < area; p++) {
                const unsigned char rgb[3] = {(unsigned char)(settled[p] >> 16), (unsigned char)(settled[p] >> 8),
                                              (unsigned char)settled[p]};
                fwrite(rgb, 1, 3, f);
            }
            fclose(f);
        }
    }
    for (int i = 0; i < count; i++) free(frames[i]);
    SleepUntil(Now() + 0.5);
    printf("uss_kib %ld\n", PrivateKiB());
    printf("private_clean_kib %ld\nprivate_dirty_kib %ld\n", privateClean, privateDirty);
    fflush(stdout);

    /* Press: from the button press sent to the first picture of the button that differs from its rest. */
    if (presses > 0 && bx >= 0) {
        Move(bx + bw / 2, by + bh / 2);
        Settle(0.3, 3);
        uint32_t* rest = Grab(bx, by, bw, bh);
        double* each = calloc((size_t)presses, sizeof(double));
        int got = 0;
        for (int i = 0; i < presses; i++) {
            XDamageSubtract(dpy, damage, None, None);
            XSync(dpy, False);
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
            }
            const double sent = Now();
            Button(1);
            while (WaitDamage(2.0)) {
                const double when = Now();
                uint32_t* now = Grab(bx, by, bw, bh);
                const long d = Differ(now, rest, (long)bw * bh);
                free(now);
                if (d > 10) {
                    each[got++] = when - sent;
                    break;
                }
            }
            SleepUntil(Now() + 0.1);
            Button(0);
            /* Back at rest, then apart enough for no double click. */
            Settle(0.4, 3);
        }
        if (got) printf("press_ms %.3f\n", Median(each, got) * 1e3);
        printf("presses_seen %d of %d\n", got, presses);
        free(each);
        free(rest);
        fflush(stdout);
    }

    /* Pointer motion over the window. */
    if (moves > 0) {
        Settle(0.3, 3);
        printf("pointer_us %.2f\n", Moves("pointer", moves, 20, 40, 600, 420, 1000) * 1e6);
        fflush(stdout);
    }

    /* Expose: a window over the program's window is mapped and unmapped; the program's time per expose. */
    if (exposes > 0) {
        Settle(0.3, 3);
        XSetWindowAttributes cover;
        cover.override_redirect = True;
        cover.background_pixel = WhitePixel(dpy, 0);
        Window over = XCreateWindow(dpy, root, winX - 1, winY - 1, (unsigned)winW + 2, (unsigned)winH + 2, 0,
                                    CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                    &cover);
        double per[kBatches];
        const int batches = exposes < kBatches ? 1 : kBatches;
        for (int b = 0; b < batches; b++) {
            const int n = exposes / batches + (b < exposes % batches);
            const double cpu0 = CpuSeconds();
            for (int i = 0; i < n; i++) {
                XMapRaised(dpy, over);
                XSync(dpy, False);
                XUnmapWindow(dpy, over);
                XSync(dpy, False);
                /* The program's repaint: quiet for 5 ms after the first report, or none in 100 ms. */
                if (WaitDamage(0.1))
                    while (WaitDamage(0.005)) {
                    }
            }
            per[b] = (CpuSeconds() - cpu0) / n;
        }
        printf("expose_us %.2f\n", Batches("expose", per, batches) * 1e6);
        XDestroyWindow(dpy, over);
        XSync(dpy, False);
        fflush(stdout);
    }

    /* Drag: the title bar pressed on, the pointer moved, let go. */
    if (drags > 0 && tx >= 0) {
        Move(tx, ty);
        Settle(0.3, 3);
        Button(1);
        SleepUntil(Now() + 0.2);
        Settle(0.1, 1);
        printf("drag_us %.2f\n", Moves("drag", drags, 200, 100, 240, 200, 1000) * 1e6);
        Button(0);
        Settle(0.3, 3);
        fflush(stdout);
    }

    /* Idle: the pointer away from the window, nothing sent. */
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), DisplayWidth(dpy, 0) - 10, DisplayHeight(dpy, 0) - 10, 0);
    XSync(dpy, False);
    lastInput = Now();
    if (idle > 0) {
        SleepUntil(lastInput + 1);
        const long long w0 = SumTasks(1);
        const double c0 = CpuSeconds(), s0 = Now();
        SleepUntil(s0 + idle);
        const long long w1 = SumTasks(1);
        const double c1 = CpuSeconds(), s1 = Now();
        printf("idle_wakeups_per_s %.2f\n", (double)(w1 - w0) / (s1 - s0));
        printf("idle_cpu_percent %.3f\n", (c1 - c0) / (s1 - s0) * 100);
        fflush(stdout);
    }
    if (saverAfter > 0 && saver > 0) {
        SleepUntil(lastInput + saverAfter);
        const long long w0 = SumTasks(1);
        const double c0 = CpuSeconds(), s0 = Now();
        SleepUntil(s0 + saver);
        const long long w1 = SumTasks(1);
        const double c1 = CpuSeconds(), s1 = Now();
        printf("saver_wakeups_per_s %.2f\n", (double)(w1 - w0) / (s1 - s0));
        printf("saver_cpu_percent %.3f\n", (c1 - c0) / (s1 - s0) * 100);
        fflush(stdout);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    XCloseDisplay(dpy);
    return 0;
}
