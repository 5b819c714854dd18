// Windows and the desktop on the headless display: raising on a click, regions under windows above,
// hand-over of the selection, the damage list and its repaint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stream.h"
#include "core/trace.h"
#include "graphics/colors.h"
#include "kit/headless.h"
#include "mechanism/screenzone.h"
#include "support/files.h"
#include "support/library.h"
#include "support/loop.h"
#include "support/streams.h"
#include "windows/desktop.h"
#include "windows/window.h"

using namespace kavro;

namespace {

// A region is a list of rectangles, and a point is in it when one of them holds it. Both corners
// count as inside, so a rectangle from 10 to 19 holds 10 and 19. A region with no rectangles gives
// false.
bool InRegion(TScreenZone* region, int x, int y) {
    for (TScreenZone* n = First(region); n != nullptr; n = Next(n))
        if (x >= n->rect.a.x && x <= n->rect.b.x && y >= n->rect.a.y && y <= n->rect.b.y) return true;
    return false;
}

// A window painted in a colour of its own, noting what reaches its own handling.
class Painted : public TWindow {
public:
    int16_t paint;
    int presses = 0;  // left presses that reached the window's own handling
    // What CanClose answers. Setting it to 0 makes the window refuse a close command.
    int16_t closable = 1;
    Painted(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour) : TWindow(x, y, w, h), paint(colour) {}
    // The clip comes in the window's own coordinates with both corners included. Filling just the
    // clip means that a pixel the desktop failed to ask for keeps its old colour and shows up in
    // the pixel checks.
    void Draw(const TRect& clip) override {
        SetColour(paint);
        FilledBox(clip.a.x, clip.a.y, clip.b.x, clip.b.y);
    }
    // Counted before the base class sees the event, so the count tells that the press arrived
    // here, whatever TWindow then does with it.
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evLeftDown) ++presses;
        return TWindow::HandleEvent(event);
    }
    int16_t CanClose() override { return closable; }
};

// A gadget that notes the press and what its window looked like when it came.
class Probe : public TZone {
public:
    int presses = 0;
    bool windowOnTopAtPress = false;
    // Returned for a press on the gadget: 0 lets the press go on, 1 takes it.
    int16_t consume = 0;
    Probe(int16_t x, int16_t y, int16_t w, int16_t h) : TZone(x, y, w, h) {}
    // The base class goes first, and what it takes is not counted. The sfMouseIn test keeps out
    // presses elsewhere in the window, so a test must have moved the pointer onto the gadget
    // beforehand. The parent is cast unchecked: a Probe has to be added directly to a TWindow.
    int16_t HandleEvent(TEvent& event) override {
        if (TZone::HandleEvent(event)) return 1;
        if (event.type == evLeftDown && GetState(sfMouseIn)) {
            ++presses;
            // Order and selection are noted at the moment of the press, because a check after the
            // turn could not tell whether the window was raised before or after its gadget was
            // asked. The last sibling is the top of the pile.
            TWindow* window = static_cast<TWindow*>(parent);
            windowOnTopAtPress = Desktop->firstChild != nullptr && ::LastSibling(Desktop->firstChild) == window &&
                                 window->GetState(sfSelected);
            return consume;
        }
        return 0;
    }
};

// A desktop that counts its Draw calls and the pixels they cover.
class CountingDesktop : public TDesktop {
public:
    // The clips in the order they were drawn. Tests clear the list first, as the desktop's first
    // paint in Use is noted here too.
    std::vector<TRect> clips;
    void Draw(const TRect& clip) override {
        clips.push_back(clip);
        TDesktop::Draw(clip);
    }
};

