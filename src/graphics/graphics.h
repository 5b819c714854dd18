// The graphics module: switches to the graphics mode of the set-up, builds the seven mouse cursors, starts
// the kit's mouse layer and the colour, bitmap and font modules, and registers the classes that need
// graphics. Its close undoes all of it and returns to text mode.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "kit/kit.h"

constexpr int16_t GraphicsCursorCount = 7;

// (0, 0)-(largest x, largest y) of the graphics mode.
extern TRect ScreenRect;
// Cursor shapes 0 to 6: arrow, hand, the two diagonal double arrows, circle, sleep bubble, I-beam.
extern GrCursor* Cursors[GraphicsCursorCount];

// One cursor picture: one byte a pixel, row by row; 0 transparent, 1 to 5 the library colours black, dark
// grey, mid grey, light grey and white.
struct TCursorPicture {
    int16_t width, height;
    int16_t hotX, hotY;
    const uint8_t* pixels;  // width x height bytes
};
// The picture of shape n (0..6); shape 0 for any other n.
const TCursorPicture& CursorPicture(int16_t n);

void InitGraphics();
void CloseGraphics();
// The module's message handler: 2000 "Mouse driver not found", and the missing system font.
int16_t GraphicsErrorMessages(char* buffer);
