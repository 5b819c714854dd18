/// \file
/// The overlapping window: comes to the front when clicked, keeps out of its regions whatever the windows
/// above it cover, hands the selection to the top window when it goes, and is asked before it is closed.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "core/event.h"
#include "graphics/zone.h"
#include "mechanism/screenzone.h"

namespace kavro {

class TStream;

/// Smallest size the interactive resize keeps (width, height).
///@{
constexpr int16_t WindowMinWidth = 50;
constexpr int16_t WindowMinHeight = 70;
///@}
/// The outer ring, in pixels, that a window does not take from the regions below it.
constexpr int16_t WindowRing = 2;

/// An overlapping window on the desktop, brought to the front when clicked.
///
/// A window is made with new and belongs to its parent (the desktop), which destroys it: when its close box
/// or Alt+F3 closes it (cmCloseWindow, if CanClose agrees) and at the desktop's own end. So a pointer the program
/// keeps to a window may outlive it: keep a TLink<TMyWindow>, which reads null once the window is destroyed, or
/// hear of the close: the desktop dispatches cmWindowClosed, with object = the window, from the shell above
/// (the application) through the whole tree while the window still stands, just before it destroys it.
class TWindow : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TWindow);

    uint8_t windowFlags;  ///< kept only for the stored form
    TPoint minSize;       ///< (50, 70)

    TWindow();  ///< the default form, which the class register and the loader build
    /// A window at (x, y) of the desktop, width by height (or with rect as its bounds), to add to the desktop.
    ///@{
    TWindow(int16_t x, int16_t y, int16_t width, int16_t height);
    explicit TWindow(const TRect& rect);
    ///@}
    ~TWindow() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Deselects, leaves the parent (which repaints the uncovered area), then selects and repaints the top
    /// window of the desktop.
    void Remove() override;
    /// The zone's part, then windowFlags as one byte.
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// A left press raises the window first; the children still hear it first, and a press inside the
    /// window always stops here.
    void Dispatch(TEvent& event) override;
    /// Mid grey over the clip rectangle.
    void Draw(const TRect& clip) override;
    /// The zone's regions less every later sibling's bounds (the windows above).
    void UpdateRegions() override;
    /// The bounds less the two-pixel outer ring.
    void GetBounds(TRect& out) override;

    /// On a left press with the mouse inside, brings the window to the front unless it is the selected one;
    /// returns 1 when the mouse is inside.
    virtual int16_t Activate(const TPoint& where, uint16_t buttons);
    /// Nonzero when the window may be closed (a plain window always may).
    virtual int16_t CanClose();

    /// Unlinks the window and adds it again to the desktop, on top, selected and repainted.
    void BringToFront();

private:
    void InitWindow();
    /// The windows above cut out of both regions, kept step by step: when the top window moves, only its own
    /// cut is made again.
    TRegionSteps aboveSteps;
};

}  // namespace kavro
