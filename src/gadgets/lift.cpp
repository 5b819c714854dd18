#include "gadgets/lift.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/atom.h"
#include "core/stream.h"
#include "core/utils.h"
#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "shell/shell.h"

namespace kavro {

KAVRO_CLASS(TLift);
KAVRO_CLASS(TLiftButton);

const int8_t LiftUpArrow[LiftArrowSize * LiftArrowSize] = {
    2, 2, 2, 1, 1, 2, 2, 2,
    2, 2, 2, 0, 0, 2, 2, 2,
    2, 2, 1, 0, 0, 1, 2, 2,
    2, 2, 0, 0, 0, 0, 2, 2,
    2, 1, 0, 0, 0, 0, 1, 2,
    2, 0, 0, 0, 0, 0, 0, 2,
    1, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 0, 0, 0, 0, 0, 0,
};

const int8_t LiftDownArrow[LiftArrowSize * LiftArrowSize] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 1,
    2, 0, 0, 0, 0, 0, 0, 2,
    2, 1, 0, 0, 0, 0, 1, 2,
    2, 2, 0, 0, 0, 0, 2, 2,
    2, 2, 1, 0, 0, 1, 2, 2,
    2, 2, 2, 0, 0, 2, 2, 2,
    2, 2, 2, 1, 1, 2, 2, 2,
};

const int8_t LiftLeftArrow[LiftArrowSize * LiftArrowSize] = {
    2, 2, 2, 2, 2, 2, 1, 0,
    2, 2, 2, 2, 1, 0, 0, 0,
    2, 2, 1, 0, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0,
    2, 2, 1, 0, 0, 0, 0, 0,
    2, 2, 2, 2, 1, 0, 0, 0,
    2, 2, 2, 2, 2, 2, 1, 0,
};

const int8_t LiftRightArrow[LiftArrowSize * LiftArrowSize] = {
    0, 1, 2, 2, 2, 2, 2, 2,
    0, 0, 0, 1, 2, 2, 2, 2,
    0, 0, 0, 0, 0, 1, 2, 2,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 0, 0, 0, 1, 2, 2,
    0, 0, 0, 1, 2, 2, 2, 2,
    0, 1, 2, 2, 2, 2, 2, 2,
};