// SetUp makes the shell without a desktop, so that each test can hand a desktop of its own kind to
// Use. The shell owns that desktop from then on, unless the test deletes it itself.
class DesktopTest : public ::testing::Test {
protected:
    TShell* shell = nullptr;
    TDesktop* desktop = nullptr;
    void SetUp() override {
        StartLibrary();
        ResetInput();
        shell = new TShell();
        shell->SetScreenSaverDelay(30000);
        shell->modalZone = shell;
    }
    // The idle turn paints the new desktop, so later damage comes from the test alone. The pending
    // queue is emptied last, after the add and the idle turn, so that tests can count queued
    // events from zero.
    void Use(TDesktop* d) {
        desktop = d;
        shell->Add(desktop);
        Idle();
        shell->pendingCount = 0;
    }
    void TearDown() override {
        delete shell;
        // Deleting the shell must take its desktop along and clear the global pointer, or the next
        // test would start with a dangling one.
        EXPECT_EQ(Desktop, nullptr);
    }
    // An event of type evNothing sent through the shell is the idle turn, in which the damage is
    // painted. Unlike Settle, it does not work through queued input first.
    void Idle() {
        TEvent e;
        e.type = evNothing;
        shell->Dispatch(e);
    }
    // Turns of the modal loop until the queue and the input are used up and one idle turn has passed.
    void Settle() { Pump(shell); }
};

// The windows cover (50, 50)-(249, 199) and (150, 100)-(349, 249), so (200, 150) lies in both and
// its colour tells which is on top. The gadget is on the screen at (60, 60)-(89, 79).
TEST_F(DesktopTest, ClickRaisesAnUnselectedWindowAndReachesItsGadgetFirst) {
    Use(new TDesktop());
    Painted* lower = new Painted(50, 50, 200, 150, 3);
    Probe* gadget = new Probe(10, 10, 30, 20);
    lower->Add(gadget);
    desktop->Add(lower);
    Painted* upper = new Painted(150, 100, 200, 150, 4);
    desktop->Add(upper);
    Settle();
    ASSERT_TRUE(upper->GetState(sfSelected));
    ASSERT_FALSE(lower->GetState(sfSelected));
    EXPECT_EQ(HeadlessPixelRGB(200, 150), LibraryRGB(lcWhite));  // the overlap shows the upper window

    HeadlessPushMove(65, 65);  // on the gadget, in the lower window only
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    Settle();
    EXPECT_EQ(gadget->presses, 1);
    EXPECT_TRUE(gadget->windowOnTopAtPress);
    EXPECT_EQ(LastSibling(desktop->firstChild), lower);
    EXPECT_TRUE(lower->GetState(sfSelected));
    EXPECT_FALSE(upper->GetState(sfSelected));
    EXPECT_EQ(lower->presses, 0) << "a raising press does not reach the window's own handling";
    EXPECT_EQ(HeadlessPixelRGB(200, 150), LibraryRGB(lcLightGrey));  // repainted on top
}

// Run once with a gadget that lets the press go on and once with one that takes it; the outcome
// must be the same.
TEST_F(DesktopTest, PressInTheSelectedWindowKeepsTheOrderAndStopsThere) {
    struct Case {
        int16_t gadgetConsumes;
    };
    for (Case c : {Case{0}, Case{1}}) {
        Use(new TDesktop());
        Painted* lower = new Painted(300, 300, 100, 100, 3);
        desktop->Add(lower);
        Painted* window = new Painted(50, 50, 200, 150, 4);
        Probe* gadget = new Probe(10, 10, 30, 20);
        gadget->consume = c.gadgetConsumes;
        window->Add(gadget);
        desktop->Add(window);
        Settle();
        // The pointer has to be over the gadget before the press, since Probe looks at sfMouseIn.
        HeadlessPushMove(65, 65);
        Settle();
        // Dispatched by hand and not pushed as input, so that the event can be looked at after the
        // shell has handled it.
        TEvent press;
        press.type = evLeftDown;
        press.where = TPoint(65, 65);
        shell->Dispatch(press);
        EXPECT_EQ(press.type, 0u);
        // Whether or not the gadget took it, the press ends as the window's, without its own handling.
        EXPECT_EQ(press.object, static_cast<void*>(window)) << "gadget consumes " << c.gadgetConsumes;
        EXPECT_EQ(gadget->presses, 1);
        EXPECT_EQ(window->presses, 0);
        EXPECT_EQ(LastSibling(desktop->firstChild), window);
        // Adding a window queues a mouse refresh, so an empty queue shows that the window was not
        // taken out and put back on top.
        EXPECT_EQ(shell->pendingCount, 0) << "nothing was re-added";
        // The shell lives on through the loop, so the desktop has to go before the next case calls
        // Use. TearDown does not touch this pointer.
        delete desktop;
    }
}

