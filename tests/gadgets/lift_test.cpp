// Lifts and their arrow buttons on the headless display: the thumb's size and place, the buttons hidden
// when everything fits, stepping and paging by the mouse and the keys, dragging the thumb, the
// notifications, the strip taken off the parent's client rectangle, the pictures and the stored form.
#include <cstdio>
#include <string>
#include <vector>

#include "core/stream.h"
#include "gadgets/lift.h"
#include "support/gadgets.h"
#include "support/streams.h"

using namespace kavro;

namespace {

// A file of the test's own in the program's scratch folder.
// The window lies at (100, 80), 300 by 200. A vertical lift over all of it is the 14 columns at x = 286 of
// the window; a horizontal one the 14 rows at y = 186.
class LiftTest : public GadgetTest {
protected:
    TLift* AddLift(int16_t horizontal, int16_t length = 0) {
        TLift* lift = horizontal ? new TLift(0, 0, length ? length : 300, 200, 1)
                                 : new TLift(0, 0, 300, length ? length : 200, 0);
        window->Add(lift);
        lift->InvalidateAll();  // a zone added to a window on show is painted by its next repaint
        return lift;
    }
    // Range and window at once, recomputed.
    static void Set(TLift* lift, int16_t min, int16_t max, int16_t first, int16_t last) {
        lift->SetRange(min, max, 0);
        lift->SetWindow(first, last, 1);
    }
    static std::pair<int, int> Window(TLift* lift) {
        int16_t f = 0, l = 0;
        lift->GetWindow(f, l);
        return {f, l};
    }
    // The screen point t pixels along the lift's axis, in the middle of its thickness.
    TPoint Along(TLift* lift, int t) {
        const TPoint o = ScreenOf(lift);
        return lift->horizontal ? TPoint(int16_t(o.x + t), int16_t(o.y + 7)) : TPoint(int16_t(o.x + 7), int16_t(o.y + t));
    }
    // The middle of the thumb along the axis.
    int ThumbMiddle(TLift* lift) { return lift->thumbPos + 2 + lift->thumbSize / 2; }
    void Press(TPoint p) {
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        MoveTo(p.x, p.y);
        LeftDown();
        LeftUp();
    }
    // The notifications the lift posted since the last call.
    int Moved(TLift* lift) {
        const int32_t command = lift->horizontal ? cmLiftMovedH : cmLiftMovedV;
        int n = 0;
        for (const TEvent& e : shell->commands) n += e.command == command;
        shell->commands.clear();
        return n;
    }
    bool ButtonsShown(TLift* lift) {
        for (TLiftButton* b : {lift->nextButton, lift->prevButton})
            if (!b->GetState(sfVisible) || b->GetState(sfDisabled)) return false;
        return true;
    }
    bool ButtonsHidden(TLift* lift) {
        for (TLiftButton* b : {lift->nextButton, lift->prevButton})
            if (b->GetState(sfVisible) || !b->GetState(sfDisabled)) return false;
        return true;
    }
};

// ---------------------------------------------------------------------------------------------------------
// The thumb

TEST_F(LiftTest, ThumbSizeAndPlaceFollowTheRangeTheWindowAndTheLength) {
    struct Case {
        const char* name;
        int16_t horizontal, length, min, max, first, last;
        int thumbSize, thumbPos, first2, last2;  // expected; thumbSize -1: no thumb
    };
    const Case cases[] = {
        {"the default range and window, 200 high", 0, 200, 51, 150, 80, 120, 69, 49, 80, 120},
        {"everything fits", 0, 200, 0, 99, 0, 99, -1, 0, 0, 99},
        {"a window past a range it covers moves to its start", 0, 200, 10, 20, 30, 60, -1, 0, 10, 40},
        {"one step of room, at the start", 0, 200, 0, 99, 0, 98, 167, 0, 0, 98},
        {"one step of room, at the end", 0, 200, 0, 99, 1, 99, 167, 2, 1, 99},
        {"the 30-pixel minimum, at the start", 0, 200, 0, 9999, 0, 9, 30, 0, 0, 9},
        {"the 30-pixel minimum, at the end", 0, 200, 0, 9999, 9990, 9999, 30, 139, 9990, 9999},
        {"horizontal, 300 wide", 1, 300, 0, 999, 500, 599, 30, 132, 500, 599},
        {"horizontal, half of it", 1, 300, 0, 99, 50, 99, 134, 135, 50, 99},
        {"a window past the end comes back", 0, 200, 0, 99, 90, 120, 52, 117, 69, 99},
        {"a track shorter than the minimum thumb", 0, 50, 0, 99, 50, 59, 30, 0, 50, 59},
        // 22 x 30 / 44 is 15 exactly; 22 x (30 / 44) is a hair under it in floating point.
        {"a place that is a whole number of pixels", 0, 83, 0, 53, 30, 39, 30, 15, 30, 39},
    };
    for (const Case& c : cases) {
        TLift* lift = AddLift(c.horizontal, c.length);
        if (c.min != 51 || c.max != 150 || c.first != 80 || c.last != 120) Set(lift, c.min, c.max, c.first, c.last);
        EXPECT_EQ(lift->thumbSize, c.thumbSize) << c.name;
        if (c.thumbSize >= 0) {
            EXPECT_EQ(lift->thumbPos, c.thumbPos) << c.name;
        }
        EXPECT_EQ(Window(lift), std::make_pair(c.first2, c.last2)) << c.name;
        if (c.thumbSize < 0)
            EXPECT_TRUE(ButtonsHidden(lift)) << c.name;
        else
            EXPECT_TRUE(ButtonsShown(lift)) << c.name;
        delete lift;
    }
}

TEST_F(LiftTest, LiftIsFourteenPixelsAtTheFarEdgeOfItsStripWithItsButtonsAtTheEnd) {
    TLift* across = new TLift(10, 20, 250, 100, 1);
    TLift* down = new TLift(10, 20, 250, 100, 0);
    EXPECT_EQ(across->bounds, TRect(10, 106, 259, 119));
    EXPECT_EQ(down->bounds, TRect(246, 20, 259, 119));
    EXPECT_EQ(across->options & gfGrowAll, gfGrowTop | gfGrowRight | gfGrowBottom);
    EXPECT_EQ(down->options & gfGrowAll, gfGrowLeft | gfGrowRight | gfGrowBottom);
    EXPECT_TRUE(across->HasOption(ofUnfocusedKeys));
    // Horizontal: next (right arrow) at W - 13, previous (left arrow) at W - 27; vertical: previous (up)
    // at H - 27, next (down) at H - 13; each 13 by 13, the next one added first.
    EXPECT_EQ(across->nextButton->bounds, TRect(237, 1, 249, 13));
    EXPECT_EQ(across->prevButton->bounds, TRect(223, 1, 235, 13));
    EXPECT_EQ(down->prevButton->bounds, TRect(1, 73, 13, 85));
    EXPECT_EQ(down->nextButton->bounds, TRect(1, 87, 13, 99));
    EXPECT_EQ(across->firstChild, across->nextButton);
    EXPECT_EQ(across->nextButton->next, across->prevButton);
    EXPECT_EQ(across->nextButton->hotKey, kbRight);
    EXPECT_EQ(across->prevButton->hotKey, kbLeft);
    EXPECT_EQ(down->nextButton->hotKey, kbDown);
    EXPECT_EQ(down->prevButton->hotKey, kbUp);
    EXPECT_EQ(across->nextButton->command, cmLiftNext);
    EXPECT_EQ(across->prevButton->command, cmLiftPrev);
    EXPECT_EQ(across->nextButton->style, bsClickOnPress | bsRepeat | bsShiftHotKey);
    EXPECT_EQ(across->nextButton->options & gfGrowAll, gfGrowLeft | gfGrowRight);
    EXPECT_EQ(down->nextButton->options & gfGrowAll, gfGrowTop | gfGrowBottom);
    EXPECT_EQ(across->pageNextKey, kbEnd);
    EXPECT_EQ(across->pagePrevKey, kbHome);
    EXPECT_EQ(down->pageNextKey, kbPgDn);
    EXPECT_EQ(down->pagePrevKey, kbPgUp);
    EXPECT_EQ(across->step, 5);
    EXPECT_EQ(Window(across), std::make_pair(80, 120));
    // The default lift: horizontal, no buttons, everything 0, no target.
    TLift plain;
    EXPECT_EQ(plain.horizontal, 1);
    EXPECT_EQ(plain.nextButton, nullptr);
    EXPECT_EQ(plain.prevButton, nullptr);
    EXPECT_EQ(plain.target, nullptr);
    EXPECT_EQ(plain.rangeMin | plain.rangeMax | plain.first | plain.last | plain.step, 0);
    EXPECT_TRUE(plain.HasOption(ofUnfocusedKeys));
    delete across;
    delete down;
}

TEST_F(LiftTest, TrackBevelsAndThumbAreDrawnWhereTheyBelong) {
    TLift* lift = AddLift(0);  // x 286..299 of the window, 200 high; thumb 69 at 49
    Settle();
    const TPoint o = ScreenOf(lift);
    auto at = [&](int x, int y) { return Pixel(o.x + x, o.y + y); };
    // The line along the left, the sunken track (0, 0)-(13, 171), the separating lines at y = 172 and 186.
    EXPECT_EQ(at(0, 100), LibraryRGB(lcMidGrey));
    EXPECT_EQ(at(1, 0), LibraryRGB(lcDarkGrey));    // outer top-left of the track: dark grey
    EXPECT_EQ(at(2, 10), LibraryRGB(lcBlack));   // inner: black
    EXPECT_EQ(at(13, 10), LibraryRGB(lcLightGrey));  // outer bottom-right: light grey
    EXPECT_EQ(at(6, 10), LibraryRGB(lcMidGrey));   // the track inside
    EXPECT_EQ(at(6, 172), LibraryRGB(lcMidGrey));
    EXPECT_EQ(at(6, 186), LibraryRGB(lcMidGrey));
    // The raised thumb from y = 51 to 119, x = 3 to 12.
    EXPECT_EQ(at(3, 51), LibraryRGB(lcLightGrey));
    EXPECT_EQ(at(12, 119), LibraryRGB(lcBlack));
    EXPECT_EQ(at(12, 51), LibraryRGB(lcBlack));
    EXPECT_EQ(at(7, 85), LibraryRGB(lcMidGrey));
    EXPECT_EQ(at(7, 50), LibraryRGB(lcMidGrey));   // just above the thumb: the track
    EXPECT_EQ(at(7, 120), LibraryRGB(lcMidGrey));  // just below it

    // Without a thumb the track runs the whole length and the buttons are gone.
    Set(lift, 0, 9, 0, 9);
    Settle();
    EXPECT_EQ(at(13, 190), LibraryRGB(lcLightGrey));
    EXPECT_EQ(at(7, 180), LibraryRGB(lcMidGrey));
    EXPECT_EQ(at(7, 51), LibraryRGB(lcMidGrey));
}

TEST_F(LiftTest, ArrowButtonsShowTheirPictures) {
    struct Case {
        const char* name;
        int16_t horizontal;
        bool next;
        const int8_t* map;
    };
    const Case cases[] = {{"up", 0, false, LiftUpArrow},
                          {"down", 0, true, LiftDownArrow},
                          {"left", 1, false, LiftLeftArrow},
                          {"right", 1, true, LiftRightArrow}};
    for (const Case& c : cases) {
        TLift* lift = AddLift(c.horizontal);
        Settle();
        TLiftButton* button = c.next ? lift->nextButton : lift->prevButton;
        const TPoint p = ScreenOf(button);
        // A 13 by 13 raised button, the icon at (2, 2).
        EXPECT_EQ(Pixel(p.x, p.y), LibraryRGB(lcLightGrey)) << c.name;
        EXPECT_EQ(Pixel(p.x + 12, p.y + 12), LibraryRGB(lcBlack)) << c.name;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(Pixel(p.x + 2 + x, p.y + 2 + y), LibraryRGB(c.map[y * 8 + x])) << c.name << " " << x << "," << y;
        delete lift;
    }
}

TEST_F(LiftTest, ButtonsHideWhenEverythingFitsAndComeBackWhenTheRangeGrows) {
    TLift* lift = AddLift(0);
    Settle();
    Set(lift, 0, 99, 20, 150);
    EXPECT_TRUE(ButtonsHidden(lift));
    EXPECT_EQ(lift->thumbSize, -1);
    EXPECT_EQ(Window(lift), std::make_pair(0, 130));
    Settle();
    // The hidden buttons do not cut the lift's region, nor take presses.
    EXPECT_EQ(RegionCount(lift->ownRegion), 1);
    Press(Along(lift, 193));
    EXPECT_EQ(Window(lift), std::make_pair(0, 130));
    lift->SetRange(0, 999, 1);
    EXPECT_TRUE(ButtonsShown(lift));
    EXPECT_GT(lift->thumbSize, 0);
    EXPECT_GT(RegionCount(lift->ownRegion), 1);
}

// ---------------------------------------------------------------------------------------------------------
// Moves and notifications

TEST_F(LiftTest, StepsStopAtTheEndsAndNotifyOnlyWhenTheWindowMoved) {
    TLift* lift = AddLift(0);
    TZone target(0, 0, 10, 10);
    lift->SetTarget(&target);
    Set(lift, 51, 150, 140, 148);
    Pump();
    shell->commands.clear();
    lift->StepNext();
    EXPECT_EQ(Window(lift), std::make_pair(142, 150));
    Pump();
    EXPECT_EQ(Moved(lift), 1);
    lift->StepNext();
    Pump();
    EXPECT_EQ(Window(lift), std::make_pair(142, 150));
    EXPECT_EQ(Moved(lift), 0);

    Set(lift, 51, 150, 53, 60);
    lift->StepPrev();
    EXPECT_EQ(Window(lift), std::make_pair(51, 58));
    lift->StepPrev();
    EXPECT_EQ(Window(lift), std::make_pair(51, 58));

    // Pages keep the window's length.
    Set(lift, 51, 150, 80, 120);
    lift->PageNext();
    EXPECT_EQ(Window(lift), std::make_pair(110, 150));
    lift->PagePrev();
    EXPECT_EQ(Window(lift), std::make_pair(69, 109));
    lift->PagePrev();
    EXPECT_EQ(Window(lift), std::make_pair(51, 91));
    Pump();
    // Every recomputation names the target.
    ASSERT_FALSE(shell->commands.empty());
    for (const TEvent& e : shell->commands) EXPECT_EQ(e.object, static_cast<void*>(&target));
    EXPECT_EQ(shell->commands.back().command, cmLiftMovedV);
}

TEST_F(LiftTest, ButtonCommandsAreTakenOnlyWhenTheyNameThisLift) {
    TLift* lift = AddLift(1);
    TLift* other = AddLift(1);
    TEvent event;
    event.type = evCommand;
    event.command = cmLiftNext;
    event.object = other;
    EXPECT_EQ(lift->HandleEvent(event), 0);
    EXPECT_EQ(Window(lift), std::make_pair(80, 120));
    event.object = lift;
    EXPECT_EQ(lift->HandleEvent(event), 1);
    EXPECT_EQ(Window(lift), std::make_pair(85, 125));
    event.command = cmLiftPrev;
    EXPECT_EQ(lift->HandleEvent(event), 1);
    EXPECT_EQ(Window(lift), std::make_pair(80, 120));
    EXPECT_EQ(Window(other), std::make_pair(80, 120));
}

// Under the pointer a lift moves its window one step a notch (its wheel step when it has one), held in its
// range, with one notification for the whole turn of the wheel; a lift that shows everything passes it on.
TEST_F(LiftTest, TheWheelOverTheLiftMovesItsWindowAStepANotch) {
    TLift* lift = AddLift(0);
    Settle();
    const TPoint over = Along(lift, 20);
    struct Case {
        int16_t wheelStep;
        int steps;
        std::pair<int, int> after;
        int moved;
    };
    const Case cases[] = {
        {0, 1, {85, 125}, 1},   {0, 3, {100, 140}, 1}, {0, -2, {90, 130}, 1}, {0, 5, {110, 150}, 1},
        {0, 1, {110, 150}, 0},  {7, -2, {96, 136}, 1}, {7, -100, {51, 91}, 1}, {7, -1, {51, 91}, 0},
    };
    shell->commands.clear();
    for (const Case& c : cases) {
        lift->SetWheelStep(c.wheelStep);
        Wheel(over.x, over.y, c.steps);
        const std::string what = std::to_string(c.steps) + " notches of " + std::to_string(c.wheelStep);
        EXPECT_EQ(Window(lift), c.after) << what;
        EXPECT_EQ(Moved(lift), c.moved) << what;
    }
    // Offered straight: taken by the lift under the pointer, even at its end; across is not a vertical
    // lift's; once everything fits there is nothing to move.
    TEvent event;
    event.type = evWheel;
    event.longArg = -1;
    event.byteArg = whVertical;
    EXPECT_EQ(lift->HandleEvent(event), 1);
    event.byteArg = whHorizontal;
    EXPECT_EQ(lift->HandleEvent(event), 0);
    event.byteArg = whVertical;
    Set(lift, 51, 150, 51, 150);
    EXPECT_EQ(lift->HandleEvent(event), 0);
    MoveTo(0, 0);
    Set(lift, 51, 150, 80, 120);
    EXPECT_EQ(lift->HandleEvent(event), 0) << "not under the pointer";
}

TEST_F(LiftTest, ArrowButtonStepsAtThePressAndRepeatsWhileHeld) {
    TLift* lift = AddLift(0);
    Settle();
    const TPoint p = ScreenOf(lift->nextButton);
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    MoveTo(p.x + 6, p.y + 6);
    LeftDown();
    EXPECT_EQ(Window(lift), std::make_pair(85, 125));
    RunClock(30);  // the first repeat
    EXPECT_EQ(Window(lift), std::make_pair(90, 130));
    RunClock(8);  // two more, every 4 hundredths
    EXPECT_EQ(Window(lift), std::make_pair(100, 140));
    LeftUp();
    RunClock(20);
    EXPECT_EQ(Window(lift), std::make_pair(100, 140));
    // The previous arrow steps back.
    const TPoint q = ScreenOf(lift->prevButton);
    Press(TPoint(int16_t(q.x + 6), int16_t(q.y + 6)));
    EXPECT_EQ(Window(lift), std::make_pair(95, 135));
}

TEST_F(LiftTest, TrackPressesPageUntilTheEndsAndTheSeparatingLineStillPages) {
    struct Case {
        const char* name;
        int16_t horizontal;
    };
    for (const Case& c : {Case{"vertical", 0}, Case{"horizontal", 1}}) {
        TLift* lift = AddLift(c.horizontal);
        Settle();
        const int length = c.horizontal ? 300 : 200;
        // Beside the thumb towards the end: forward by the window's length, until the last page.
        std::vector<std::pair<int, int>> seen;
        for (int i = 0; i < 4; ++i) {
            Press(Along(lift, lift->thumbPos + lift->thumbSize + 2));
            seen.push_back(Window(lift));
        }
        EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{110, 150}, {110, 150}, {110, 150}, {110, 150}})) << c.name;
        // Before the thumb: back, until the first page.
        seen.clear();
        for (int i = 0; i < 3; ++i) {
            Press(Along(lift, lift->thumbPos));
            seen.push_back(Window(lift));
        }
        EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{69, 109}, {51, 91}, {51, 91}})) << c.name;
        // The separating line before the buttons (length - 28) still pages forward; one pixel further is
        // the previous arrow's button, which steps back once it is enabled again.
        Press(Along(lift, length - 28));
        EXPECT_EQ(Window(lift), std::make_pair(92, 132)) << c.name;
        Press(Along(lift, length - 27));
        EXPECT_EQ(Window(lift), std::make_pair(87, 127)) << c.name;
        delete lift;
        Settle();
    }
}

