/// \file
/// The lift, the toolkit's scroll bar: a 14-pixel strip along the bottom (horizontal) or the right edge
/// (vertical) of its parent with a sunken track, a raised thumb and two arrow buttons at its far end. It
/// models a window [first, last] over a range [rangeMin, rangeMax]; the arrows move the window by step,
/// presses in the track beside the thumb by one window length, and the thumb can be dragged. After every
/// recomputation it posts cmLiftMovedH or cmLiftMovedV naming its target, which reads the window back.
#pragma once
#include <cstdint>

#include "core/atom.h"
#include "core/event.h"
#include "core/geometry.h"
#include "gadgets/button.h"
#include "graphics/zone.h"

namespace kavro {

class TStream;
class TLiftButton;

/// The strip's thickness, and the arrow buttons' size.
///@{
constexpr int16_t LiftThickness = 14;
constexpr int16_t LiftButtonSize = 13;
///@}
/// The arrow pictures are 8 by 8.
constexpr int16_t LiftArrowSize = 8;
/// The thumb is never shorter than this.
constexpr int16_t LiftThumbMin = 30;
/// Along the lift, counted back from its far end: the next arrow's button, a line, the previous arrow's button,
/// a line, then the track, whose bevel ends one pixel before that line and whose face one pixel before the bevel.
///@{
constexpr int16_t LiftNextButtonBack = LiftButtonSize;
constexpr int16_t LiftNextLineBack = LiftButtonSize + 1;
constexpr int16_t LiftPrevButtonBack = 2 * LiftButtonSize + 1;
constexpr int16_t LiftPrevLineBack = 2 * LiftButtonSize + 2;
constexpr int16_t LiftBevelBack = LiftPrevLineBack + 1;
constexpr int16_t LiftFaceBack = LiftBevelBack + 1;
///@}
/// What the track's inner length lacks of the lift's length: the two buttons, their separating lines and
/// the bevel.
constexpr int16_t LiftTrackMargin = 31;

/// The four arrow pictures (library colour indexes, row by row).
///@{
extern const int8_t LiftUpArrow[LiftArrowSize * LiftArrowSize];
extern const int8_t LiftDownArrow[LiftArrowSize * LiftArrowSize];
extern const int8_t LiftLeftArrow[LiftArrowSize * LiftArrowSize];
extern const int8_t LiftRightArrow[LiftArrowSize * LiftArrowSize];
///@}

/// The toolkit's scroll bar: moves a window over a range, with a thumb and two arrows.
/// It models a window [first, last] over a range [rangeMin, rangeMax]: the arrows move the window by step, a
/// press beside the thumb by one window length, and the thumb drags it. After each move it posts cmLiftMovedH or
/// cmLiftMovedV naming its target (SetTarget), which reads the window back with GetWindow.
class TLift : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TLift);

    int16_t horizontal;       ///< 1: along the bottom; 0: along the right edge
    TLink<TLiftButton> nextButton;  ///< a child: posts cmLiftNext (down or right arrow); none in a default lift,
                                    ///< nor once it is destroyed
    TLink<TLiftButton> prevButton;  ///< a child: posts cmLiftPrev (up or left arrow)
    int16_t thumbPos;         ///< the thumb's offset from the inner start of the track
    int16_t thumbSize;        ///< the thumb's length; -1 when the whole range is visible (no thumb)
    /// Both ends included.
    ///@{
    int16_t rangeMin, rangeMax;
    ///@}
    /// the visible window, both ends included
    ///@{
    int16_t first, last;
    ///@}
    int16_t step;                ///< one arrow press moves the window this far
    int16_t wheelStep;           ///< one notch of the wheel moves the window this far; 0: step
    uint16_t pageNextKey;        ///< with Shift held, pages forward (End or PgDn)
    uint16_t pagePrevKey;        ///< with Shift held, pages back (Home or PgUp)
    TLink<TObject> target;       ///< named in the notifications; not owned, none once it is destroyed

    /// Horizontal, no buttons, range and window all 0 (the form the class register and the loader use).
    TLift();
    /// The rectangle is the whole strip of the parent the lift may use; the lift keeps its last 14 rows
    /// (horizontal) or columns (vertical), makes its buttons and starts with the window 80..120 of 51..150.
    ///@{
    TLift(int16_t x, int16_t y, int16_t width, int16_t height, int16_t horizontal);
    TLift(const TRect& rect, int16_t horizontal);
    ///@}
    ~TLift() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The zone's stored form only. The buttons come back as children and are linked again by their
    /// commands; the direction and the page keys are taken back from the grow options.
    void Load(TStream& stream) override;
    /// The buttons' commands naming this lift, presses in the track, the wheel over the lift; keys reach
    /// HandleKey.
    int16_t HandleEvent(TEvent& event) override;
    /// With a Shift key held (read live): the page keys.
    int16_t HandleKey(uint16_t key, uint16_t shift) override;
    /// The sunken track and the thumb in its place (sunken while dragged); the arrows are children.
    void Draw(const TRect& clip) override;
    /// Takes the lift's strip off the parent's client rectangle.
    void ParentChanged(const TRect& parentClient) override;
    /// Recomputes the thumb (or hides the buttons when everything fits) and posts the notification.
    void Resized() override;

    /// A left press at the screen point: pages, or drags the thumb. Nonzero when it was the lift's.
    virtual int16_t TrackPress(const TPoint& where);

    void SetTarget(TObject* object);  ///< the object the notifications name (not owned)
    /// The range, both ends included; with refresh nonzero the thumb is recomputed and the notification posted.
    void SetRange(int16_t min, int16_t max, int16_t refresh);
    /// The visible window, both ends included; refresh as for SetRange.
    void SetWindow(int16_t first, int16_t last, int16_t refresh);
    void SetStep(int16_t step);       ///< how far one arrow press moves the window
    void SetWheelStep(int16_t step);  ///< how far one notch of the wheel moves it; 0: the step
    void GetWindow(int16_t& first, int16_t& last) const;  ///< the visible window into first and last

    /// The moves; each recomputes (and notifies) only when the window changed. All keep its length.
    ///@{
    void StepNext();
    void StepPrev();
    void PageNext();
    void PagePrev();
    ///@}
    /// Moves the window by that many notches of the wheel (negative: back), held in the range. 0 when the
    /// lift has nothing to move (everything fits), so that the wheel goes on to the zones around it.
    int16_t Wheel(int32_t notches);
    /// Follows the pointer from the press at the screen point until the left button is released, with an
    /// outline of the thumb; the window moves at the release.
    void DragThumb(const TPoint& where);

    /// The inner length of the track: the lift's length less the buttons, their lines and the bevel.
    int16_t TrackLength() const;
    /// The thumb's rectangle in the lift's coordinates.
    TRect ThumbRect() const;

    TLift(const TLift&) = delete;
    TLift& operator=(const TLift&) = delete;

private:
    void InitLift();
    void SetPageKeys();
    /// Shows or hides both buttons; a lift without them has nothing to do.
    void ShowButtons(bool show);
    /// Moves the window to start at newFirst, keeping its length; recomputes when it changed.
    void MoveWindowTo(int32_t newFirst);
};

/// One of the two arrow buttons of a lift.
class TLiftButton : public TStdButton {
public:
    KAVRO_CLASS_MEMBERS(TLiftButton);

    TLiftButton();  ///< the default form, which the class register and the loader build
    /// A 13-by-13 arrow button at (x, y) in the lift; the icon is built from the 64 bytes at iconPixels. It
    /// acts at the press, repeats while held, and its hot key works only with Shift held.
    TLiftButton(int16_t x, int16_t y, int16_t command, uint16_t hotKey, const int8_t* iconPixels);
    ~TLiftButton() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Posts command with the lift (the parent) as the event's object.
    void Click() override;
};

}  // namespace kavro
