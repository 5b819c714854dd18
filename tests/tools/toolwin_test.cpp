// Tool windows on the cascade and the phase windows, on the headless display.
#include <cstring>
#include <vector>

#include "core/atom.h"
#include "core/stream.h"
#include "frames/menu.h"
#include "gadgets/gauge.h"
#include "gadgets/statictext.h"
#include "support/gadgets.h"
#include "tools/toolwin.h"
#include "tools/tools.h"

using namespace kavro;

namespace {

// Checks where tool windows open and how the nested phase windows come, progress and go. Each
// placed window takes the next cascade place and moves it on by (30, 20); its destruction moves it
// back by the same step. PhaseBegin goes one level deeper, PhaseProgress moves the innermost gauge
// and PhaseEnd leaves the level, so begins and ends must pair up. The cascade position,
// PhaseDepth, PhaseStack and PhasesEnabled are globals that outlast a test, which is why the
// fixture resets them.
class ToolWindowTest : public WindowScreen {
protected:
    void SetUp() override {
        StartGadgets();
        WindowScreen::SetUp();
        RegisterModuleClasses(rmTools);  // a second time keeps the first prototypes
        ToolWindowNextX = ToolWindowNextY = CascadeStart;
        PhaseDepth = 0;
        // InitTools leaves phases disabled, and disabled phases open no windows, so the tests
        // switch them on here.
        PhasesEnabled = 1;
        for (TPhaseWindow*& slot : PhaseStack) slot = nullptr;
    }
    void TearDown() override {
        WindowScreen::TearDown();
        PhasesEnabled = 0;
        PhaseDepth = 0;
    }
    TToolWindow* Open() {
        TToolWindow* w = new TToolWindow(100, 60, "Tool");
        desktop->Add(w);
        return w;
    }
    // Counts what is queued at this moment. Tests set pendingCount to 0 just before the step they
    // measure, so that earlier refreshes are not counted.
    int PendingMouseRefreshes() const {
        int n = 0;
        for (int16_t i = 0; i < shell->pendingCount; ++i) n += shell->pending[i].command == cmMouseRefresh;
        return n;
    }
};

TEST_F(ToolWindowTest, ThreeInARowCascadeAndTheLastPlaceIsHandedOutAgain) {
    TToolWindow* a = Open();
    TToolWindow* b = Open();
    TToolWindow* c = Open();
    EXPECT_EQ(a->bounds.a, TPoint(10, 10));
    EXPECT_EQ(b->bounds.a, TPoint(40, 30));
    EXPECT_EQ(c->bounds.a, TPoint(70, 50));
    EXPECT_EQ(RectWidth(c->bounds), 100);
    EXPECT_EQ(RectHeight(c->bounds), 60);
    // Takes the cascade back from (100, 70) to (70, 50), which the next window then receives.
    delete c;
    EXPECT_EQ(Open()->bounds.a, TPoint(70, 50));
}

TEST_F(ToolWindowTest, MixedOrderGivesEveryPlaceBackAndTheCascadeEndsWhereItStarted) {
    TToolWindow* w[4];
    for (TToolWindow*& one : w) one = Open();
    delete w[1];
    delete w[3];
    // The cascade is a running position, not a list of free places. Four windows moved it to (130,
    // 90) and two deletions bring it to (70, 50), although w[2] still stands there.
    EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(70, 50));
    delete w[0];
    delete w[2];
    EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(10, 10));
}

TEST_F(ToolWindowTest, WindowsThatTookNoPlaceGiveNoneBack) {
    Open();
    // One window is open, so this is (40, 30). The stored original takes that place and moves the
    // cascade to (70, 50), where it must stay.
    const TPoint next(ToolWindowNextX, ToolWindowNextY);
    // A default one, the register's kind of prototype, and one read back from a stream.
    delete new TToolWindow();
    delete new TPhaseWindow();
    TToolWindow original(120, 80, "Stored");
    ScratchFolder folder("toolwin");
    {
        // The block closes the output stream before the file is opened for reading.
        TStream out(folder.File("w.obj").c_str(), smWrite);
        original.Store(out);
    }
    ErrorCode = 0;
    TAtom* loaded = nullptr;
    {
        TStream in(folder.File("w.obj").c_str(), smRead);
        loaded = LoadObject(in);
    }
    ASSERT_EQ(ErrorCode, 0);
    TToolWindow* window = dynamic_cast<TToolWindow*>(loaded);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RectWidth(window->bounds), 120);
    // The loaded window has its stored size but took no place, so deleting it must not move the
    // cascade back while the original is alive.
    delete loaded;
    EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(next.x + 30, next.y + 20));  // the original's place
}