TEST_F(LiftTest, PageKeysWorkOnlyWithShiftHeldAndShiftedArrowsStep) {
    TLift* across = AddLift(1);
    TLift* down = AddLift(0);
    Settle();
    // End alone does nothing.
    Key(KitKeyFromKey(kbEnd));
    EXPECT_EQ(Window(across), std::make_pair(80, 120));
    // With Shift held (read live, not from the event): End pages the horizontal lift, PgDn the vertical.
    HeadlessSetShift(kbLeftShift);
    Key(KitKeyFromKey(kbEnd));
    EXPECT_EQ(Window(across), std::make_pair(110, 150));
    EXPECT_EQ(Window(down), std::make_pair(80, 120));
    Key(KitKeyFromKey(kbPgDn));
    EXPECT_EQ(Window(down), std::make_pair(110, 150));
    Key(KitKeyFromKey(kbHome));
    EXPECT_EQ(Window(across), std::make_pair(69, 109));
    Key(KitKeyFromKey(kbPgUp));
    EXPECT_EQ(Window(down), std::make_pair(69, 109));
    // Shift and an arrow: its button's hot key steps.
    Key(KitKeyFromKey(kbDown));
    EXPECT_EQ(Window(down), std::make_pair(74, 114));
    Key(KitKeyFromKey(kbLeft));
    EXPECT_EQ(Window(across), std::make_pair(64, 104));
    HeadlessSetShift(0);
    Key(KitKeyFromKey(kbDown));
    EXPECT_EQ(Window(down), std::make_pair(74, 114));
    // Space and Tab are not the arrows': the buttons never take the focus.
    Key(' ');
    Key(kbTab);
    EXPECT_EQ(Window(down), std::make_pair(74, 114));
    EXPECT_EQ(Window(across), std::make_pair(64, 104));
    EXPECT_FALSE(down->prevButton->GetState(sfSelected));
    EXPECT_FALSE(down->nextButton->GetState(sfSelected));
}

