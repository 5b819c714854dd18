// The kit's cursors as the X server shows them over the sdl window. Opens the display (a virtual X server), says
// "ready" and waits for a file that tells where its window lies on the screen; then, for the arrow, the text
// beam, the arrow with a rubber band and a hidden cursor, moves the X pointer onto a picture pixel (as the user
// would) and reads the server's cursor (XFixes: its pixels and hot spot) and the window's pixels. The window
// must show the picture without the cursor (the outline only), and the server's cursor put over it at the
// pointer must give exactly the kit's shot, cursor included, scaled. Then the program's warps: one moves the X
// pointer while it is over the window, one leaves it where it is while it is over another place, and the kit
// draws the cursor then; back over the window, the server's cursor is the kit's and a warp moves it again. With
// "drawn" (KAVRO_CURSOR=drawn) the window shows the shot and the server no cursor.
// Prints one line per check and ends with status 0 only when all pass.
//   kit_system_cursor PLACE-FILE COLOURS SCALE [drawn]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"

using namespace kavro;

namespace {

constexpr int W = 160, H = 120;
int scale = 1, gx = 0, gy = 0;
bool drawn = false;
Display* dpy = nullptr;
int failures = 0;

void PollFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        MouseEvent ev;
        MouseGetEvent(MOUSE_ALL | MOUSE_POLL, &ev);
    } while (std::chrono::steady_clock::now() < end);
}

// The X pointer onto the middle of picture pixel (x, y), as the user moves it; waits for the kit to see it.
bool UserMoves(int x, int y) {
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, gx + x * scale + scale / 2, gy + y * scale + scale / 2);
    XFlush(dpy);
    for (int i = 0; i < 250 && (MousePosX() != x || MousePosY() != y); ++i) PollFor(20);
    return MousePosX() == x && MousePosY() == y;
}

void PointerOnScreen(int* x, int* y) {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, x, y, &wx, &wy, &mask);
}

// A picture of the kit scaled to the window's pixels.
std::vector<uint32_t> Scaled(const std::vector<uint32_t>& rgb) {
    std::vector<uint32_t> out(size_t(W) * H * scale * scale);
    for (int y = 0; y < H * scale; ++y)
        for (int x = 0; x < W * scale; ++x) out[size_t(y) * W * scale + x] = rgb[size_t(y / scale) * W + x / scale];
    return out;
}

// The window as the X server holds it, without the pointer.
std::vector<uint32_t> WindowPixels() {
    std::vector<uint32_t> out(size_t(W) * H * scale * scale);
    XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), gx, gy, unsigned(W * scale), unsigned(H * scale),
                              AllPlanes, ZPixmap);
    if (!image) return out;
    for (int y = 0; y < H * scale; ++y)
        for (int x = 0; x < W * scale; ++x)
            out[size_t(y) * W * scale + x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

// "" when a equals b, else where they first differ.
std::string Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            char at[96];
            std::snprintf(at, sizeof at, "at window pixel %d,%d: %06X, not %06X", int(i % (W * scale)),
                          int(i / (W * scale)), unsigned(a[i]), unsigned(b[i]));
            return at;
        }
    return "";
}

// What differs between the X server's window and pointer and the kit's pictures ("" when nothing).
std::string Compare() {
    std::vector<uint32_t> outline = HeadlessScreenRGB(false);
    KitDrawOverlay(KitPixels{outline.data(), W, KitBox{0, 0, W - 1, H - 1}}, W, H, nullptr, drawn);
    const std::vector<uint32_t> window = WindowPixels();
    std::string d = Differ(window, Scaled(outline));
    if (!d.empty()) return std::string(drawn ? "the window is not the shot " : "the window is not the picture ") + d;
    XFixesCursorImage* cursor = XFixesGetCursorImage(dpy);
    if (!cursor) return "no cursor image";
    std::vector<uint32_t> put = window;
    const int left = cursor->x - cursor->xhot - gx, top = cursor->y - cursor->yhot - gy;
    char what[160] = "";
    for (int j = 0; j < cursor->height && !*what; ++j)
        for (int i = 0; i < cursor->width && !*what; ++i) {
            const uint32_t p = uint32_t(cursor->pixels[size_t(j) * cursor->width + i]);
            const uint32_t alpha = p >> 24;
            if (alpha != 0 && alpha != 255)
                std::snprintf(what, sizeof what, "the cursor's pixel %d,%d is not opaque nor clear (%08X)", i, j,
                              unsigned(p));
            const int x = left + i, y = top + j;
            if (alpha == 255 && x >= 0 && y >= 0 && x < W * scale && y < H * scale)
                put[size_t(y) * W * scale + x] = p & 0xFFFFFF;
        }
    const int width = cursor->width, height = cursor->height, hotX = cursor->xhot, hotY = cursor->yhot;
    XFree(cursor);
    if (*what) return what;
    d = Differ(put, Scaled(HeadlessScreenRGB(true)));
    if (d.empty()) return "";
    std::snprintf(what, sizeof what, "the window with the server's %dx%d cursor (hot spot %d,%d) is not the shot ",
                  width, height, hotX, hotY);
    return what + d;
}