// The cascade starts again at the top left when the next place would not lie wholly on the screen: before,
// the 22nd of the gallery's 170-by-70 windows opened at (640, 430), outside the screen, and after about
// 1,200 windows the coordinates passed 32767. With a menu bar the cascade starts below it, and no window
// covers it: before, the first one opened on top of it at (10, 10).
TEST_F(ToolWindowTest, TheCascadeStaysOnTheScreenClearOfTheMenuBarAndStartsAgainAtTheTopLeft) {
    struct Case {
        const char* name;
        bool menuBar;
        int16_t width, height;
        TPoint first;  // the first window's place
        int wrapsAt;   // the index of the first window that starts the cascade again
    };
    // 100 by 60: x 10 + 30 k stays within 640 while k <= 17. 170 by 70: k <= 15. 200 by 90: k <= 14.
    const Case cases[] = {
        {"no menu bar, 100 by 60", false, 100, 60, TPoint(10, 10), 18},
        {"no menu bar, the gallery's 170 by 70", false, 170, 70, TPoint(10, 10), 16},
        {"a menu bar, the gallery's 170 by 70", true, 170, 70, TPoint(10, -1), -1},
        {"a menu bar, a phase window's 200 by 90", true, 200, 90, TPoint(10, -1), -1},
    };
    for (const Case& c : cases) {
        ToolWindowNextX = ToolWindowNextY = CascadeStart;
        TMenu* menu = nullptr;
        TRect bar;
        if (c.menuBar) {
            menu = new TMenu("Menu", ofMenuBar);
            menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
            menu->Arrange();
            desktop->Add(menu);
            bar = menu->bounds;
            ASSERT_EQ(MenuBar, menu) << c.name;
        }
        const TPoint first = c.menuBar ? TPoint(10, int16_t(bar.b.y + 1 + CascadeMenuGap)) : c.first;
        std::vector<TToolWindow*> windows;
        int wrapped = -1;
        for (int i = 0; i < 1300; ++i) {
            // Off the desktop: the cascade is the constructor's, and 1,300 windows on it would be slow.
            TToolWindow* w = new TToolWindow(c.width, c.height, "Tool");
            windows.push_back(w);
            const TRect& b = w->bounds;
            if (i == 0) {
                EXPECT_EQ(b.a, first) << c.name;
            } else if (b.a == first && wrapped < 0) {
                wrapped = i;
            }
            const bool onScreen = b.a.x >= 0 && b.a.y >= 0 && b.b.x <= GrMaxX() && b.b.y <= GrMaxY();
            EXPECT_TRUE(onScreen) << c.name << ": window " << i + 1 << " at " << b.a.x << "," << b.a.y;
            if (c.menuBar) {
                EXPECT_TRUE(IsEmpty(Intersection(b, bar))) << c.name << ": window " << i + 1;
            }
            if (!onScreen) break;
        }
        if (c.wrapsAt >= 0) {
            EXPECT_EQ(wrapped, c.wrapsAt) << c.name;
        }
        EXPECT_GT(wrapped, 0) << c.name;
        // Each window after the first stands one step from the one before, or at the start again.
        for (size_t i = 1; i < windows.size(); ++i) {
            const TPoint a = windows[i - 1]->bounds.a, b = windows[i]->bounds.a;
            EXPECT_TRUE(b == first || b == TPoint(int16_t(a.x + 30), int16_t(a.y + 20))) << c.name << ": " << i;
        }
        // Destroyed newest first, they hand their places back one by one, across the new starts too: a new
        // window takes the place of the one destroyed last, and the cascade ends where it began.
        while (windows.size() > 1) {
            const TPoint place = windows.back()->bounds.a;
            delete windows.back();
            windows.pop_back();
            if (windows.size() % 97 == 0) {
                TToolWindow* again = new TToolWindow(c.width, c.height, "Again");
                EXPECT_EQ(again->bounds.a, place) << c.name << ": " << windows.size();
                delete again;
            }
        }
        delete windows.back();
        EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(CascadeStart, CascadeStart)) << c.name;
        delete menu;
        Settle();
    }
}