// ---------------------------------------------------------------------------------------------------------
// Dragging the thumb

TEST_F(LiftTest, DraggingTheThumbMovesTheWindowAtTheReleaseAndStopsAtBothEnds) {
    struct Case {
        const char* name;
        int16_t horizontal;
        int by;           // pixels along the axis
        int first, last;  // the window after the release
    };
    const Case cases[] = {
        {"down by 20", 0, 20, 91, 131},       // 59 x (49 + 20) / 100 + 51
        {"far down", 0, 500, 110, 150},       // to the end, and no further
        {"far up", 0, -500, 51, 91},          // to the start
        {"right by 60", 1, 60, 102, 142},     // thumb 110 at 78, travel 159: 59 x (78 + 60) / 159 + 51
        {"far left", 1, -500, 51, 91},
        {"not at all", 0, 0, 80, 120},  // the thumb's place is rounded: turned back it would give 79
    };
    for (const Case& c : cases) {
        TLift* lift = AddLift(c.horizontal);
        Settle();
        shell->commands.clear();
        const TPoint p = Along(lift, ThumbMiddle(lift));
        const TPoint q = c.horizontal ? TPoint(int16_t(p.x + c.by), p.y) : TPoint(p.x, int16_t(p.y + c.by));
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        QueueDrag(p, q);
        Settle();
        EXPECT_EQ(Window(lift), std::make_pair(c.first, c.last)) << c.name;
        EXPECT_EQ(Moved(lift), c.by != 0 ? 1 : 0) << c.name;
        // Afterwards the pointer is free again, the cursor normal and the thumb raised.
        int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        MouseGetLimits(&x1, &y1, &x2, &y2);
        EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({0, 0, GrMaxX(), GrMaxY()})) << c.name;
        EXPECT_EQ(CurrentCursorShape, csArrow) << c.name;
        EXPECT_FALSE(lift->GetState(sfPressed)) << c.name;
        const TPoint o = ScreenOf(lift);
        const TRect thumb = lift->ThumbRect();
        EXPECT_EQ(Pixel(o.x + thumb.a.x, o.y + thumb.a.y), LibraryRGB(lcLightGrey)) << c.name;
        delete lift;
        Settle();
    }
}

