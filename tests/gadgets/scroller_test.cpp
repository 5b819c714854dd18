// Scrollers and text scrollers on the headless display: the world and steps handed to the lifts, scrolling
// by moving the pixels that stay and repainting the uncovered strip (and only when the pixels on the screen
// are the scroller's own), the text scroller's cells, colours, blanking and line cache, SetSize and ShowCell.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gadgets/lift.h"
#include "gadgets/scroller.h"
#include "graphics/fonts.h"
#include "support/gadgets.h"

using namespace kavro;

namespace {

// A scroller whose world is a pattern of bands (the plain scroller's own picture does not move with
// the world), and that notes the pieces it is asked to draw.
class TRecordingScroller : public TScroller {
public:
    using TScroller::TScroller;
    std::vector<TRect> drawn;
    void Draw(const TRect& clip) override {
        drawn.push_back(clip);
        for (int x = clip.a.x; x <= clip.b.x; ++x) {
            SetColour(int16_t((x + scrollX) / 7 % 5));
            VLine(int16_t(x), clip.a.y, clip.b.y);
        }
        SetColour(lcWhite);
        for (int y = clip.a.y; y <= clip.b.y; ++y)
            if ((y + scrollY) % 9 == 0) HLine(clip.a.x, int16_t(y), clip.b.x);
    }
};

// A text scroller over lines of its own, "line N: ..." of different lengths with colours, that notes the
// pieces it draws and how often each line was asked for.
class TTestText : public TTextScroller {
public:
    std::vector<TRect> drawn;
    std::vector<int> asked;  // per line
    int16_t lines = 0;
    bool coloured = true;

    TTestText(const TRect& rect, TLift* h, TLift* v, int16_t lines_) : TTextScroller(rect, h, v), lines(lines_) {
        asked.assign(size_t(lines_ > 0 ? lines_ : 0), 0);
        stepX = cellWidth;
        stepY = cellHeight;
        SetSize(60, lines_, 1);
    }
    const char* GetLine(int16_t n) override {
        if (n < 0 || n >= lines) return nullptr;
        ++asked[size_t(n)];
        std::snprintf(text, sizeof text, "line %d:%.*s", int(n), int(n * 7 % 45), Filler);
        return text;
    }
    // Colours cycle through the five library colours, with an unknown byte (7) every fourth character
    // that keeps the one before.
    const uint8_t* GetColors(int16_t n) override {
        if (!coloured || n < 0 || n >= lines) return nullptr;
        for (int i = 0; i < 64; ++i) colours[i] = uint8_t(i % 4 == 3 ? 7 : (i / 3 + 2 * n) % 5);
        return colours;
    }
    void Draw(const TRect& clip) override {
        drawn.push_back(clip);
        TTextScroller::Draw(clip);
    }
    int AskedTotal() const {
        int n = 0;
        for (int a : asked) n += a;
        return n;
    }

private:
    static constexpr const char* Filler = " Lifts and scrollers, the thumb and the arrow buttons";
    char text[80];
    uint8_t colours[64];
};

// The smallest rectangle holding them all.
TRect Union(const std::vector<TRect>& rects) {
    TRect u(INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN);
    for (const TRect& r : rects) {
        if (r.a.x < u.a.x) u.a.x = r.a.x;
        if (r.a.y < u.a.y) u.a.y = r.a.y;
        if (r.b.x > u.b.x) u.b.x = r.b.x;
        if (r.b.y > u.b.y) u.b.y = r.b.y;
    }
    return u;
}

std::string Describe(const TRect& r) {
    std::ostringstream s;
    s << "(" << r.a.x << ", " << r.a.y << ")-(" << r.b.x << ", " << r.b.y << ")";
    return s.str();
}

// The window lies at (100, 80), 300 by 200; the lifts take its bottom and right strips, the scroller the
// rest: (0, 0)-(285, 185) of the window, 286 by 186 pixels.
class ScrollerTest : public GadgetTest {
protected:
    TLift* across = nullptr;
    TLift* down = nullptr;

    void AddLifts() {
        across = new TLift(window->client, 1);
        window->Add(across);
        down = new TLift(window->client, 0);
        window->Add(down);
    }
    TTestText* AddText(int16_t lines = 200) {
        AddLifts();
        TTestText* text = new TTestText(window->client, across, down, lines);
        window->Add(text);
        window->InvalidateAll();
        Settle();
        text->drawn.clear();
        return text;
    }
    // The screen now, then after the whole screen is painted afresh: a scroll must leave exactly what a
    // full repaint of the new place shows. Returns "" or where they first differ.
    std::string DifferenceFromFreshRepaint() {
        const std::vector<uint32_t> shown = HeadlessScreenRGB(false);
        desktop->InvalidateAll();
        Settle();
        const std::vector<uint32_t> fresh = HeadlessScreenRGB(false);
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != fresh[i]) {
                std::ostringstream s;
                s << "pixel (" << i % size_t(GrSizeX()) << ", " << i / size_t(GrSizeX()) << ") is " << std::hex
                  << shown[i] << " after the scroll and " << fresh[i] << " after a full repaint";
                return s.str();
            }
        return "";
    }
};

