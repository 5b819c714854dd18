// Where the sdl device shows the picture in its window, and at which scale it opens the window. Kept apart
// from SDL so that the arithmetic can be tested without a display.
#pragma once
#include <cstdint>
#include <string>

namespace kavro {

// The picture in the window: each picture pixel a scale x scale block, the picture's top left corner at
// (x, y) of the window. The one mapping for drawing, reading the pointer and warping it.
struct KitView {
    int scale = 1;
    int x = 0, y = 0;
};

// The largest whole scale at which a picW x picH picture fits a winW x winH window (1 when none does),
// centred in the window, the rest black. A picture larger than the window keeps its top left corner in view,
// where the menu bar is.
KitView KitFitView(int winW, int winH, int picW, int picH);

// The picture pixel at window point (wx, wy); outside the picture when the point is on the border.
void KitViewToPicture(const KitView& v, int wx, int wy, int* px, int* py);
// The window point at the middle of picture pixel (px, py).
void KitViewToWindow(const KitView& v, int px, int py, int* wx, int* wy);

// The scale a window for a picW x picH picture opens at, on a screen of screenW x screenH (0 x 0: unknown).
// setting is KAVRO_SCALE (none or empty: not set). Not set: the largest scale that fits, at most 3. Set to a
// whole number from 1 to 8: that scale, or the largest that fits when it does not. When the setting is not
// taken as it is, *note tells why in one line (empty otherwise).
int KitChooseScale(const char* setting, int screenW, int screenH, int picW, int picH, std::string* note);

// A rectangle of window pixels: corner and size.
struct KitWindowRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Copies the box (x1, y1)-(x2, y2), inclusive, of a picW x picH picture of 32-bit pixels into a dstW x dstH
// buffer of them (pitch pixels a row) where the view places it, each picture pixel a scale x scale block.
// What falls outside the buffer is left out. Returns the rectangle of the buffer written (empty when none).
KitWindowRect KitCopyToView(const KitView& v, const uint32_t* picture, int picW, int picH, int x1, int y1, int x2,
                            int y2, uint32_t* dst, int pitch, int dstW, int dstH);

}  // namespace kavro