TEST_F(LiftTest, ThumbLetGoWhereItWasTakenLeavesALongRangesWindowAsItWas) {
    // 28,000 pixels of text in a 250-pixel view: the thumb (30 of a 169-pixel track) sits at
    // 139 x 13000 / 27750 = 65.1, which turned back into a window would be 12976, 24 pixels off.
    TLift* lift = AddLift(0);
    Set(lift, 0, 27999, 13000, 13249);
    Settle();
    ASSERT_EQ(lift->thumbPos, 65);
    const TPoint p = Along(lift, ThumbMiddle(lift));
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    QueueDrag(p, p);
    Settle();
    EXPECT_EQ(Window(lift), std::make_pair(13000, 13249));
    // One pixel down moves the window by the range one pixel of the track stands for.
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    QueueDrag(p, TPoint(p.x, int16_t(p.y + 1)));
    Settle();
    EXPECT_EQ(Window(lift), std::make_pair(27750 * 66 / 139, 27750 * 66 / 139 + 249));
}

TEST_F(LiftTest, ThumbWithNoRoomToTravelIsNotDragged) {
    // 61 pixels: a track of 30, the thumb's minimum; and 50 pixels: a track shorter than the thumb.
    for (int16_t length : {61, 50}) {
        TLift* lift = AddLift(0, length);
        Set(lift, 0, 99, 50, 59);
        Settle();
        ASSERT_GE(lift->thumbSize, lift->TrackLength()) << length;
        shell->commands.clear();
        const TPoint p = Along(lift, 10);
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        QueueDrag(p, TPoint(p.x, int16_t(p.y + 15)));
        Settle();
        EXPECT_EQ(Window(lift), std::make_pair(50, 59)) << length;
        EXPECT_EQ(Moved(lift), 0) << length;
        int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        MouseGetLimits(&x1, &y1, &x2, &y2);
        EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({0, 0, GrMaxX(), GrMaxY()})) << length;
        const TPoint o = ScreenOf(lift);
        EXPECT_EQ(Pixel(o.x + 3, o.y + 2), LibraryRGB(lcLightGrey)) << length;  // raised
        delete lift;
        Settle();
    }
}

