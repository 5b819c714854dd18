// The picture in a real window after many partial presents, checked against the framebuffer composed from
// scratch. Opens the display (the sdl device in a virtual X server), says "ready" and waits for a file that
// tells where its window lies on the screen; then draws, moves the pointer and changes the cursor and the drag
// outline at random, presenting and polling in between, mostly faster than the device sends pictures. At
// the end the cursor is hidden and the picture shown once more; every pixel of the window, read from the X
// server's frame buffer file (XWD, 32 bits a pixel), must be the framebuffer's pixel through the palette,
// scaled. Before that it says "shown" and polls until a file named like the place file with ".back" added
// appears: meanwhile the script moves the window partly off the screen and back, and what the window system
// lost must come back. Prints the count of pixels that differ (and the first) and ends with status 0 only
// when none do.
//   kit_window_picture FRAMEBUFFER PLACE-FILE SEED ROUNDS COLOURS SCALE
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"

using namespace kavro;

namespace {

constexpr int W = 200, H = 150;

const unsigned char kArrow[] = {1, 0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1, 2, 2, 1, 1, 1, 0, 0};

std::mt19937 rng;
int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

GrColor RandomColour(long colours) {
    const GrColor modes[4] = {GrWRITE, GrXOR, GrOR, GrAND};
    const GrColor value = colours == (1L << 24) ? GrColor(Rand(0, 0xFFFFFF)) : GrColor(Rand(0, int(colours) - 1));
    return value | modes[Rand(0, 3)];
}

void RandomStep(long colours, GrCursor* cursor) {
    const int x1 = Rand(-10, W + 10), y1 = Rand(-10, H + 10);
    const int x2 = Rand(0, 3) ? x1 + Rand(-30, 30) : Rand(-10, W + 10);
    const int y2 = Rand(0, 3) ? y1 + Rand(-30, 30) : Rand(-10, H + 10);
    switch (Rand(0, 15)) {
        case 0: GrSetClipBox(x1, y1, x2, y2); break;
        case 1: GrResetClipBox(); break;
        case 2: case 3: GrFilledBox(x1, y1, x2, y2, RandomColour(colours)); break;
        case 4: GrBox(x1, y1, x2, y2, RandomColour(colours)); break;
        case 5: GrLine(x1, y1, x2, y2, RandomColour(colours)); break;
        case 6: GrPlot(x1, y1, RandomColour(colours)); break;
        case 7: GrBitBlt(nullptr, x1, y1, nullptr, x2, y2, x2 + Rand(0, 40), y2 + Rand(0, 40)); break;
        case 8:
            if (colours != (1L << 24) && Rand(0, 5) == 0)
                GrSetColor(GrColor(Rand(0, int(colours) - 1)), Rand(0, 255), Rand(0, 255), Rand(0, 255));
            break;
        case 9: case 10: case 11: MouseWarp(Rand(0, W - 1), Rand(0, H - 1)); break;
        case 12:
            MouseSetCursorMode(Rand(0, 3), Rand(0, W - 1), Rand(0, H - 1), Rand(-40, 5), Rand(-40, 5),
                               RandomColour(colours));
            break;
        case 13:
            if (Rand(0, 1)) MouseEraseCursor(); else MouseDisplayCursor();
            break;
        default: MouseSetCursor(Rand(0, 3) ? cursor : nullptr); break;
    }
}

// Polls (so that the device sends what waits) for at least ms milliseconds: once at least.
void PollFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        MouseEvent ev;
        MouseGetEvent(MOUSE_ALL | MOUSE_POLL, &ev);
    } while (std::chrono::steady_clock::now() < end);
}

uint32_t Field(const std::vector<unsigned char>& f, int n) {
    const size_t at = size_t(n) * 4;
    return (uint32_t(f[at]) << 24) | (uint32_t(f[at + 1]) << 16) | (uint32_t(f[at + 2]) << 8) | f[at + 3];
}