// ---------------------------------------------------------------------------------------------------------
// The plain scroller and its lifts

TEST_F(ScrollerTest, ScrollerHandsItsWorldSizeAndStepsToItsLifts) {
    AddLifts();
    TScroller* scroller = new TScroller(window->client, 1000, 500, across, down);
    window->Add(scroller);
    EXPECT_EQ(scroller->bounds, TRect(0, 0, 285, 185));
    EXPECT_EQ(scroller->options & gfGrowAll, gfGrowRight | gfGrowBottom);
    EXPECT_EQ(across->target, scroller);
    EXPECT_EQ(down->target, scroller);
    EXPECT_EQ(across->rangeMin, 0);
    EXPECT_EQ(across->rangeMax, 999);
    EXPECT_EQ(std::make_pair(across->first, across->last), std::make_pair(int16_t(0), int16_t(285)));
    EXPECT_EQ(down->rangeMax, 499);
    EXPECT_EQ(std::make_pair(down->first, down->last), std::make_pair(int16_t(0), int16_t(185)));
    EXPECT_EQ(across->step, 5);
    EXPECT_EQ(down->step, 5);
    // A world smaller than the view: the lift hides its buttons.
    scroller->worldWidth = 100;
    scroller->Resized();
    EXPECT_EQ(across->thumbSize, -1);
    // The default scroller: a 100-by-100 world without lifts.
    TScroller plain;
    EXPECT_EQ(plain.worldWidth, 100);
    EXPECT_EQ(plain.worldHeight, 100);
    EXPECT_EQ(plain.hLift, nullptr);
    EXPECT_EQ(plain.vLift, nullptr);
    EXPECT_EQ(plain.options & gfGrowAll, gfGrowRight | gfGrowBottom);
}