// ---------------------------------------------------------------------------------------------------------
// The parent, the register and the stored form

TEST_F(LiftTest, EachLiftTakesItsStripOffTheParentsClientRectangle) {
    EXPECT_EQ(window->client, TRect(0, 0, 299, 199));
    TLift* across = new TLift(window->client, 1);
    window->Add(across);
    EXPECT_EQ(window->client, TRect(0, 0, 299, 185));
    TLift* down = new TLift(window->client, 0);
    window->Add(down);
    EXPECT_EQ(window->client, TRect(0, 0, 285, 185));
    EXPECT_EQ(down->bounds, TRect(286, 0, 299, 185));
    // Growing the window: the horizontal lift follows the bottom and widens, the vertical one follows the
    // right edge and lengthens, the buttons stay at the ends, and the thumbs are computed for the new length.
    window->Grow(40, 30);
    EXPECT_EQ(across->bounds, TRect(0, 216, 339, 229));
    EXPECT_EQ(down->bounds, TRect(326, 0, 339, 215));
    EXPECT_EQ(across->nextButton->bounds.a.x, 340 - 13);
    EXPECT_EQ(down->nextButton->bounds.a.y, 216 - 13);
    EXPECT_EQ(down->thumbSize, (216 - 31) * 41 / 100);
}