// Compares until the pictures agree (the server shows what the device sent a moment later), up to 3 s.
void Check(const char* what) {
    std::string d;
    for (int i = 0; i < 60; ++i) {
        PollFor(50);
        d = Compare();
        if (d.empty()) break;
    }
    if (d.empty()) {
        std::printf("ok: %s\n", what);
    } else {
        std::printf("FAIL: %s: %s\n", what, d.c_str());
        ++failures;
    }
}

void Expect(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    failures += !ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kit_system_cursor PLACE-FILE COLOURS SCALE [drawn]\n");
        return 2;
    }
    const long colours = std::atol(argv[2]);
    scale = std::atoi(argv[3]);
    drawn = argc > 4 && std::strcmp(argv[4], "drawn") == 0;
    GrSetWindowTitle("kitcursor");
    GrSetMode(GrModeGraphics, W, H, colours);
    MouseEventMode(1);
    MouseEventEnable(1, 1);
    MouseInit();
    const bool paletted = colours == 16;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            GrPlot(x, y, paletted ? GrColor((x / 8 + y / 8) % 16) : GrColor((x * 1597 + y * 51) & 0xFFFFFF));
    // The library's five colours, black to white.
    const GrColor tc[] = {0x000000, 0x555555, 0x808080, 0xC0C0C0, 0xFFFFFF}, pc[] = {0, 8, 7, 7, 15};
    const GrColor* table = paletted ? pc : tc;
    GrCursor* shapes[2];
    for (int i = 0; i < 2; ++i) {
        const TCursorPicture& p = CursorPicture(i == 0 ? csArrow : csBeam);
        shapes[i] = GrBuildCursor(p.pixels, p.width, p.height, p.hotX, p.hotY, table, 5);
    }
    MouseSetCursor(shapes[0]);
    MouseDisplayCursor();
    GrPresent();
    std::printf("ready\n");
    std::fflush(stdout);
    int place = -1;
    for (int i = 0; i < 400 && place < 0; ++i) {
        PollFor(50);
        if (FILE* f = std::fopen(argv[1], "r")) {
            if (std::fscanf(f, "%d %d", &gx, &gy) == 2) place = 0;
            std::fclose(f);
        }
    }
    dpy = XOpenDisplay(nullptr);
    int event = 0, error = 0;
    if (place < 0 || !dpy || !XFixesQueryExtension(dpy, &event, &error)) {
        std::printf("no place file, display or XFixes\n");
        return 2;
    }

    struct Case {
        const char* what;
        int shape, mode;
        bool shown;
        int x, y;
    } cases[] = {
        {"the arrow", 0, MouseCursorNormal, true, 40, 30},
        {"the text beam", 1, MouseCursorNormal, true, 100, 70},
        {"the arrow with a rubber band", 0, MouseCursorRubber, true, 70, 50},
        {"a hidden cursor", 0, MouseCursorNormal, false, 50, 40},
    };
    for (const Case& c : cases) {
        MouseSetCursor(shapes[c.shape]);
        MouseSetCursorMode(c.mode, 10, 10, paletted ? GrColor(15) : GrColor(0xFFFFFF));
        if (c.shown) MouseDisplayCursor();
        else MouseEraseCursor();
        if (!UserMoves(c.x, c.y)) {
            std::printf("FAIL: %s: the kit did not see the pointer come to %d,%d\n", c.what, c.x, c.y);
            ++failures;
            continue;
        }
        Check(c.what);
    }
    MouseSetCursor(shapes[0]);
    MouseSetCursorMode(MouseCursorNormal);
    MouseDisplayCursor();

    // The program's warps.
    UserMoves(40, 30);
    MouseWarp(60, 45);
    PollFor(100);
    int x = 0, y = 0;
    PointerOnScreen(&x, &y);
    Expect(x == gx + 60 * scale + scale / 2 && y == gy + 45 * scale + scale / 2,
           "a warp moves the X pointer while it is over the window");
    Check("the arrow after a warp");
    const int awayX = gx + W * scale + 40, awayY = gy + 5;
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, awayX, awayY);
    XFlush(dpy);
    PollFor(300);
    MouseWarp(20, 20);
    PollFor(100);
    PointerOnScreen(&x, &y);
    Expect(x == awayX && y == awayY, "a warp leaves the X pointer alone while it is over another place");
    std::vector<uint32_t> window;
    for (int i = 0; i < 60; ++i) {
        PollFor(50);
        window = WindowPixels();
        if (window == Scaled(HeadlessScreenRGB(true))) break;
    }
    Expect(window == Scaled(HeadlessScreenRGB(true)), "the kit draws the cursor where the X pointer is not");
    // Back over the window: the server shows the kit's cursor again, and warps move the pointer again.
    if (UserMoves(40, 30)) Check("the arrow after the pointer came back");
    else Expect(false, "the kit sees the pointer come back");
    MouseWarp(60, 45);
    PollFor(100);
    PointerOnScreen(&x, &y);
    Expect(x == gx + 60 * scale + scale / 2 && y == gy + 45 * scale + scale / 2,
           "a warp moves the X pointer once it is back over the window");

    XCloseDisplay(dpy);
    MouseSetCursor(nullptr);
    for (GrCursor* c : shapes) GrDestroyCursor(c);
    GrSetMode(GrModeText);
    std::printf("%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