TEST_F(DesktopTest, LowerWindowRegionsExcludeTheUpperWindowLessItsRing) {
    Use(new TDesktop());
    TWindow* lower = new TWindow(10, 10, 100, 80);
    desktop->Add(lower);
    TWindow* upper = new TWindow(60, 40, 100, 80);
    desktop->Add(upper);
    // The upper window's bounds less the two-pixel ring, in the lower window's coordinates.
    const TRect covered(60 + 2 - 10, 40 + 2 - 10, 159 - 2 - 10, 119 - 2 - 10);
    // The covered rectangle is (52, 32)-(147, 107) and reaches past the lower window, whose last
    // pixel is (99, 79). So 52..99 by 32..79 must be missing from both regions. Nothing is painted
    // here: adding the window is enough to update them.
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            bool under = x >= covered.a.x && x <= covered.b.x && y >= covered.a.y && y <= covered.b.y;
            ASSERT_EQ(InRegion(lower->ownRegion, x, y), !under) << x << "," << y;
            ASSERT_EQ(InRegion(lower->childRegion, x, y), !under) << x << "," << y;
        }
    }
    // The upper window keeps its whole rectangle; the desktop loses both inner rectangles only.
    EXPECT_EQ(RegionCount(upper->ownRegion), 1);
    // Corner pairs: (10, 10) is on the lower window's ring and stays the desktop's, (12, 12) is
    // its first inner pixel. Likewise (159, 119) is the upper window's last ring pixel and (157,
    // 117) its last inner one.
    EXPECT_TRUE(InRegion(desktop->ownRegion, 10, 10));
    EXPECT_FALSE(InRegion(desktop->ownRegion, 12, 12));
    EXPECT_TRUE(InRegion(desktop->ownRegion, 159, 119));
    EXPECT_FALSE(InRegion(desktop->ownRegion, 157, 117));
}

TEST_F(DesktopTest, DestroyingTheTopWindowSelectsAndRepaintsTheOneBelow) {
    Use(new TDesktop());
    Painted* lower = new Painted(10, 10, 100, 80, 3);
    desktop->Add(lower);
    Painted* upper = new Painted(60, 40, 100, 80, 4);
    desktop->Add(upper);
    Settle();
    EXPECT_EQ(HeadlessPixelRGB(80, 60), LibraryRGB(lcWhite));
    // Selection and regions must be right as soon as the delete returns; the picture follows on
    // the idle turn. Pixel (80, 60) was in both windows, (150, 110) in the upper one alone.
    delete upper;
    EXPECT_TRUE(lower->GetState(sfSelected));
    EXPECT_EQ(desktop->firstChild, lower);
    EXPECT_EQ(RegionCount(lower->ownRegion), 1);
    Idle();
    EXPECT_EQ(HeadlessPixelRGB(80, 60), LibraryRGB(lcLightGrey));    // the lower window shows where they overlapped
    EXPECT_EQ(HeadlessPixelRGB(150, 110), LibraryRGB(lcBlack));  // the desktop where only the upper one was
}

TEST_F(DesktopTest, CloseWindowAsksTheWindowAndIsAlwaysConsumed) {
    Use(new TDesktop());
    Painted* keep = new Painted(10, 10, 100, 80, 3);
    keep->closable = 0;
    desktop->Add(keep);
    Painted* go = new Painted(200, 10, 100, 80, 4);
    desktop->Add(go);
    TEvent close;
    close.type = evCommand;
    close.command = cmCloseWindow;
    close.object = keep;
    // The command counts as handled even though the window refuses; the window staying in the list
    // is what shows the refusal.
    EXPECT_EQ(desktop->HandleEvent(close), 1);
    EXPECT_EQ(desktop->firstChild, keep);
    close.object = go;
    EXPECT_EQ(desktop->HandleEvent(close), 1);
    // The second window was added after this one, so having no next sibling means it is gone.
    EXPECT_EQ(keep->next, nullptr);
    // The same window closed a second time (two clicks on its close box): nothing is destroyed twice.
    EXPECT_EQ(desktop->HandleEvent(close), 1);
    EXPECT_EQ(desktop->firstChild, keep);
}