namespace {

// A floating-point result truncated toward zero and kept inside [lo, hi], so that a window outside its
// range (the caller's error) cannot make a conversion overflow.
int32_t TruncateInto(double value, int32_t lo, int32_t hi) {
    if (!(value >= lo)) return lo;  // also NaN
    if (value > hi) return hi;
    return int32_t(std::trunc(value));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Lift

void TLift::InitLift() {
    horizontal = 1;
    nextButton = prevButton = nullptr;
    thumbPos = 0;
    thumbSize = -1;
    rangeMin = rangeMax = first = last = 0;
    step = 0;
    wheelStep = 0;
    pageNextKey = pagePrevKey = 0;
    target = nullptr;
    options = uint16_t(options | ofUnfocusedKeys);
}

TLift::TLift() : TZone() { InitLift(); }

TLift::TLift(int16_t x, int16_t y, int16_t width, int16_t height, int16_t horizontal_) : TZone() {
    InitLift();
    horizontal = horizontal_ ? 1 : 0;
    // Only the last 14 rows or columns of the strip given are the lift's.
    if (horizontal) {
        options = uint16_t(options | gfGrowTop | gfGrowRight | gfGrowBottom);
        Locate(x, int16_t(y + height - LiftThickness), width, LiftThickness);
    } else {
        options = uint16_t(options | gfGrowLeft | gfGrowRight | gfGrowBottom);
        Locate(int16_t(x + width - LiftThickness), y, LiftThickness, height);
    }
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    if (horizontal) {
        nextButton = new TLiftButton(int16_t(w - LiftNextButtonBack), 1, int16_t(cmLiftNext), kbRight, LiftRightArrow);
        prevButton = new TLiftButton(int16_t(w - LiftPrevButtonBack), 1, int16_t(cmLiftPrev), kbLeft, LiftLeftArrow);
        nextButton->options = uint16_t(nextButton->options | gfGrowLeft | gfGrowRight);
        prevButton->options = uint16_t(prevButton->options | gfGrowLeft | gfGrowRight);
    } else {
        prevButton = new TLiftButton(1, int16_t(h - LiftPrevButtonBack), int16_t(cmLiftPrev), kbUp, LiftUpArrow);
        nextButton = new TLiftButton(1, int16_t(h - LiftNextButtonBack), int16_t(cmLiftNext), kbDown, LiftDownArrow);
        nextButton->options = uint16_t(nextButton->options | gfGrowTop | gfGrowBottom);
        prevButton->options = uint16_t(prevButton->options | gfGrowTop | gfGrowBottom);
    }
    SetPageKeys();
    Add(nextButton);
    Add(prevButton);
    rangeMin = 51;
    rangeMax = 150;
    first = 80;
    last = 120;
    step = 5;
    Resized();
}

TLift::TLift(const TRect& rect, int16_t horizontal_)
    : TLift(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), horizontal_) {}

TLift::~TLift() {}

TAtom* TLift::Build() { return new TLift(); }

void TLift::SetPageKeys() {
    pageNextKey = horizontal ? kbEnd : kbPgDn;
    pagePrevKey = horizontal ? kbHome : kbPgUp;
}

// Nothing of the lift's own is stored: without its button links a loaded lift would follow null pointers
// on the first Grow, so they are found again among the children by their commands. The grow options the
// constructor set tell a vertical lift from a horizontal one.
void TLift::Load(TStream& stream) {
    TZone::Load(stream);
    nextButton = prevButton = nullptr;
    for (TAtom* a = firstChild; a; a = a->next) {
        TLiftButton* button = dynamic_cast<TLiftButton*>(a);
        if (!button) continue;
        if (button->command == cmLiftNext && !nextButton) nextButton = button;
        if (button->command == cmLiftPrev && !prevButton) prevButton = button;
    }
    horizontal = (options & gfGrowAll) == (gfGrowLeft | gfGrowRight | gfGrowBottom) ? 0 : 1;
    SetPageKeys();
}

void TLift::ParentChanged(const TRect&) {
    // The client rectangle handed in is the parent's own: zones laid out in it afterwards leave the strip free.
    TZone* p = ParentZone();
    if (!p) return;
    if (horizontal)
        p->client.b.y = int16_t(p->client.b.y - RectHeight(bounds));
    else
        p->client.b.x = int16_t(p->client.b.x - RectWidth(bounds));
}

void TLift::SetTarget(TObject* object) { target = object; }

void TLift::SetRange(int16_t min, int16_t max, int16_t refresh) {
    rangeMin = min;
    rangeMax = max;
    if (refresh) Resized();
}

void TLift::SetWindow(int16_t first_, int16_t last_, int16_t refresh) {
    first = first_;
    last = last_;
    if (refresh) Resized();
}

void TLift::SetStep(int16_t step_) { step = step_; }

void TLift::SetWheelStep(int16_t step_) { wheelStep = step_; }

void TLift::GetWindow(int16_t& first_, int16_t& last_) const {
    first_ = first;
    last_ = last;
}

int16_t TLift::TrackLength() const {
    return int16_t((horizontal ? RectWidth(bounds) : RectHeight(bounds)) - LiftTrackMargin);
}

TRect TLift::ThumbRect() const {
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    const int16_t a = int16_t(thumbPos + 2), b = int16_t(thumbPos + thumbSize + 1);
    return horizontal ? TRect(a, 3, b, int16_t(h - 2)) : TRect(3, a, int16_t(w - 2), b);
}

void TLift::ShowButtons(bool show) {
    for (TLiftButton* button : {nextButton, prevButton}) {
        if (!button) continue;
        if (show) {
            button->SetState(sfVisible);
            button->ClearState(sfDisabled);
        } else {
            button->ClearState(sfVisible);
            button->SetState(sfDisabled);
        }
    }
}

void TLift::Resized() {
    const double visible = double(last) - double(first) + 1;
    const double total = double(rangeMax) - double(rangeMin) + 1;
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    if (visible >= total) {
        ShowButtons(false);
        last = Clamp16(int32_t(last) + rangeMin - first);
        first = rangeMin;
        thumbSize = -1;
        UpdateRegions();
        InvalidateAll();
    } else {
        // A lift without buttons (one made by the default constructor) still shows its thumb.
        const bool hidden = nextButton ? !nextButton->GetState(sfVisible) : thumbSize < 0;
        if (hidden) {
            ShowButtons(true);
            UpdateRegions();
            InvalidateAll();
        }
        if (last > rangeMax) {
            first = Clamp16(int32_t(first) + rangeMax - last);
            last = rangeMax;
        }
        const int32_t length = TrackLength();
        int32_t size = TruncateInto(length * (visible / total), INT16_MIN, INT16_MAX);
        if (size < LiftThumbMin) size = LiftThumbMin;
        thumbSize = int16_t(size);
        const double room = double(rangeMax) - rangeMin - (double(last) - first);
        const int32_t travel = length - size;
        // Multiplied before dividing: a whole place must not come out a hair under and be truncated one
        // pixel short. The thumb stays on the track even for a window that lies outside its range.
        thumbPos = int16_t(TruncateInto(travel * (double(first) - rangeMin) / room, 0, travel > 0 ? travel : 0));
        if (horizontal)
            InvalidateRect(2, 3, int16_t(w - LiftFaceBack), int16_t(h - 2));
        else
            InvalidateRect(3, 2, int16_t(w - 2), int16_t(h - LiftFaceBack));
    }
    PostCommand(horizontal ? cmLiftMovedH : cmLiftMovedV, target);
}

void TLift::MoveWindowTo(int32_t newFirst) {
    if (newFirst == first) return;
    const int32_t span = int32_t(last) - first;
    first = Clamp16(newFirst);
    last = Clamp16(newFirst + span);
    Resized();
}

void TLift::StepNext() {
    int32_t f = int32_t(first) + step, l = int32_t(last) + step;
    if (l > rangeMax) f -= l - rangeMax;
    MoveWindowTo(f);
}

void TLift::StepPrev() {
    int32_t f = int32_t(first) - step;
    if (f < rangeMin) f = rangeMin;
    MoveWindowTo(f);
}

void TLift::PageNext() {
    const int32_t span = int32_t(last) - first + 1;
    int32_t f = int32_t(first) + span, l = int32_t(last) + span;
    if (l > rangeMax) f = int32_t(first) + (int32_t(rangeMax) - last);
    MoveWindowTo(f);
}

void TLift::PagePrev() {
    const int32_t span = int32_t(last) - first + 1;
    int32_t f = int32_t(first) - span;
    if (f < rangeMin) f = rangeMin;
    MoveWindowTo(f);
}

int16_t TLift::Wheel(int32_t notches) {
    if (thumbSize < 0) return 0;
    const int64_t span = int64_t(last) - first;
    const int64_t moved = int64_t(first) + int64_t(notches) * (wheelStep > 0 ? wheelStep : step);
    MoveWindowTo(int32_t(std::clamp<int64_t>(moved, rangeMin, std::max<int64_t>(rangeMin, rangeMax - span))));
    return 1;
}

int16_t TLift::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    switch (event.type) {
    case evCommand:
        // Several lifts may share a window: only the commands of this lift's own buttons are its.
        if (event.command != cmLiftPrev && event.command != cmLiftNext) return 0;
        if (event.object != static_cast<void*>(this)) return 0;
        if (event.command == cmLiftPrev)
            StepPrev();
        else
            StepNext();
        return 1;
    case evLeftDown:
        return TrackPress(event.where);
    case evWheel:
        // A vertical lift takes the wheel that goes up and down; a horizontal one takes both, so that a
        // mouse with a single wheel can scroll across over it.
        if (!GetState(sfMouseIn) || (!horizontal && event.byteArg != whVertical)) return 0;
        return Wheel(event.longArg);
    default:
        return 0;
    }
}