std::vector<unsigned char> ReadFile(const char* path) {
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        unsigned char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: kit_window_picture FRAMEBUFFER PLACE-FILE SEED ROUNDS COLOURS SCALE\n");
        return 2;
    }
    rng.seed(static_cast<unsigned>(std::atoi(argv[3])));
    const int rounds = std::atoi(argv[4]);
    const long colours = std::atol(argv[5]);
    const int scale = std::atoi(argv[6]);
    GrSetWindowTitle("kitwindow");
    GrSetMode(GrModeGraphics, W, H, colours);
    MouseEventMode(1);
    MouseEventEnable(1, 1);
    MouseInit();
    const GrColor cursorColours[] = {GrColor(colours == (1L << 24) ? 0xFFFFFF : 15), GrColor(colours == (1L << 24) ? 0x808080 : 7)};
    GrCursor* cursor = GrBuildCursor(kArrow, 4, 5, 1, 1, cursorColours, 2);
    MouseSetCursor(cursor);
    MouseDisplayCursor();
    GrFilledBox(0, 0, W - 1, H - 1, 1);
    GrPresent();
    std::printf("ready\n");
    std::fflush(stdout);
    int wx = -1, wy = -1;
    for (int i = 0; i < 400 && wx < 0; ++i) {
        PollFor(50);
        if (FILE* f = std::fopen(argv[2], "r")) {
            if (std::fscanf(f, "%d %d", &wx, &wy) != 2) wx = wy = -1;
            std::fclose(f);
        }
    }
    if (wx < 0) {
        std::printf("no place file\n");
        return 2;
    }
    for (int round = 0; round < rounds; ++round) {
        const int steps = Rand(1, 6);
        for (int s = 0; s < steps; ++s) RandomStep(colours, cursor);
        // Mostly a poll, which presents and hands out what came (the script moves the pointer over the window
        // all the while, so polls come closer together than the device sends pictures, and it gathers them);
        // now and then an explicit present, which sends at once; now and then nothing.
        const int next = Rand(0, 9);
        if (next < 7) PollFor(0);
        else if (next < 9) GrPresent();
    }
    GrResetClipBox();
    MouseSetCursorMode(MouseCursorNormal);
    MouseEraseCursor();
    GrPresent();
    PollFor(100);
    std::printf("shown\n");
    std::fflush(stdout);
    const std::string back = std::string(argv[2]) + ".back";
    for (int i = 0; i < 400; ++i) {
        PollFor(50);
        if (FILE* f = std::fopen(back.c_str(), "r")) {
            std::fclose(f);
            break;
        }
    }
    PollFor(100);

    const std::vector<unsigned char> fb = ReadFile(argv[1]);
    if (fb.size() < 100 || Field(fb, 11) != 32) {
        std::printf("cannot read the frame buffer %s\n", argv[1]);
        return 2;
    }
    const uint32_t header = Field(fb, 0), line = Field(fb, 12), colourEntries = Field(fb, 19);
    const uint32_t screenW = Field(fb, 4), screenH = Field(fb, 5);
    const size_t data = header + size_t(colourEntries) * 12;
    long wrong = 0;
    for (int y = 0; y < H * scale; ++y)
        for (int x = 0; x < W * scale; ++x) {
            const int sx = wx + x, sy = wy + y;
            if (sx < 0 || sy < 0 || uint32_t(sx) >= screenW || uint32_t(sy) >= screenH) continue;
            const size_t at = data + size_t(sy) * line + size_t(sx) * 4;
            if (at + 3 > fb.size()) continue;
            const uint32_t shown = (uint32_t(fb[at + 2]) << 16) | (uint32_t(fb[at + 1]) << 8) | fb[at];
            int r = 0, g = 0, b = 0;
            GrQueryColor(GrPixel(x / scale, y / scale), &r, &g, &b);
            const uint32_t want = (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
            if (shown != want && wrong++ == 0)
                std::printf("first difference at window pixel %d,%d: shown %06X, framebuffer %06X\n", x, y,
                            unsigned(shown), unsigned(want));
        }
    std::printf("%ld pixels differ after %d rounds\n", wrong, rounds);
    MouseSetCursor(nullptr);
    GrDestroyCursor(cursor);
    GrSetMode(GrModeText);
    return wrong == 0 ? 0 : 1;
}