// Whatever keeps a pointer to a window hears of its close while it still stands (cmWindowClosed, dispatched
// from the shell), and a link to it reads null once it is gone.
class Listener : public TZone {
public:
    std::vector<void*> closed;
    bool standing = false;  // the window was still on the desktop when it was heard of
    Listener() : TZone(0, 0, 1, 1) {}
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evCommand && event.command == cmWindowClosed) {
            closed.push_back(event.object);
            standing = static_cast<TAtom*>(event.object)->parent == Desktop;
        }
        return TZone::HandleEvent(event);
    }
};

TEST_F(DesktopTest, AClosedWindowIsHeardOfBeforeItGoes) {
    Use(new TDesktop());
    Listener* listener = new Listener();
    desktop->Add(listener);
    Painted* keep = new Painted(10, 10, 100, 80, 3);
    keep->closable = 0;
    desktop->Add(keep);
    Painted* go = new Painted(200, 10, 100, 80, 4);
    desktop->Add(go);
    TLink<Painted> kept;
    kept = go;
    TEvent close;
    close.type = evCommand;
    close.command = cmCloseWindow;
    for (Painted* window : {keep, go, go}) {  // the last one is gone already
        close.object = window;
        desktop->HandleEvent(close);
    }
    EXPECT_EQ(listener->closed, (std::vector<void*>{go}));
    EXPECT_TRUE(listener->standing);
    EXPECT_EQ(static_cast<Painted*>(kept), nullptr);
}

// The desktop destroys its windows and ExecView its dialog: a zone not made with new is refused by both,
// with a trace line, and left as it was.
TEST_F(DesktopTest, AZoneNotMadeWithNewIsRefusedByTheDesktopAndExecView) {
    Use(new TDesktop());
    Painted onStack(10, 10, 100, 80, 3);
    desktop->Add(&onStack);
    EXPECT_EQ(onStack.parent, nullptr);
    EXPECT_EQ(desktop->firstChild, nullptr);
    HeadlessPushKey(kbEsc);
    EXPECT_EQ(ExecOnDesktop(shell, &onStack, nullptr), 0);
    EXPECT_EQ(onStack.parent, nullptr);
    const std::string trace = ReadFile(ProgramScratch().File("trace.txt"));
    EXPECT_NE(trace.find("TDesktop::Add refused: the TWindow was not made with new"), std::string::npos) << trace;
    EXPECT_NE(trace.find("ExecView refused: the TWindow was not made with new"), std::string::npos) << trace;
}

// A modal window the program destroys during its run ends the run, with cmCancel and a trace line; its
// record is not read and it is not destroyed a second time.
class GoesOnAKey : public Painted {
public:
    uint16_t data = 7;
    GoesOnAKey() : Painted(50, 50, 100, 80, 4) {}
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evKeyDown && event.key == 'x') {
            delete this;
            return 1;
        }
        if (event.type == evKeyDown && event.key == kbEnter) {
            data = 9;
            endState = cmOK;
        }
        return Painted::HandleEvent(event);
    }
    void SetData(const void* record) override { data = *static_cast<const uint16_t*>(record); }
    void GetData(void* record) override { *static_cast<uint16_t*>(record) = data; }
    int32_t DataSize() override { return 2; }
};