// Places given back out of order after the cascade started again never run the cascade off the screen:
// every later window still opens on it.
TEST_F(ToolWindowTest, PlacesGivenBackOutOfOrderKeepTheCascadeOnTheScreen) {
    std::vector<TToolWindow*> windows;
    for (int i = 0; i < 60; ++i) windows.push_back(Open());
    // Oldest first: each window but the newest gives back one step.
    for (TToolWindow* w : windows) delete w;
    windows.clear();
    EXPECT_GE(ToolWindowNextX, 0);
    EXPECT_GE(ToolWindowNextY, 0);
    for (int i = 0; i < 60; ++i) {
        TToolWindow* w = Open();
        windows.push_back(w);
        EXPECT_TRUE(w->bounds.a.x >= 0 && w->bounds.a.y >= 0 && w->bounds.b.x <= GrMaxX() && w->bounds.b.y <= GrMaxY())
            << "window " << i + 1 << " at " << w->bounds.a.x << "," << w->bounds.a.y;
    }
    for (TToolWindow* w : windows) delete w;
}

TEST_F(ToolWindowTest, PhaseWindowHasItsTitleLabelAndGaugeInPlace) {
    PhaseBegin("Counting");
    ASSERT_EQ(PhaseDepth, 1);
    TPhaseWindow* w = PhaseStack[0];
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parent, desktop);
    // Rectangles include their last pixel: 10 to 209 is 200 wide and 10 to 99 is 90 high. The
    // label and the gauge, 10 to 189, are 180 wide.
    EXPECT_EQ(w->bounds, TRect(10, 10, 209, 99));
    ASSERT_NE(w->TitleBar(), nullptr);
    TStaticText* label = FirstChildOf<TStaticText>(w);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->text, "Counting");
    EXPECT_EQ(label->bounds, TRect(10, 31, 189, 45));
    ASSERT_NE(w->gauge, nullptr);
    EXPECT_EQ(w->gauge->bounds, TRect(10, 60, 189, 79));
    PhaseProgress(50);
    EXPECT_EQ(w->gauge->percent, 50);
    // A percentage above 100 is dropped, not clamped: the gauge stays at 50.
    PhaseProgress(140);  // ignored
    EXPECT_EQ(w->gauge->percent, 50);
    shell->pendingCount = 0;
    PhaseEnd();
    EXPECT_EQ(PhaseDepth, 0);
    EXPECT_EQ(PhaseStack[0], nullptr);
    EXPECT_EQ(FirstChildOf<TPhaseWindow>(desktop), nullptr);
    EXPECT_EQ(PendingMouseRefreshes(), 1);
}

TEST_F(ToolWindowTest, ThreeNestedPhasesCascadeMoveOnlyTheInnerGaugeAndRefreshTheMouseAtTheEnd) {
    PhaseBegin("Outer");
    PhaseProgress(10);
    PhaseBegin("Middle");
    PhaseProgress(20);
    PhaseBegin("Inner");
    ASSERT_EQ(PhaseDepth, 3);
    for (int i = 0; i < 3; ++i) ASSERT_NE(PhaseStack[i], nullptr);
    EXPECT_EQ(PhaseStack[1]->bounds.a, TPoint(PhaseStack[0]->bounds.a.x + 30, PhaseStack[0]->bounds.a.y + 20));
    EXPECT_EQ(PhaseStack[2]->bounds.a, TPoint(PhaseStack[1]->bounds.a.x + 30, PhaseStack[1]->bounds.a.y + 20));
    PhaseProgress(75);
    EXPECT_EQ(PhaseStack[0]->gauge->percent, 10);
    EXPECT_EQ(PhaseStack[1]->gauge->percent, 20);
    EXPECT_EQ(PhaseStack[2]->gauge->percent, 75);
    // The innermost shows on top, and its gauge reads what it was given.
    const TPoint g = ScreenOf(PhaseStack[2]->gauge);
    // At 75 percent about 135 of the gauge's 180 pixels are filled, so a point 20 pixels in must
    // be dark.
    EXPECT_EQ(Pixel(g.x + 20, g.y + 10), LibraryRGB(lcDarkGrey));
    shell->pendingCount = 0;
    PhaseEnd();
    PhaseEnd();
    // Two of three levels have ended; the refresh is queued only when the outermost one ends.
    EXPECT_EQ(PendingMouseRefreshes(), 0);
    EXPECT_NE(PhaseStack[0], nullptr);
    PhaseEnd();
    EXPECT_EQ(PendingMouseRefreshes(), 1);
    EXPECT_EQ(FirstChildOf<TPhaseWindow>(desktop), nullptr);
    EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(10, 10));
    PhaseEnd();  // one too many: nothing
    EXPECT_EQ(PhaseDepth, 0);
}

