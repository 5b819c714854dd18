// A program over the graphics kit alone whose picture tells where each of its pixels is, for the real-window
// tests that compare what the window shows with where the kit reads the pointer.
//   kit_map_probe SECONDS
// The 320 x 200 true-colour picture gives pixel (x, y) the colour red = x mod 256, green = y,
// blue = 0x80 + x / 256, so a pixel read off the screen names the picture pixel shown there (a blue below 0x80
// is not the picture). Prints "ready" once shown, then "down X Y" for each left press and "up X Y" for each
// release; the key w warps the pointer to (150, 100) and prints "warped"; q ends with status 0; when SECONDS
// pass first it ends with status 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kit/kit.h"

using namespace kavro;

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int kWarpX = 150, kWarpY = 100;

GrColor Encode(int x, int y) {
    return static_cast<GrColor>((x & 0xFF) << 16 | y << 8 | (0x80 + (x >> 8)));
}

}  // namespace

int main(int argc, char** argv) {
    const double limit = argc > 1 && std::atof(argv[1]) > 0 ? std::atof(argv[1]) : 30.0;
    GrSetWindowTitle("kitmapprobe");
    GrSetMode(GrModeGraphics, kWidth, kHeight, 1L << 24);
    MouseEventMode(1);
    MouseEventEnable(1, 1);
    MouseInit();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) GrPlot(x, y, Encode(x, y));
    GrPresent();
    std::printf("ready\n");
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
        MouseEvent ev;
        if (!MouseGetEvent(MOUSE_ALL, &ev)) continue;
        if (ev.flags & MOUSE_LEFT_DOWN) std::printf("down %d %d\n", ev.x, ev.y);
        else if (ev.flags & MOUSE_LEFT_UP) std::printf("up %d %d\n", ev.x, ev.y);
        else if ((ev.flags & MOUSE_KEY) && ev.key == 'w') {
            MouseWarp(kWarpX, kWarpY);
            std::printf("warped\n");
        } else if ((ev.flags & MOUSE_KEY) && ev.key == 'q') {
            GrSetMode(GrModeText);
            return 0;
        }
        std::fflush(stdout);
    }
    std::printf("timeout\n");
    GrSetMode(GrModeText);
    return 1;
}