TEST_F(LiftTest, StoredLiftLoadsBackWithItsButtonsLinkedAndItsDirection) {
    const std::string path = StreamPath();
    TZone root(0, 0, 300, 200);
    root.Add(new TLift(0, 0, 300, 200, 0));
    root.Add(new TLift(0, 0, 300, 200, 1));
    ErrorCode = 0;
    StoreInto(path, root);
    ASSERT_EQ(ErrorCode, 0);
    TStream in(path.c_str(), smRead);
    TAtom* loaded = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_NE(loaded, nullptr);
    TLift* down = dynamic_cast<TLift*>(loaded->firstChild);
    ASSERT_NE(down, nullptr);
    TLift* across = dynamic_cast<TLift*>(down->next);
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(down->horizontal, 0);
    EXPECT_EQ(across->horizontal, 1);
    EXPECT_EQ(down->pageNextKey, kbPgDn);
    EXPECT_EQ(across->pageNextKey, kbEnd);
    ASSERT_NE(down->nextButton, nullptr);
    ASSERT_NE(down->prevButton, nullptr);
    EXPECT_EQ(down->nextButton->command, cmLiftNext);
    EXPECT_EQ(down->prevButton->command, cmLiftPrev);
    EXPECT_EQ(down->nextButton->classId, TLiftButton::ClassId);
    EXPECT_EQ(down->bounds, TRect(286, 0, 299, 199));
    // Its own fields were not stored: the window is 0..0, so everything fits and the buttons hide. A grow
    // recomputes through the links.
    TZone* parent = AsZone(loaded);
    ASSERT_NE(parent, nullptr);
    parent->Grow(10, 10);
    EXPECT_EQ(down->thumbSize, -1);
    EXPECT_FALSE(down->nextButton->GetState(sfVisible));
    Set(down, 0, 999, 0, 99);
    EXPECT_TRUE(down->nextButton->GetState(sfVisible));
    EXPECT_GT(down->thumbSize, 0);
    delete loaded;

    // A default lift grows without buttons to follow.
    TZone holder(0, 0, 100, 100);
    TLift* bare = new TLift();
    bare->options = uint16_t(bare->options | gfGrowRight);
    holder.Add(bare);
    holder.Grow(5, 5);
    Set(bare, 0, 999, 0, 9);
    EXPECT_EQ(bare->thumbSize, LiftThumbMin);
    std::remove(path.c_str());
}

// An arrow button the program destroys leaves the lift no pointer to it: the lift goes on without it.
TEST_F(LiftTest, AnArrowButtonDestroyedLeavesNoPointerToIt) {
    for (int16_t horizontal : {1, 0}) {
        TLift* lift = AddLift(horizontal);
        delete lift->nextButton;
        EXPECT_EQ(static_cast<TLiftButton*>(lift->nextButton), nullptr) << horizontal;
        Set(lift, 0, 100, 0, 10);
        delete lift->prevButton;
        EXPECT_EQ(static_cast<TLiftButton*>(lift->prevButton), nullptr) << horizontal;
        Set(lift, 0, 100, 20, 30);
        Settle();
        EXPECT_EQ(Window(lift), (std::pair<int, int>{20, 30})) << horizontal;
        delete lift;
    }
}

}  // namespace