// The work that runs phases does not let the loop turn: each phase call shows the picture itself.
TEST_F(ToolWindowTest, EachPhaseStepIsShownWhileTheLoopStandsStill) {
    // Finishes all pending drawing first. From here on Settle is not called, so whatever changes
    // was shown by the phase calls themselves.
    Settle();
    auto shown = [](TPoint p) {
        const std::vector<uint32_t>& picture = HeadlessShownRGB();
        // The picture is stored row by row. A point outside it yields 0xFF000000, which no 24-bit
        // colour equals, so a missing picture fails the equality checks.
        const size_t at = size_t(p.y) * size_t(GrSizeX()) + size_t(p.x);
        return at < picture.size() ? picture[at] & 0xFFFFFFu : 0xFF000000u;
    };
    PhaseBegin("Working");
    TPhaseWindow* w = PhaseStack[0];
    ASSERT_NE(w, nullptr);
    const TPoint g = ScreenOf(w->gauge);
    // Inside the gauge, clear of its figure: near its left end and near its right end.
    const TPoint left(g.x + 10, g.y + 3), right(g.x + 150, g.y + 3);
    // The two points lie 10 and 150 pixels into a gauge 180 wide. Half full reaches about 90,
    // between them; only the full gauge covers the right one.
    EXPECT_EQ(shown(left), RgbMidGrey);
    EXPECT_EQ(shown(right), RgbMidGrey);
    PhaseProgress(50);
    EXPECT_EQ(shown(left), RgbDarkGrey);
    EXPECT_EQ(shown(right), RgbMidGrey);
    PhaseProgress(100);
    EXPECT_EQ(shown(right), RgbDarkGrey);
    PhaseEnd();
    EXPECT_NE(shown(right), RgbDarkGrey);
    // Also catches the out-of-picture value, which would pass the inequality above.
    EXPECT_EQ(shown(right), Pixel(right.x, right.y));
}

TEST_F(ToolWindowTest, BeforeThePhasesAreEnabledTheyOnlyCount) {
    PhasesEnabled = 0;
    PhaseBegin("Early");
    EXPECT_EQ(PhaseDepth, 1);
    EXPECT_EQ(PhaseStack[0], nullptr);
    // Enabling phases in the middle of one does not open its window afterwards; the level keeps
    // its empty slot until it ends.
    PhasesEnabled = 1;
    // Begun without a window: progress and end find none and do nothing else.
    PhaseProgress(30);
    PhaseEnd();
    EXPECT_EQ(PhaseDepth, 0);
    EXPECT_EQ(FirstChildOf<TPhaseWindow>(desktop), nullptr);
}

TEST_F(ToolWindowTest, APhaseWindowDestroyedAnotherWayLeavesNoDanglingSlot) {
    PhaseBegin("Outer");
    PhaseBegin("Inner");
    // The window clears its own slot when destroyed, but the depth stays 2, so the inner phase
    // still needs its PhaseEnd.
    delete PhaseStack[1];
    EXPECT_EQ(PhaseStack[1], nullptr);
    PhaseProgress(40);  // the innermost has no window now
    PhaseEnd();
    PhaseProgress(60);
    EXPECT_EQ(PhaseStack[0]->gauge->percent, 60);
    PhaseEnd();
    EXPECT_EQ(PhaseDepth, 0);
}

TEST_F(ToolWindowTest, PhasesDeeperThanTwentyAreCountedWithoutWindows) {
    for (int i = 0; i < 22; ++i) PhaseBegin("Deep");
    EXPECT_EQ(PhaseDepth, 22);
    int windows = 0;
    for (TAtom* a = desktop->firstChild; a; a = a->next) windows += dynamic_cast<TPhaseWindow*>(a) != nullptr;
    EXPECT_EQ(windows, 20);
    PhaseProgress(50);  // level 22 has no window
    // The first two ends, for levels 22 and 21, find no window; the other twenty each destroy one
    // and give its place back.
    for (int i = 0; i < 22; ++i) PhaseEnd();
    EXPECT_EQ(FirstChildOf<TPhaseWindow>(desktop), nullptr);
    EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(10, 10));
}

TEST_F(ToolWindowTest, ModuleStartClearsThePhaseStackAndRegistersTheToolClasses) {
    PhaseBegin("Left over");
    TPhaseWindow* left = PhaseStack[0];
    InitTools();
    EXPECT_EQ(PhaseDepth, 0);
    EXPECT_EQ(PhasesEnabled, 0);
    EXPECT_EQ(PhaseStack[0], nullptr);
    for (const char* name : {"TPerfViewer", "TToolWindow", "TPhaseWindow", "TCommandViewer", "TCommandEdit", "TCommandWindow",
                             "TColorView", "TColorHSView", "TColorEdit"}) {
        TAtom* prototype = RegisteredPrototype(uint16_t(KnownClassId(name)));
        ASSERT_NE(prototype, nullptr) << name;
        EXPECT_STREQ(prototype->className, name);
    }
    delete left;
}

}  // namespace