// Draws texts in the fixed font, light grey on black, as the plain scroller should.
class TTextProbe : public TZone {
public:
    using TZone::TZone;
    std::vector<std::string> lines;
    void Draw(const TRect&) override {
        SetColour(lcBlack);
        FilledBox(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
        SetColour(lcLightGrey);
        for (size_t i = 0; i < lines.size(); ++i) DrawText(10, int16_t(10 + 20 * i), lines[i].c_str(), FixedFont);
    }
};

TEST_F(ScrollerTest, PlainScrollerShowsItsWorldSizeAndPosition) {
    TScroller* scroller = new TScroller(10, 10, 250, 80, 100, 100, nullptr, nullptr);
    window->Add(scroller);
    window->InvalidateAll();
    Settle();
    const std::vector<uint32_t> shown = HeadlessScreenRGB(false);
    delete scroller;
    TTextProbe* probe = new TTextProbe(10, 10, 250, 80);
    probe->lines = {"Wide Size.. : (100-100)", "Real Size.. : (250- 80)", "Pos........ : (  0-  0)"};
    window->Add(probe);
    window->InvalidateAll();
    Settle();
    const std::vector<uint32_t> expected = HeadlessScreenRGB(false);
    int lit = 0;
    for (int y = 90; y < 170; ++y)
        for (int x = 110; x < 360; ++x) {
            const size_t i = size_t(y) * size_t(GrSizeX()) + size_t(x);
            ASSERT_EQ(shown[i], expected[i]) << x << "," << y;
            lit += shown[i] == LibraryRGB(lcLightGrey);
        }
    EXPECT_GT(lit, 100);
}

TEST_F(ScrollerTest, HorizontalMoveCopiesWhatStaysAndRepaintsOnlyTheUncoveredStrip) {
    AddLifts();
    TRecordingScroller* scroller = new TRecordingScroller(0, 0, 200, 150, 1000, 1000, across, down);
    window->Add(scroller);
    window->InvalidateAll();
    Settle();
    struct Case {
        const char* name;
        int16_t to;      // the horizontal lift's new window start
        TRect repainted;  // what the scroller draws afterwards
    };
    const Case cases[] = {
        {"10 to the right", 10, TRect(190, 0, 199, 149)},
        {"10 back to the left", 0, TRect(0, 0, 9, 149)},
        {"199 to the right", 199, TRect(1, 0, 199, 149)},
        {"200 further", 399, TRect(0, 0, 199, 149)},
        {"back by 300", 99, TRect(0, 0, 199, 149)},
    };
    for (const Case& c : cases) {
        scroller->drawn.clear();
        across->SetWindow(c.to, int16_t(c.to + 199), 1);
        Pump();
        EXPECT_EQ(scroller->scrollX, c.to) << c.name;
        EXPECT_EQ(Describe(Union(scroller->drawn)), Describe(c.repainted)) << c.name;
        EXPECT_EQ(DifferenceFromFreshRepaint(), "") << c.name;
    }
    // The same downwards.
    scroller->drawn.clear();
    down->SetWindow(7, 156, 1);
    Pump();
    EXPECT_EQ(scroller->scrollY, 7);
    EXPECT_EQ(Describe(Union(scroller->drawn)), Describe(TRect(0, 143, 199, 149)));
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
}

TEST_F(ScrollerTest, NotificationsForAnotherScrollerAreLeftAlone) {
    AddLifts();
    TScroller* scroller = new TScroller(0, 0, 200, 150, 1000, 1000, across, down);
    TScroller other(0, 0, 200, 150, 1000, 1000, nullptr, nullptr);
    window->Add(scroller);
    across->first = 50;
    down->first = 30;
    struct Case {
        int32_t command;
        int16_t* position;
        int16_t expected;
    };
    for (const Case& c : {Case{cmLiftMovedH, &scroller->scrollX, 50}, Case{cmLiftMovedV, &scroller->scrollY, 30}}) {
        TEvent event;
        event.type = evCommand;
        event.command = c.command;
        event.object = &other;
        EXPECT_EQ(scroller->HandleEvent(event), 0);
        EXPECT_EQ(*c.position, 0);
        event.object = scroller;
        EXPECT_EQ(scroller->HandleEvent(event), 1);
        EXPECT_EQ(*c.position, c.expected);
    }
}

// The lifts and the scroller link each other without owning: whichever is destroyed first is forgotten by
// the other, so a resize after a lift went, or a lift's move after the scroller went, reaches nothing freed.
TEST_F(ScrollerTest, ALiftOrAScrollerDestroyedIsForgottenByTheOther) {
    TTestText* text = AddText(200);
    ASSERT_EQ(text->vLift, down);
    delete down;
    down = nullptr;
    EXPECT_EQ(text->vLift, nullptr);
    EXPECT_EQ(text->hLift, across);
    window->Grow(40, 30);
    Settle();
    // The horizontal lift still follows the view.
    EXPECT_EQ(across->last - across->first + 1, RectWidth(text->bounds));

    delete text;
    EXPECT_EQ(across->target, nullptr);
    across->PageNext();
    Settle();
    EXPECT_GT(across->first, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Scrolling a text: what stays is moved, and the result is what a full repaint shows

TEST_F(ScrollerTest, StepPageDragAndColumnStepShowWhatAFullRepaintShows) {
    TTestText* text = AddText();
    const int16_t ch = text->cellHeight;
    const TPoint nextArrow = ScreenOf(down->nextButton) + TPoint(6, 6);
    const TPoint rightArrow = ScreenOf(across->nextButton) + TPoint(6, 6);
    struct Case {
        const char* name;
        std::function<void()> act;
        bool strip;  // only a strip is repainted
    };
    const Case cases[] = {
        {"one line down by the arrow",
         [&] {
             HeadlessAdvanceClock(DoubleClickLimit + 1);
             HeadlessPushClick(nextArrow.x, nextArrow.y);
         },
         true},
        {"a page down by Shift+PgDn",
         [&] {
             HeadlessSetShift(kbLeftShift);
             HeadlessPushKey(KitKeyFromKey(kbPgDn));
         },
         true},
        {"a page up by Shift+PgUp",
         [&] {
             HeadlessSetShift(kbLeftShift);
             HeadlessPushKey(KitKeyFromKey(kbPgUp));
         },
         true},
        {"the thumb dragged 40 pixels down",
         [&] {
             const TPoint o = ScreenOf(down);
             const TPoint p(int16_t(o.x + 7), int16_t(o.y + down->thumbPos + 10));
             HeadlessAdvanceClock(DoubleClickLimit + 1);
             QueueDrag(p, TPoint(p.x, int16_t(p.y + 40)));
         },
         false},
        // Four strips, so that one of them starts at a character whose colour byte keeps the one before.
        {"four columns right by the arrow, one at a time",
         [&] {
             for (int i = 0; i < 4; ++i) {
                 HeadlessAdvanceClock(DoubleClickLimit + 1);
                 HeadlessPushClick(rightArrow.x, rightArrow.y);
                 Settle();
             }
         },
         true},
        {"one column back by shifted Left",
         [&] {
             HeadlessSetShift(kbLeftShift);
             HeadlessPushKey(KitKeyFromKey(kbLeft));
         },
         true},
        {"a notch of the wheel down over the text",
         [&] {
             HeadlessPushMove(150, 150);
             HeadlessPushWheel(1);
         },
         true},
        {"a notch of the wheel up over the text", [&] { HeadlessPushWheel(-1); }, true},
    };
    for (const Case& c : cases) {
        const int16_t x0 = text->scrollX, y0 = text->scrollY;
        text->drawn.clear();
        c.act();
        Settle();
        HeadlessSetShift(0);
        EXPECT_TRUE(text->scrollX != x0 || text->scrollY != y0) << c.name;
        if (c.strip) {
            const TRect u = Union(text->drawn);
            const int16_t moved = int16_t(text->scrollY != y0 ? abs(text->scrollY - y0) : abs(text->scrollX - x0));
            const int16_t extent = text->scrollY != y0 ? int16_t(u.b.y - u.a.y + 1) : int16_t(u.b.x - u.a.x + 1);
            EXPECT_LE(extent, moved) << c.name << ": repainted " << Describe(u);
        }
        EXPECT_EQ(DifferenceFromFreshRepaint(), "") << c.name;
    }
    (void)ch;
}

// The wheel goes to the zone under the pointer and up through its parents: over the text, over a zone of
// its own that takes no wheel, over its lifts and their arrows. Three lines (or columns) a notch.
TEST_F(ScrollerTest, TheWheelScrollsTheTextThreeCellsANotchFromTheTextItsChildrenAndItsLifts) {
    TTestText* text = AddText();
    TZone* inner = new TZone(20, 20, 40, 30);
    text->Add(inner);
    Settle();
    const int16_t ch = text->cellHeight, cw = text->cellWidth;
    const TPoint overText = ScreenOf(text) + TPoint(150, 100);
    const TPoint overInner = ScreenOf(inner) + TPoint(5, 5);
    const TPoint overTrack = ScreenOf(down) + TPoint(7, 60);
    const TPoint overArrow = ScreenOf(down->nextButton) + TPoint(6, 6);
    const TPoint overAcross = ScreenOf(across) + TPoint(60, 7);
    struct Case {
        const char* where;
        TPoint at;
        int steps;
        bool horizontal;
        int dx, dy;  // in cells
    };
    const Case cases[] = {
        {"the text, one notch down", overText, 1, false, 0, 3},
        {"the text, two notches down", overText, 2, false, 0, 6},
        {"the text, one notch up", overText, -1, false, 0, -3},
        {"a zone inside the text that passes it on", overInner, 1, false, 0, 3},
        {"the vertical lift's track", overTrack, 1, false, 0, 3},
        {"the vertical lift's arrow, which passes it on", overArrow, -2, false, 0, -6},
        {"the text, across", overText, 2, true, 6, 0},
        {"the vertical lift, across: not its axis", overTrack, 1, true, 0, 0},
        {"the horizontal lift, the wheel down goes right", overAcross, 1, false, 3, 0},
        {"the horizontal lift, across back", overAcross, -3, true, -9, 0},
        {"the text, far up: held at the first line", overText, -500, false, 0, -6},
    };
    for (const Case& c : cases) {
        const int16_t x0 = text->scrollX, y0 = text->scrollY;
        Wheel(c.at.x, c.at.y, c.steps, c.horizontal);
        EXPECT_EQ(text->scrollX - x0, c.dx * cw) << c.where;
        EXPECT_EQ(text->scrollY - y0, c.dy * ch) << c.where;
        EXPECT_EQ(DifferenceFromFreshRepaint(), "") << c.where;
    }
    EXPECT_EQ(text->scrollY, 0);
}

// A plain scroller moves one step of its lift a notch; where nothing can move (a lift that shows everything,
// a zone with no lift of that axis) the wheel is not taken and goes on.
TEST_F(ScrollerTest, APlainScrollerMovesAStepANotchAndWhatCannotMovePassesTheWheelOn) {
    AddLifts();
    TRecordingScroller* scroller = new TRecordingScroller(window->client, 1000, 100, across, down);
    window->Add(scroller);
    window->InvalidateAll();
    Settle();
    const TPoint at = ScreenOf(scroller) + TPoint(100, 100);
    Wheel(at.x, at.y, 2, true);
    EXPECT_EQ(scroller->scrollX, 2 * scroller->stepX);
    Wheel(at.x, at.y, 1, false);
    EXPECT_EQ(scroller->scrollY, 0);
    // Offered the way the shell hands it to the modal zone: the one the world fits is not taken.
    TEvent event;
    event.type = evWheel;
    event.where = at;
    event.longArg = 1;
    event.byteArg = whVertical;
    desktop->Dispatch(event);
    EXPECT_EQ(event.type, evWheel);
    event.byteArg = whHorizontal;
    desktop->Dispatch(event);
    EXPECT_EQ(event.type, 0u);
    EXPECT_EQ(event.object, scroller);
    Settle();
    EXPECT_EQ(scroller->scrollX, 3 * scroller->stepX);
}

TEST_F(ScrollerTest, ScrollingUnderAnotherWindowRepaintsWholeAndLeavesThatWindowAlone) {
    TTestText* text = AddText();
    // A window over the right half of the text.
    TWindow* cover = new TWindow(250, 150, 200, 150);
    desktop->Add(cover);
    Settle();
    for (int i = 0; i < 3; ++i) {
        text->drawn.clear();
        down->StepNext();
        Pump();
        EXPECT_EQ(text->scrollY, (i + 1) * text->cellHeight);
        EXPECT_EQ(DifferenceFromFreshRepaint(), "") << "step " << i;
    }
    // A column, a page, and a jump such as a thumb's drag gives.
    across->StepNext();
    Pump();
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
    down->PageNext();
    Pump();
    EXPECT_EQ(text->scrollY, 3 * text->cellHeight + RectHeight(text->bounds));
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
    down->SetWindow(700, int16_t(700 + RectHeight(text->bounds) - 1), 1);
    Pump();
    EXPECT_EQ(text->scrollY, 700);
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
    // Raised above the cover, the text is moved again, strip by strip.
    window->BringToFront();
    Settle();
    text->drawn.clear();
    down->StepNext();
    Pump();
    const TRect u = Union(text->drawn);
    EXPECT_EQ(u.b.y - u.a.y + 1, text->cellHeight) << Describe(u);
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
}

TEST_F(ScrollerTest, DamageNotYetRepaintedIsNeverMovedAndTheClipIsPutBack) {
    TTestText* text = AddText();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // A copy leaves the clip box as it found it.
    GrSetClipBox(10, 20, 30, 40);
    down->StepNext();
    Turn();  // the notification alone, before the idle turn
    ASSERT_EQ(Union(text->drawn).b.y - Union(text->drawn).a.y + 1, text->cellHeight);
    GrGetClipBox(&x1, &y1, &x2, &y2);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({10, 20, 30, 40}));
    GrResetClipBox();
    Settle();
    text->drawn.clear();
    // Something was drawn over the text and its repaint is still pending.
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    GrFilledBox(150, 100, 200, 130, LibraryColors[lcWhite]);
    desktop->Invalidate(TRect(150, 100, 200, 130));
    GrSetClipBox(10, 20, 30, 40);
    down->StepNext();
    Turn();
    GrGetClipBox(&x1, &y1, &x2, &y2);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({10, 20, 30, 40}));
    EXPECT_EQ(text->scrollY, 2 * text->cellHeight);
    GrResetClipBox();
    Settle();
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
}

// Random steps, pages, drags and shifted keys, with the pointer (and so the cursor) now over the lifts, now
// over the text, and now and then something drawn elsewhere first: after each, the picture the kit shows
// (moved along with each copy, not composed again) is the screen composed afresh, and now and then the
// screen is what a full repaint gives.
TEST_F(ScrollerTest, RandomScrollsShowWhatIsComposedAndRepaintedAfresh) {
    TTestText* text = AddText(400);
    std::mt19937 rng(1313);
    auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TPoint arrows[] = {ScreenOf(down->nextButton) + TPoint(6, 6), ScreenOf(down->prevButton) + TPoint(6, 6),
                             ScreenOf(across->nextButton) + TPoint(6, 6), ScreenOf(across->prevButton) + TPoint(6, 6)};
    const int keys[] = {kbPgDn, kbPgUp, kbLeft, kbRight, kbUp, kbDown, kbHome, kbEnd};
    const TPoint t = ScreenOf(text);
    int moved = 0;
    for (int step = 0; step < 240; ++step) {
        const int16_t x0 = text->scrollX, y0 = text->scrollY;
        if (r(0, 5) == 0) {  // drawn elsewhere and shown first, or drawn and not yet shown
            GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
            const int16_t x = int16_t(r(0, 60)), y = int16_t(r(0, 400));
            const TRect b(x, y, int16_t(x + r(0, 30)), int16_t(y + r(0, 70)));
            GrFilledBox(b.a.x, b.a.y, b.b.x, b.b.y, LibraryColors[r(0, 4)]);
            desktop->Invalidate(b);
            if (r(0, 1)) GrPresent();
        }
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        switch (r(0, 2)) {
            case 0: HeadlessPushClick(arrows[r(0, 3)].x, arrows[r(0, 3)].y); break;
            case 1: {
                HeadlessPushMove(t.x + r(0, RectWidth(text->bounds) - 1), t.y + r(0, RectHeight(text->bounds) - 1));
                HeadlessSetShift(kbLeftShift);
                HeadlessPushKey(KitKeyFromKey(keys[r(0, 7)]));
                break;
            }
            default: {
                const TPoint o = ScreenOf(down);
                const TPoint p(int16_t(o.x + 7), int16_t(o.y + down->thumbPos + 3));
                QueueDrag(p, TPoint(p.x, int16_t(p.y + r(-30, 30))));
                break;
            }
        }
        Settle();
        HeadlessSetShift(0);
        GrPresent();
        moved += text->scrollX != x0 || text->scrollY != y0;
        ASSERT_EQ(HeadlessShownRGB(), HeadlessScreenRGB(true)) << "step " << step;
        if (step % 40 == 39) {
            ASSERT_EQ(DifferenceFromFreshRepaint(), "") << "step " << step;
        }
    }
    EXPECT_GT(moved, 120);
}

TEST_F(ScrollerTest, PartlyOffTheScreenTheViewIsRepaintedWhole) {
    TTestText* text = AddText();
    window->bounds += TPoint(400, 0);  // from x = 500: most of it off the right edge
    window->Grow(0, 0);
    RebuildRegionsAround(window);
    desktop->InvalidateAll();
    Settle();
    ASSERT_FALSE(text->ShowsWhole());
    text->drawn.clear();
    down->StepNext();
    Pump();
    EXPECT_EQ(Union(text->drawn).b.y - Union(text->drawn).a.y + 1, RectHeight(text->bounds));
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
}

// ---------------------------------------------------------------------------------------------------------
// The text scroller

TEST_F(ScrollerTest, FullTextScrollerHasEightyColumnsOfFiftyDefaultLines) {
    AddLifts();
    TTextScroller* text = new TTextScroller(window->client, across, down);
    window->Add(text);
    ASSERT_NE(FixedFont, nullptr);
    EXPECT_EQ(text->cellWidth, FixedFont->TextWidth("W"));
    EXPECT_EQ(text->cellHeight, FixedFont->TextHeight("W"));
    EXPECT_EQ(text->columnCount, 80);
    EXPECT_EQ(text->lineCount, 50);
    EXPECT_EQ(text->worldWidth, 80 * text->cellWidth);
    EXPECT_EQ(text->worldHeight, 50 * text->cellHeight);
    EXPECT_STREQ(text->GetLine(0), "Default text. Line n\xF8" "1");
    EXPECT_STREQ(text->GetLine(49), "Default text. Line n\xF8" "50");
    EXPECT_EQ(text->GetLine(50), nullptr);
    EXPECT_EQ(text->GetLine(-1), nullptr);
    EXPECT_EQ(text->GetColors(0), nullptr);
    EXPECT_EQ(down->rangeMax, 50 * text->cellHeight - 1);
    // The cache holds the lines on show and one more: 186 pixels of 14 are lines 0 to 13, then 14.
    EXPECT_EQ(text->cacheFirst, 0);
    EXPECT_EQ(text->cacheLast, (186 - 1) / text->cellHeight + 1);
    EXPECT_EQ(text->cacheCount, text->cacheLast + 1);
    EXPECT_STREQ(text->lineCache[3], "Default text. Line n\xF8" "4");
    EXPECT_EQ(text->colorCache[3], nullptr);
    TTextScroller plain;
    EXPECT_EQ(plain.cacheCount, 0);
    EXPECT_EQ(plain.lineCache, nullptr);
    EXPECT_EQ(plain.cellHeight, text->cellHeight);
}

TEST_F(ScrollerTest, CellsAreDrawnInTheirColoursAndRowsBlankedRightOfTheirText) {
    class TColours : public TTextScroller {
    public:
        TColours(const TRect& r) : TTextScroller(r, nullptr, nullptr) { SetSize(20, 4, 1); }
        const char* GetLine(int16_t n) override {
            static const char* const texts[] = {"WWW", "WWWW", "WW", nullptr};
            return n >= 0 && n < 4 ? texts[n] : nullptr;
        }
        const uint8_t* GetColors(int16_t n) override {
            static const uint8_t row0[] = {4, 7, 1};
            static const uint8_t row2[] = {9, 0};
            return n == 0 ? row0 : n == 2 ? row2 : nullptr;
        }
    };
    // Over a white patch, so that every pixel the view leaves undrawn would show.
    TColours* text = new TColours(TRect(10, 10, 209, 79));
    window->Add(text);
    window->InvalidateAll();
    Settle();
    GrResetClipBox();
    GrFilledBox(110, 90, 309, 159, LibraryColors[lcWhite]);
    text->InvalidateAll();
    Settle();
    const TPoint o = ScreenOf(text);
    const int cw = text->cellWidth, ch = text->cellHeight;
    // The colours found in a cell: each glyph is one colour on black.
    auto inks = [&](int column, int row) {
        std::vector<int> seen(5, 0);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                for (int i = 0; i < 5; ++i) seen[size_t(i)] += Pixel(o.x + column * cw + x, o.y + row * ch + y) == LibraryRGB(i);
        return seen;
    };
    auto only = [&](int column, int row, int colour) {
        const std::vector<int> seen = inks(column, row);
        int others = 0;
        for (int i = 1; i < 5; ++i)
            if (i != colour) others += seen[size_t(i)];
        return seen[size_t(colour)] > 5 && others == 0 && seen[0] + seen[size_t(colour)] == cw * ch;
    };
    EXPECT_TRUE(only(0, 0, 4));  // white
    EXPECT_TRUE(only(1, 0, 4));  // 7 names no colour: the one before stays
    EXPECT_TRUE(only(2, 0, 1));  // dark grey
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(only(k, 1, 3)) << k;  // no colour bytes: light grey
    // A first byte that names no colour leaves the line's light grey.
    EXPECT_TRUE(only(0, 2, 3));
    EXPECT_EQ(inks(1, 2)[0], cw * ch);  // 0: black on black
    // Right of each text, and the row without text, black to the edge.
    for (int row = 0; row < 4; ++row) {
        const int from = row == 0 ? 3 : row == 1 ? 4 : row == 2 ? 2 : 0;
        for (int y = row * ch; y < (row + 1) * ch && y < 70; ++y)
            for (int x = from * cw; x < 200; ++x)
                ASSERT_EQ(Pixel(o.x + x, o.y + y), LibraryRGB(lcBlack)) << x << "," << y;
    }
    for (int y = 4 * ch; y < 70; ++y) EXPECT_EQ(Pixel(o.x + 100, o.y + y), LibraryRGB(lcBlack)) << y;
}

TEST_F(ScrollerTest, CacheFollowsJumpsFarUpAndDownAndLinesAreAskedOncePerRefill) {
    TTestText* text = AddText(2000);
    const int ch = text->cellHeight, h = RectHeight(text->bounds);
    auto expectCache = [&](const char* where) {
        EXPECT_EQ(text->cacheFirst, text->scrollY / ch) << where;
        EXPECT_EQ(text->cacheLast, (h + text->scrollY - 1) / ch + 1) << where;
        EXPECT_EQ(text->cacheCount, text->cacheLast - text->cacheFirst + 1) << where;
        for (int i = 0; i < text->cacheCount; ++i) {
            const int n = text->cacheFirst + i;
            char expected[80];
            std::snprintf(expected, sizeof expected, "line %d:", n);
            if (n >= 2000) {
                // The line after the last has no text, nor colours.
                EXPECT_EQ(text->lineCache[i], nullptr) << where << " " << n;
                EXPECT_EQ(text->colorCache[i], nullptr) << where << " " << n;
                continue;
            }
            ASSERT_NE(text->lineCache[i], nullptr) << where << " " << n;
            EXPECT_EQ(std::strncmp(text->lineCache[i], expected, std::strlen(expected)), 0) << where << " " << n;
            ASSERT_NE(text->colorCache[i], nullptr);
            EXPECT_EQ(text->colorCache[i][0], 2 * n % 5) << where << " " << n;
        }
    };
    expectCache("at the start");
    // Far down: the last page.
    down->SetWindow(int16_t(down->rangeMax - h + 1), down->rangeMax, 1);
    Settle();
    expectCache("at the end");
    EXPECT_EQ(text->scrollY, 2000 * ch - h);
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
    // Far up again, and to the middle.
    down->SetWindow(0, int16_t(h - 1), 1);
    Settle();
    expectCache("back at the start");
    down->SetWindow(int16_t(1000 * ch), int16_t(1000 * ch + h - 1), 1);
    Settle();
    expectCache("in the middle");
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
    // Painting again what the cache holds asks for no line.
    const int before = text->AskedTotal();
    text->InvalidateAll();
    Settle();
    EXPECT_EQ(text->AskedTotal(), before);
    // Lines past the text have none, and the cache holds none for them.
    EXPECT_EQ(text->GetLine(2000), nullptr);
}

// The world counts in pixels while they fit in 16 bits, else in cells: the lifts' range is then in columns
// or lines, and the position follows into the new unit.
TEST_F(ScrollerTest, SetSizeCountsTheWorldInPixelsOrInCellsPastSixteenBitsOfPixels) {
    TTestText* text = AddText(10);
    const int16_t cw = text->cellWidth, ch = text->cellHeight;
    ASSERT_GT(5000 * cw, 32767);
    struct Case {
        int16_t columns, lines;
        int width, height;      // the world expected
        int16_t unitX, unitY;   // and its units
    };
    const Case cases[] = {
        {60, 10, 60 * cw, 10 * ch, 1, 1},
        {60, 2340, 60 * cw, 2340 * ch, 1, 1},  // just fits in pixels
        {60, 3000, 60 * cw, 3000, 1, ch},      // 42,000 pixels of lines: counted in lines
        {5000, 32767, 5000, 32767, cw, ch},    // the largest counts
        {60, -5, 60 * cw, 0, 1, 1},
    };
    for (const Case& c : cases) {
        text->SetSize(c.columns, c.lines, 1);
        EXPECT_EQ(text->worldWidth, c.width) << c.lines;
        EXPECT_EQ(text->worldHeight, c.height) << c.lines;
        EXPECT_EQ(text->unitX, c.unitX) << c.lines;
        EXPECT_EQ(text->unitY, c.unitY) << c.lines;
        EXPECT_EQ(text->lineCount, c.lines);
        EXPECT_EQ(down->rangeMax, c.height - 1) << c.lines;
    }
    // The position goes over into lines and back into pixels.
    text->SetSize(60, 200, 1);
    text->ShowCell(0, 120, 1);
    Settle();
    const int16_t top = text->scrollY;
    ASSERT_GT(top, 0);
    text->SetSize(60, 3000, 1);
    EXPECT_EQ(text->scrollY, top / ch);
    text->SetSize(60, 200, 1);
    EXPECT_EQ(text->scrollY, top / ch * ch);
}

// A text of 32767 lines, with 14-pixel cells 458,738 pixels high, scrolls by lines: the arrows step one
// line, the last lines are reached, and every move shows what a full repaint there shows.
TEST_F(ScrollerTest, EveryLineOfTheLongestTextIsReachedByTheLift) {
    TTestText* text = AddText(INT16_MAX);
    const int16_t ch = text->cellHeight;
    const int shown = RectHeight(text->bounds) / ch;
    ASSERT_EQ(text->unitY, ch);
    EXPECT_EQ(down->rangeMax, INT16_MAX - 1);
    EXPECT_EQ(down->last - down->first + 1, shown);
    EXPECT_EQ(down->step, 1);  // stepY is one cell
    const TPoint nextArrow = ScreenOf(down->nextButton) + TPoint(6, 6);
    const TPoint prevArrow = ScreenOf(down->prevButton) + TPoint(6, 6);
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    HeadlessPushClick(nextArrow.x, nextArrow.y);
    Settle();
    EXPECT_EQ(text->scrollY, 1);
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
    // The thumb dragged to the bottom of its track: the last line, whole, on the last full row.
    const TPoint o = ScreenOf(down);
    const TPoint p(int16_t(o.x + 7), int16_t(o.y + down->thumbPos + 10));
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    QueueDrag(p, TPoint(p.x, int16_t(o.y + RectHeight(down->bounds) - 1)));
    Settle();
    EXPECT_EQ(text->scrollY, INT16_MAX - shown);
    EXPECT_EQ(text->cacheFirst, INT16_MAX - shown);
    EXPECT_GT(text->asked[INT16_MAX - 1], 0);
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
    // One line back up by the arrow: the picture moves down a cell and the top row is drawn anew.
    text->drawn.clear();
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    HeadlessPushClick(prevArrow.x, prevArrow.y);
    Settle();
    EXPECT_EQ(text->scrollY, INT16_MAX - shown - 1);
    ASSERT_FALSE(text->drawn.empty());
    EXPECT_EQ(Union(text->drawn), TRect(0, 0, int16_t(RectWidth(text->bounds) - 1), int16_t(ch - 1)));
    EXPECT_EQ(DifferenceFromFreshRepaint(), "");
    // A line above the view comes to its top, a line below it to its last full row.
    struct Show {
        int16_t line;
        int top;
    };
    for (const Show& c : {Show{20000, 20000}, Show{25000, 25000 - shown + 1}, Show{0, 0}}) {
        text->ShowCell(0, c.line, 1);
        text->InvalidateAll();  // ShowCell leaves the repaint to its caller
        Settle();
        EXPECT_EQ(text->scrollY, c.top) << c.line;
        EXPECT_EQ(down->first, c.top) << c.line;
        EXPECT_EQ(DifferenceFromFreshRepaint(), "") << c.line;
    }
}

TEST_F(ScrollerTest, FixedFontWithoutASizeStillGivesCellsOfOnePixel) {
    TFont* fixed = FixedFont;
    TFont empty("NOFONT");
    FixedFont = &empty;
    TTextScroller* text = new TTextScroller(TRect(10, 10, 109, 59), nullptr, nullptr);
    window->Add(text);
    EXPECT_EQ(text->cellWidth, 1);
    EXPECT_EQ(text->cellHeight, 1);
    EXPECT_EQ(text->worldWidth, 80);
    EXPECT_EQ(text->worldHeight, 50);
    text->ShowCell(70, 40, 1);
    window->InvalidateAll();
    Settle();
    // Nothing to draw with: the view is black.
    EXPECT_EQ(Pixel(ScreenOf(text).x + 5, ScreenOf(text).y + 5), LibraryRGB(lcBlack));
    // Placed by a derived class near the end of the 16-bit lines, the rows on show run past the last line
    // a cache can hold: those are drawn empty, never looked up beyond the cache.
    text->SetSize(80, INT16_MAX, 0);
    text->scrollY = int16_t(INT16_MAX - 20);
    text->InvalidateAll();
    Settle();
    EXPECT_EQ(text->cacheLast, INT16_MAX);
    EXPECT_LT(text->cacheLast - text->cacheFirst + 1, RectHeight(text->bounds) + 1);
    EXPECT_EQ(Pixel(ScreenOf(text).x + 5, ScreenOf(text).y + 45), LibraryRGB(lcBlack));
    delete text;
    FixedFont = fixed;
}

TEST_F(ScrollerTest, ShowCellBringsACellToTheEdgeItWasBeyond) {
    TTestText* text = AddText(200);
    const int cw = text->cellWidth, ch = text->cellHeight;
    const int w = RectWidth(text->bounds), h = RectHeight(text->bounds);
    struct Case {
        const char* name;
        int16_t fromX, fromY;  // the position before
        int16_t column, line;
        int x, y;              // the position after
    };
    const Case cases[] = {
        {"right of the view and below it", 0, 0, 50, 100, (50 + 1) * cw - w, (100 + 1) * ch - h},
        {"left of the view and above it", int16_t(20 * cw), int16_t(60 * ch), 3, 10, 3 * cw, 10 * ch},
        {"fully visible in the middle", int16_t(10 * cw), int16_t(20 * ch), 15, 25, 10 * cw, 20 * ch},
        {"at the first visible column and line, not aligned", 13, 17, 1, 1, cw, ch},
    };
    for (const Case& c : cases) {
        text->scrollX = c.fromX;
        text->scrollY = c.fromY;
        text->ShowCell(c.column, c.line, 1);
        EXPECT_EQ(text->scrollX, c.x) << c.name;
        EXPECT_EQ(text->scrollY, c.y) << c.name;
        // The lifts follow.
        EXPECT_EQ(across->first, c.x) << c.name;
        EXPECT_EQ(down->first, c.y) << c.name;
        Settle();
    }
}

TEST(ScrollerModule, LiftsAndScrollersAreRegisteredAtTheirIds) {
    StartGadgets();
    struct Case {
        uint16_t id, classId;
    };
    for (const Case& c : {Case{0x1A, TLiftButton::ClassId}, Case{0x1B, TLift::ClassId}, Case{0x1C, TScroller::ClassId},
                          Case{0x1D, TTextScroller::ClassId}}) {
        EXPECT_EQ(c.classId, c.id);
        ASSERT_NE(RegisteredPrototype(c.id), nullptr) << c.id;
        TAtom* built = RegisteredPrototype(c.id)->Build();
        EXPECT_EQ(built->classId, c.id);
        EXPECT_STREQ(built->className, KnownClasses[c.id].name);
        delete built;
    }
}

}  // namespace
