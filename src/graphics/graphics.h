/// \file
/// The graphics module: switches to the graphics mode of the set-up, builds the seven mouse cursors, starts
/// the kit's mouse layer and the colour, bitmap and font modules, and registers the classes that need
/// graphics. Its close undoes all of it and returns to text mode.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "kit/kit.h"

namespace kavro {

/// The mouse cursor shapes: a zone's cursorShape, what SetCursorShape takes, and the index into Cursors.
enum : int16_t {
    csArrow = 0,     ///< the default
    csHand = 1,      ///< grabbing hand: a window being moved
    csSizeNWSE = 2,  ///< diagonal double arrow, top left to bottom right: those two frame corners
    csSizeNESW = 3,  ///< the other diagonal: the top-right and bottom-left corners
    csCircle = 4,    ///< a circle
    csSleep = 5,     ///< sleep bubble: the screen saver
    csBeam = 6,      ///< text I-beam: edit lines
};
constexpr int16_t CursorShapeCount = 7;  ///< the number of shapes, csArrow to csBeam
/// One cursor is built for each shape.
constexpr int16_t GraphicsCursorCount = CursorShapeCount;

/// (0, 0)-(largest x, largest y) of the graphics mode.
extern TRect ScreenRect;
/// The cursors of the shapes, built at graphics start.
extern GrCursor* Cursors[GraphicsCursorCount];

/// One cursor picture: one byte a pixel, row by row; 0 transparent, 1 to 5 the library colours black, dark
/// grey, mid grey, light grey and white.
struct TCursorPicture {
    /// The picture's size in pixels.
    ///@{
    int16_t width, height;
    ///@}
    /// The pixel that points, from the picture's top-left corner.
    ///@{
    int16_t hotX, hotY;
    ///@}
    const uint8_t* pixels;  ///< width x height bytes
};
/// The picture of shape n; csArrow's for any value that is not a shape.
const TCursorPicture& CursorPicture(int16_t n);

/// \cond internal
void InitGraphics();
void CloseGraphics();
/// \endcond
/// The module's message handler: 2000 "Mouse driver not found", and the missing system font.
int16_t GraphicsErrorMessages(char* buffer);

}  // namespace kavro
