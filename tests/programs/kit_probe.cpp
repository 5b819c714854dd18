// A small program over the graphics kit alone, for the real-window test and the idle-CPU measurement.
//   kit_probe events SECONDS  opens the display, prints "ready", then one line per kit event; ends with status 0
//                             once it has seen a key and a left click, 1 when SECONDS pass first.
//   kit_probe idle SECONDS    polls with no input for SECONDS of wall time and prints the processor time used.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kit/kit.h"

using namespace kavro;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }
double Cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void Open() {
    GrSetWindowTitle("kitprobe");
    GrSetMode(GrModeGraphics, 320, 200, 16);
    MouseEventMode(1);
    MouseEventEnable(1, 1);
    MouseInit();
    GrSetColor(1, 40, 80, 160);
    GrFilledBox(0, 0, GrMaxX(), GrMaxY(), 1);
    GrBox(10, 10, 100, 60, 15);
}

int Events(double limit) {
    Open();
    GrPresent();
    std::printf("ready\n");
    std::fflush(stdout);
    const auto start = Clock::now();
    bool key = false, down = false, up = false;
    while (Seconds(start) < limit) {
        MouseEvent ev;
        if (!MouseGetEvent(MOUSE_ALL, &ev)) continue;
        if (ev.flags & MOUSE_KEY) {
            std::printf("key 0x%03x shift 0x%02x\n", ev.key, ev.shift);
            key = true;
        } else if (ev.flags & MOUSE_LEFT_DOWN) {
            std::printf("left-down %d %d\n", ev.x, ev.y);
            down = true;
        } else if (ev.flags & MOUSE_LEFT_UP) {
            std::printf("left-up %d %d\n", ev.x, ev.y);
            up = down;
        } else if (ev.flags & MOUSE_MOTION) {
            std::printf("motion %d %d\n", ev.x, ev.y);
        }
        std::fflush(stdout);
        if (key && down && up) {
            GrSetMode(GrModeText);
            return 0;
        }
    }
    std::printf("timeout\n");
    GrSetMode(GrModeText);
    return 1;
}

int Idle(double seconds) {
    const double cpu0 = Cpu();
    Open();
    const double cpuOpen = Cpu();
    const auto start = Clock::now();
    long polls = 0, events = 0;
    while (Seconds(start) < seconds) {
        MouseEvent ev;
        events += MouseGetEvent(MOUSE_ALL, &ev);
        ++polls;
    }
    const double cpuEnd = Cpu();
    GrSetMode(GrModeText);
    std::printf("polling %.2f s: %ld polls, %ld events, cpu %.4f s (opening the display %.4f s)\n", seconds, polls,
                events, cpuEnd - cpuOpen, cpuOpen - cpu0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    if (argc > 1 && std::strcmp(argv[1], "idle") == 0) return Idle(seconds > 0 ? seconds : 2.0);
    return Events(seconds > 0 ? seconds : 10.0);
}