TEST_F(DesktopTest, AModalZoneDestroyedDuringItsRunEndsIt) {
    Use(new TDesktop());
    uint16_t record = 3;
    HeadlessPushKey('x');
    HeadlessPushKey(kbEnter);
    EXPECT_EQ(ExecOnDesktop(shell, new GoesOnAKey(), &record), cmCancel);
    EXPECT_EQ(record, 3);
    EXPECT_EQ(desktop->firstChild, nullptr);
    EXPECT_EQ(static_cast<TObject*>(shell->modalZone), shell);  // the outer run's zone is back
    const std::string trace = ReadFile(ProgramScratch().File("trace.txt"));
    EXPECT_NE(trace.find("TShell::Exec: the TWindow it ran was destroyed during its run; the run ends with cmCancel"),
              std::string::npos)
        << trace;
    // The run goes on as before: the next one is served and filled.
    HeadlessPushKey(kbEnter);
    EXPECT_EQ(ExecOnDesktop(shell, new GoesOnAKey(), &record), cmOK);
    EXPECT_EQ(record, 9);
}

TEST_F(DesktopTest, OverlappingDamageIsPaintedOnceAsDisjointRectangles) {
    CountingDesktop* counting = new CountingDesktop();
    Use(counting);
    // Drops the clips of the first paint.
    counting->clips.clear();
    desktop->Invalidate(TRect(10, 10, 59, 59));
    desktop->Invalidate(TRect(30, 30, 89, 89));
    EXPECT_TRUE(counting->clips.empty()) << "nothing is drawn before the idle turn";
    Idle();
    // The union of the two damaged squares is not a rectangle, so it takes at least two disjoint
    // pieces to cover it.
    ASSERT_GE(counting->clips.size(), 2u);
    int32_t area = 0;
    for (size_t i = 0; i < counting->clips.size(); ++i) {
        const TRect& r = counting->clips[i];
        area += RectWidth(r) * RectHeight(r);
        for (size_t j = i + 1; j < counting->clips.size(); ++j)
            EXPECT_TRUE(IsEmpty(Intersection(r, counting->clips[j]))) << "rectangles " << i << " and " << j;
    }
    // Corners are inclusive: 10..59 is 50 pixels wide, 30..89 is 60, and the shared part 30..59 is
    // 30. That makes 2500 + 3600 - 900 = 5200 pixels, the overlap counted once.
    EXPECT_EQ(area, 50 * 50 + 60 * 60 - 30 * 30);
    // Painting must use up the damage list, so a second idle turn has nothing to draw.
    EXPECT_EQ(desktop->damage->firstChild, nullptr);
    counting->clips.clear();
    Idle();
    EXPECT_TRUE(counting->clips.empty());
}

TEST_F(DesktopTest, FullRepaintOfAnEmptyDesktopIsBlackToTheLastPixel) {
    Use(new TDesktop());
    // The whole screen is painted white behind the desktop's back, with the clip box opened to the
    // last pixel first. Any pixel the repaint misses then stays white and is counted below.
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    GrFilledBox(0, 0, GrMaxX(), GrMaxY(), LibraryColors[lcWhite]);
    TEvent repaint;
    repaint.type = evCommand;
    repaint.command = cmRepaint;
    shell->Dispatch(repaint);  // at once, no idle turn needed
    EXPECT_EQ(repaint.type, 0u);
    std::vector<uint32_t> screen = HeadlessScreenRGB(false);
    ASSERT_EQ(screen.size(), size_t(GrSizeX()) * size_t(GrSizeY()));
    size_t nonBlack = 0;
    for (uint32_t p : screen) nonBlack += p != 0;
    EXPECT_EQ(nonBlack, 0u);
}

TEST_F(DesktopTest, AddedWindowIsPaintedOnTheNextIdleTurnAndRefreshesTheMouse) {
    Use(new TDesktop());
    // The pointer is in place before the window exists, so it is the queued refresh, and not a
    // move, that must find the window under it.
    MouseWarp(120, 120);
    Painted* window = new Painted(100, 100, 50, 50, 4);
    desktop->Add(window);
    EXPECT_EQ(shell->pendingCount, 1);
    EXPECT_EQ(shell->pending[0].command, cmMouseRefresh);
    // Still the desktop's black: adding a window marks damage but draws nothing yet.
    EXPECT_EQ(HeadlessPixelRGB(120, 120), LibraryRGB(lcBlack));
    Settle();
    EXPECT_EQ(HeadlessPixelRGB(120, 120), LibraryRGB(lcWhite));
    EXPECT_EQ(MouseOverZone, window);
    EXPECT_TRUE(window->GetState(sfSelected));
}