int16_t TLift::HandleKey(uint16_t key, uint16_t shift) {
    if (TZone::HandleKey(key, shift)) return 1;
    // The Shift keys are read live: the flags that came with the event may be stale.
    if (!(ShiftState() & kbShift)) return 0;
    if (key == 0) return 0;
    if (key == pageNextKey) {
        PageNext();
        return 1;
    }
    if (key == pagePrevKey) {
        PagePrev();
        return 1;
    }
    return 0;
}

int16_t TLift::TrackPress(const TPoint& where) {
    if (!GetState(sfMouseIn) || thumbSize < 0) return 0;
    TPoint o;
    MakeGlobal(bounds.a, o);
    const int t = horizontal ? where.x - o.x : where.y - o.y;
    const int end = (horizontal ? RectWidth(bounds) : RectHeight(bounds)) - LiftPrevLineBack;
    if (t < thumbPos + 2)
        PagePrev();
    else if (t <= thumbPos + thumbSize + 1)
        DragThumb(where);
    else if (t <= end)
        PageNext();
    // Beyond lies the previous arrow's button: the press is the lift's all the same.
    return 1;
}

void TLift::DragThumb(const TPoint& where) {
    const int32_t travel = int32_t(TrackLength()) - thumbSize;
    // A track no longer than the thumb leaves it no room to move (and nothing to divide by): the thumb
    // stays raised where it is.
    if (travel <= 0 || thumbSize < 0) {
        Invalidate(ThumbRect());
        return;
    }
    // The thumb goes down at once: what is pending (a window just raised by this press) is painted first.
    SetState(sfPressed);
    Invalidate(ThumbRect());
    Update();
    SetCursorShape(csHand);

    TPoint o;
    MakeGlobal(bounds.a, o);
    const TRect thumb = ThumbRect() + o;
    MouseSetCursorMode(MouseCursorBox, thumb.a.x - where.x, thumb.a.y - where.y, thumb.b.x - where.x,
                       thumb.b.y - where.y, LibraryColors[lcWhite]);
    if (horizontal)
        MouseSetLimits(where.x - thumbPos, where.y, int(where.x) - thumbPos + travel, where.y);
    else
        MouseSetLimits(where.x, where.y - thumbPos, where.x, int(where.y) - thumbPos + travel);

    TEvent release;
    const int16_t released = WaitLeftRelease(this, release);

    MouseSetLimits(0, 0, GrMaxX(), GrMaxY());
    MouseSetCursorMode(MouseCursorNormal);
    RestoreCursorShape();
    ClearState(sfPressed);
    Invalidate(ThumbRect());
    if (!released) return;

    // A thumb let go where it was taken stays put: its place was rounded from the window, and turning it
    // back into a window would move the view by up to one pixel's worth of the range.
    const int32_t moved = horizontal ? int32_t(release.where.x) - where.x : int32_t(release.where.y) - where.y;
    if (moved == 0) return;
    // The release may lie beyond the travel when it was queued before the limits were set.
    int32_t d = thumbPos + moved;
    if (d < 0) d = 0;
    if (d > travel) d = travel;
    const double room = double(rangeMax) - rangeMin - (double(last) - first);
    MoveWindowTo(TruncateInto(room * d / travel + rangeMin, INT16_MIN, INT16_MAX));
}

