/// \file
/// The standard window: a double outline that shows the selection, a mid-grey face, a title bar with
/// optional boxes, and on request four frame corners that move and resize the window with a rubber band.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "core/event.h"
#include "graphics/zone.h"
#include "windows/window.h"

namespace kavro {

class TStream;
class TSysIcone;
class TTitleBar;

/// Window styles, kept in the options word.
///@{
const uint16_t wfCorners = 0x0100;     ///< four frame corners
const uint16_t wfCloseBox = 0x0200;    ///< a close box in the title bar (cmCloseWindow)
const uint16_t wfReduceBox = 0x0400;   ///< the reduce box (cmReduce)
const uint16_t wfEnlargeBox = 0x0800;  ///< the enlarge box (cmEnlarge)
const uint16_t wfStyleMask = 0x0F00;
///@}

/// The frame is 5 pixels wide on every side; the client rectangle lies inside it.
constexpr int16_t StdWindowFrame = 5;
/// A frame corner is a 10 by 10 handle.
constexpr int16_t FrameCornerSize = 10;

/// Corner numbers.
enum : int16_t {
    fcTopLeft = 1,      ///< the top-left corner
    fcTopRight = 2,     ///< the top-right corner
    fcBottomRight = 3,  ///< the bottom-right corner
    fcBottomLeft = 4,   ///< the bottom-left corner
};

/// The 10 by 10 picture of a corner (1..4) as library colour indexes, row by row; null for any other number.
const int8_t* FrameCornerPicture(int16_t corner);

/// One of the four corners of a standard window, with which the user moves and resizes it.
class TWindowFrameCorner : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TWindowFrameCorner);

    TSysIcone* picture;  ///< owned, or null
    int16_t corner;      ///< 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left

    TWindowFrameCorner();  ///< the default form, which the class register and the loader build
    /// Placed at (x, y), 10 by 10; the options are or-ed in; a cursor shape other than csArrow becomes the zone's;
    /// the picture, when given, is built as a 10 by 10 system icon from the data.
    TWindowFrameCorner(int16_t x, int16_t y, const int8_t* pictureData, int16_t cursorShape, int16_t corner,
                       uint16_t options);
    ~TWindowFrameCorner() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The zone's stored form only; the corner number, its cursor and its picture are not stored, so they
    /// are taken back from the grow options, which tell the four corners apart.
    void Load(TStream& stream) override;
    /// A left press with the mouse inside hands the drag to the owning standard window.
    int16_t HandleEvent(TEvent& event) override;
    /// The corner's picture; a loaded corner, which has none, shows nothing.
    void Draw(const TRect& clip) override;

    TWindowFrameCorner(const TWindowFrameCorner&) = delete;
    TWindowFrameCorner& operator=(const TWindowFrameCorner&) = delete;
};

/// The usual framed window: an outline, a title bar with optional boxes, and optional resize corners.
class TStdWindow : public TWindow {
public:
    KAVRO_CLASS_MEMBERS(TStdWindow);

    /// No title bar, no corners (the form the class register and the loader use).
    TStdWindow();
    /// The title is copied by the title bar; style is any of the wf... bits.
    ///@{
    TStdWindow(int16_t x, int16_t y, int16_t width, int16_t height, const char* title, uint16_t style);
    TStdWindow(const TRect& rect, const char* title, uint16_t style);
    ///@}
    ~TStdWindow() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Redraws the frame bands on cmSelected and cmDeselected; never consumes them.
    int16_t HandleEvent(TEvent& event) override;
    /// Double outline (dark grey when selected, black otherwise) and the mid-grey face.
    void Draw(const TRect& clip) override;
    /// The outer ring is not drawn (Draw starts two pixels in): the face is the window's GetBounds.
    void GetFace(TRect& out) override;

    /// The interactive move and resize from a frame corner (1..4), pressed at the screen point. Runs its own
    /// event loop until the left button is released.
    virtual void DragFrame(int16_t corner, const TPoint& pressPoint);

    /// The window's title bar, or null (a default-built window has none).
    TTitleBar* TitleBar();
    /// Replaces the title bar's title (null for none) and redraws the bar; nothing for a window without one.
    void SetTitle(const char* title);

    TStdWindow(const TStdWindow&) = delete;
    TStdWindow& operator=(const TStdWindow&) = delete;

protected:
    /// \cond internal
    void InitStdWindow(int16_t x, int16_t y, int16_t width, int16_t height, const char* title, uint16_t style);
    /// \endcond
};

}  // namespace kavro