// How often each screen pixel was drawn; every zone below adds its Draw pieces to it.
std::vector<int>& DrawCounts() {
    // One vector shared by all instantiations of CountedDraws, indexed by y * width + x. It starts
    // empty, so it must be given the screen's size before anything is drawn.
    static std::vector<int> counts;
    return counts;
}

template <class Base>
class CountedDraws : public Base {
public:
    using Base::Base;
    // The clip is relative to the zone, and adding its origin gives screen coordinates. Pixels off
    // the screen are skipped, as they would index outside the counts.
    void Draw(const TRect& clip) override {
        std::vector<int>& counts = DrawCounts();
        const TRect screen = clip + this->origin;
        for (int y = screen.a.y; y <= screen.b.y; ++y)
            for (int x = screen.a.x; x <= screen.b.x; ++x)
                if (x >= 0 && y >= 0 && x < GrSizeX() && y < GrSizeY()) ++counts[size_t(y) * GrSizeX() + x];
        Base::Draw(clip);
    }
};

TEST_F(DesktopTest, OneDamageDrawsEveryPixelOnceExceptUnderTheWindowRings) {
    struct Case {
        const char* name;
        std::vector<TRect> damage;
    };
    const Case cases[] = {
        {"whole screen", {ScreenRect}},
        {"two overlapping rectangles across both windows", {TRect(20, 20, 260, 200), TRect(150, 100, 420, 330)}},
        {"the same rectangle twice", {TRect(100, 100, 300, 250), TRect(100, 100, 300, 250)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed before Use, whose idle turn already draws and counts. The second assign below
        // then drops the counts of that first paint.
        DrawCounts().assign(size_t(GrSizeX()) * GrSizeY(), 0);
        Use(new CountedDraws<TDesktop>());
        auto* lower = new CountedDraws<TWindow>(40, 40, 300, 200);
        lower->Add(new CountedDraws<TZone>(20, 20, 100, 50));
        desktop->Add(lower);
        auto* upper = new CountedDraws<TWindow>(200, 120, 300, 200);
        upper->Add(new CountedDraws<TZone>(10, 10, 60, 30));
        desktop->Add(upper);
        Idle();

        DrawCounts().assign(size_t(GrSizeX()) * GrSizeY(), 0);
        // All the damage is marked before the one idle turn, so overlapping or repeated rectangles
        // have to be merged and not painted one after the other.
        for (const TRect& r : c.damage) desktop->Invalidate(r);
        Idle();
        int wrong = 0;
        for (int y = 0; y < GrSizeY(); ++y) {
            for (int x = 0; x < GrSizeX(); ++x) {
                bool damaged = false;
                for (const TRect& r : c.damage) damaged |= x >= r.a.x && x <= r.b.x && y >= r.a.y && y <= r.b.y;
                // The two-pixel ring of a window shows what lies below it, and the window then paints it again.
                bool ring = false;
                for (TWindow* w : {static_cast<TWindow*>(lower), static_cast<TWindow*>(upper)}) {
                    // GetBounds gives the rectangle less the ring, bounds the whole one. For the
                    // lower window that is (42, 42)-(337, 237) within (40, 40)-(339, 239), and the
                    // pixels between them are the ring.
                    TRect inner;
                    w->GetBounds(inner);
                    const TRect& b = w->bounds;
                    const bool inBounds = x >= b.a.x && x <= b.b.x && y >= b.a.y && y <= b.b.y;
                    const bool inInner = x >= inner.a.x && x <= inner.b.x && y >= inner.a.y && y <= inner.b.y;
                    ring |= inBounds && !inInner;
                }
                const int n = DrawCounts()[size_t(y) * GrSizeX() + x];
                // Undamaged pixels must not be drawn at all, ring pixels at least once, all others
                // exactly once.
                const bool ok = !damaged ? n == 0 : ring ? n >= 1 : n == 1;
                // Every wrong pixel is counted, but the first five alone are reported, to keep a
                // failure readable.
                if (!ok && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " drawn " << n << " times";
            }
        }
        EXPECT_EQ(wrong, 0);
        delete desktop;
    }
}

TEST_F(DesktopTest, CursorFollowsTheZoneUnderTheMouse) {
    Use(new TDesktop());
    TWindow* window = new TWindow(100, 100, 200, 150);
    TZone* text = new TZone(20, 20, 80, 20);  // screen (120, 120)-(199, 139)
    text->cursorShape = csBeam;
    window->Add(text);
    desktop->Add(window);
    Settle();
    struct Step {
        int16_t x, y;
        TZone* under;
        uint8_t shape;
    };
    // The points sit on both sides of the edges: (199, 139) is the text zone's last pixel and
    // (200, 139) the window's again; (299, 249) is the window's last pixel and (300, 250) the
    // desktop's. Shape 6 is the text zone's beam, 0 the arrow.
    const Step steps[] = {
        {150, 130, text, 6}, {199, 139, text, 6},   {200, 139, window, 0}, {130, 125, text, 6},
        {50, 50, desktop, 0}, {120, 120, text, 6}, {299, 249, window, 0},  {300, 250, desktop, 0},
    };
    for (const Step& s : steps) {
        HeadlessPushMove(s.x, s.y);
        Settle();
        EXPECT_EQ(MouseOverZone, s.under) << s.x << "," << s.y;
        EXPECT_EQ(CurrentCursorShape, s.shape) << s.x << "," << s.y;
        EXPECT_EQ(MouseGetCursor(), Cursors[s.shape]) << s.x << "," << s.y;
    }
    // The zone under the mouse goes: the next move finds the window and shows the arrow again.
    HeadlessPushMove(150, 130);
    Settle();
    ASSERT_EQ(CurrentCursorShape, csBeam);
    // A dying zone must clear MouseOverZone at once, or the next move would work with a pointer to
    // freed memory.
    delete text;
    EXPECT_EQ(MouseOverZone, nullptr);
    HeadlessPushMove(151, 131);
    Settle();
    EXPECT_EQ(MouseOverZone, window);
    EXPECT_EQ(CurrentCursorShape, csArrow);
}

// A window closed by a command (its close box's hot key) while the pointer stands still over it: what is
// now under the pointer has the mouse and its cursor at once, not after the next move.
TEST_F(DesktopTest, ClosingTheWindowUnderAStillPointerFindsWhatIsBelow) {
    struct Case {
        const char* name;
        bool lowerWindow;  // a window with an I-beam zone lies below the pointer
    };
    for (Case c : {Case{"the desktop", false}, Case{"a text zone of the window below", true}}) {
        SCOPED_TRACE(c.name);
        Use(new TDesktop());
        TZone* text = nullptr;
        if (c.lowerWindow) {
            TWindow* lower = new TWindow(50, 50, 200, 150);
            text = new TZone(20, 20, 150, 100);  // screen (70, 70)-(219, 169)
            text->cursorShape = csBeam;
            lower->Add(text);
            desktop->Add(lower);
        }
        TWindow* top = new TWindow(100, 100, 200, 150);
        TZone* corner = new TZone(0, 0, 10, 10);
        corner->cursorShape = csSizeNWSE;
        top->Add(corner);
        desktop->Add(top);
        Settle();
        // The top window's corner zone covers (100, 100)-(109, 109). In the second case the text
        // zone below covers this point as well. The pointer does not move again in this round.
        HeadlessPushMove(105, 105);
        Settle();
        ASSERT_EQ(MouseOverZone, corner);
        ASSERT_EQ(CurrentCursorShape, csSizeNWSE);

        TEvent close;
        close.type = evCommand;
        close.command = cmCloseWindow;
        close.object = top;
        // Queued, so that the window is closed from within the shell's loop, as a command from a
        // key would be.
        shell->PutEvent(close);
        Settle();
        Settle();
        EXPECT_EQ(desktop->firstChild == nullptr, !c.lowerWindow);
        EXPECT_EQ(MouseOverZone, c.lowerWindow ? text : static_cast<TZone*>(desktop));
        EXPECT_EQ(CurrentCursorShape, c.lowerWindow ? csBeam : csArrow);
        EXPECT_EQ(MouseGetCursor(), Cursors[CurrentCursorShape]);
        delete desktop;
    }
}

// A desktop read from an object stream, alone or under a shell, whole or refused as corrupt, belongs to
// the document: the running desktop stays Desktop while it is loaded and after it is destroyed.
TEST_F(DesktopTest, ALoadedDesktopNeverTakesOverTheRunningOne) {
    ScratchFolder folder("loaded-desktop");
    const std::string name = folder.File("tree.bin");
    std::vector<uint8_t> desktopBytes, shellBytes;
    {
        TShell document;
        TDesktop* stored = new TDesktop();  // built by hand, before the running one
        stored->Add(new TWindow(10, 10, 100, 80));
        document.Add(stored);
        StoreInto(name, *stored);
        desktopBytes = ReadBytes(name);
        StoreInto(name, document);
        shellBytes = ReadBytes(name);
    }
    Use(new TDesktop());
    ASSERT_EQ(Desktop, desktop);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
    };
    std::vector<uint8_t> corrupt = desktopBytes;
    corrupt[6] = 0xFF;  // the window's class id: unknown (119)
    corrupt[7] = 0x7F;
    const Case cases[] = {{"a desktop", desktopBytes, true},
                          {"a shell holding a desktop", shellBytes, true},
                          {"a desktop whose window is of an unknown class", corrupt, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFile(name, c.bytes));
        ErrorCode = 0;
        TAtom* loaded = nullptr;
        {
            TStream in(name.c_str(), smRead);
            loaded = LoadObject(in);
        }
        EXPECT_EQ(loaded != nullptr, c.loads) << c.name;
        EXPECT_EQ(ErrorCode, c.loads ? 0 : errUnknownClass) << c.name;
        EXPECT_EQ(Desktop, desktop) << c.name;
        delete loaded;
        ErrorCode = 0;
        EXPECT_EQ(Desktop, desktop) << c.name;
        // The running desktop goes on taking windows and painting them.
        Painted* window = new Painted(50, 50, 100, 80, 4);
        Desktop->Add(window);
        Settle();
        EXPECT_EQ(HeadlessPixelRGB(100, 100), LibraryRGB(4)) << c.name;
        delete window;
    }
}

}  // namespace

namespace {

using Window = LibraryTest;

TEST_F(Window, DefaultsAndStoredForm) {
    TWindow window(5, 6, 70, 80);
    EXPECT_STREQ(window.className, "TWindow");
    EXPECT_EQ(window.minSize, TPoint(50, 70));
    EXPECT_TRUE(window.HasOption(ofSelectable));
    EXPECT_TRUE(window.HasOption(gfGrowRight));
    EXPECT_TRUE(window.HasOption(gfGrowBottom));
    EXPECT_FALSE(window.HasOption(gfGrowLeft));
    EXPECT_EQ(window.CanClose(), 1);
    // The bounds are (5, 6)-(74, 85); two pixels of ring off each side leave (7, 8)-(72, 83).
    TRect inner;
    window.GetBounds(inner);
    EXPECT_EQ(inner, TRect(7, 8, 72, 83));

    window.windowFlags = 0xA5;
    ScratchFolder folder("window");
    const std::string name = folder.File("window.bin");
    {
        TStream out(name.c_str(), smWrite);
        window.Store(out);
    }
    TStream in(name.c_str(), smRead);
    // LoadObject picks the class from the stream and returns a plain TAtom, so the cast below
    // checks that a TWindow was made. Both pointers mean the same object, which the test owns and
    // deletes once.
    TAtom* loaded = LoadObject(in);
    ASSERT_NE(loaded, nullptr);
    TWindow* copy = dynamic_cast<TWindow*>(loaded);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->windowFlags, 0xA5);
    EXPECT_EQ(copy->bounds, window.bounds);
    delete loaded;
}

}  // namespace