void TLift::Draw(const TRect&) {
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    const int16_t thumbSunken = GetState(sfPressed) ? 1 : 0;
    SetColour(lcMidGrey);
    if (horizontal) {
        HLine(0, 0, int16_t(w - 1));
        if (thumbSize < 0) {
            FilledBox(2, 3, int16_t(w - 3), int16_t(h - 3));
            Bevel(1, 0, 1, int16_t(w - 1), int16_t(h - 1));
            return;
        }
        VLine(int16_t(w - LiftPrevLineBack), 1, int16_t(h - 1));
        VLine(int16_t(w - LiftNextLineBack), 1, int16_t(h - 1));
        FilledBox(2, 3, int16_t(w - LiftFaceBack), int16_t(h - 2));
        Bevel(1, 0, 1, int16_t(w - LiftBevelBack), int16_t(h - 1));
    } else {
        VLine(0, 0, int16_t(h - 1));
        if (thumbSize < 0) {
            FilledBox(3, 2, int16_t(w - 3), int16_t(h - 3));
            Bevel(1, 1, 0, int16_t(w - 1), int16_t(h - 1));
            return;
        }
        HLine(1, int16_t(h - LiftPrevLineBack), int16_t(w - 1));
        HLine(1, int16_t(h - LiftNextLineBack), int16_t(w - 1));
        FilledBox(3, 2, int16_t(w - 2), int16_t(h - LiftFaceBack));
        Bevel(1, 1, 0, int16_t(w - 1), int16_t(h - LiftBevelBack));
    }
    const TRect thumb = ThumbRect();
    Bevel(thumbSunken, thumb.a.x, thumb.a.y, thumb.b.x, thumb.b.y);
}

// ---------------------------------------------------------------------------------------------------------------
// Lift button

TLiftButton::TLiftButton() : TStdButton() {}

TLiftButton::TLiftButton(int16_t x, int16_t y, int16_t command_, uint16_t hotKey_, const int8_t* iconPixels)
    : TStdButton(x, y, LiftButtonSize, LiftButtonSize, int32_t(command_), hotKey_,
                 uint16_t(bsClickOnPress | bsRepeat | bsShiftHotKey), nullptr,
                 iconPixels ? new TSysIcone(LiftArrowSize, LiftArrowSize, iconPixels) : nullptr) {
    // An arrow is never a focus stop: selected, it would take Space and Tab from every key that reaches
    // the lift unconsumed and step the window back on a Space meant for something else.
    options = uint16_t(options & ~ofSelectable);
}

TLiftButton::~TLiftButton() {}

TAtom* TLiftButton::Build() { return new TLiftButton(); }

void TLiftButton::Click() { PostCommand(command, parent); }

}  // namespace kavro
