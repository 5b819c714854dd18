// Tool windows on the cascade and the phase windows, on the headless display.
#include <cstring>
#include <vector>

#include "core/atom.h"
#include "core/stream.h"
#include "gadgets/gauge.h"
#include "gadgets/statictext.h"
#include "support/gadgets.h"
#include "tools/toolwin.h"
#include "tools/tools.h"

namespace {

class ToolWindowTest : public WindowScreen {
protected:
    void SetUp() override {
        StartGadgets();
        WindowScreen::SetUp();
        RegisterModuleClasses(rmTools);  // a second time keeps the first prototypes
        ToolWindowNextX = ToolWindowNextY = CascadeStart;
        PhaseDepth = 0;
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
    delete c;
    EXPECT_EQ(Open()->bounds.a, TPoint(70, 50));
}

TEST_F(ToolWindowTest, MixedOrderGivesEveryPlaceBackAndTheCascadeEndsWhereItStarted) {
    TToolWindow* w[4];
    for (TToolWindow*& one : w) one = Open();
    delete w[1];
    delete w[3];
    EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(70, 50));
    delete w[0];
    delete w[2];
    EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(10, 10));
}

TEST_F(ToolWindowTest, WindowsThatTookNoPlaceGiveNoneBack) {
    Open();
    const TPoint next(ToolWindowNextX, ToolWindowNextY);
    // A default one, the register's kind of prototype, and one read back from a stream.
    delete new TToolWindow();
    delete new TPhaseWindow();
    TToolWindow original(120, 80, "Stored");
    ScratchFolder folder("toolwin");
    {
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
    delete loaded;
    EXPECT_EQ(TPoint(ToolWindowNextX, ToolWindowNextY), TPoint(next.x + 30, next.y + 20));  // the original's place
}

TEST_F(ToolWindowTest, PhaseWindowHasItsTitleLabelAndGaugeInPlace) {
    PhaseBegin("Counting");
    ASSERT_EQ(PhaseDepth, 1);
    TPhaseWindow* w = PhaseStack[0];
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parent, desktop);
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
    EXPECT_EQ(Pixel(g.x + 20, g.y + 10), LibraryRGB(lcDarkGrey));
    shell->pendingCount = 0;
    PhaseEnd();
    PhaseEnd();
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
    Settle();
    auto shown = [](TPoint p) {
        const std::vector<uint32_t>& picture = HeadlessShownRGB();
        const size_t at = size_t(p.y) * size_t(GrSizeX()) + size_t(p.x);
        return at < picture.size() ? picture[at] & 0xFFFFFFu : 0xFF000000u;
    };
    PhaseBegin("Working");
    TPhaseWindow* w = PhaseStack[0];
    ASSERT_NE(w, nullptr);
    const TPoint g = ScreenOf(w->gauge);
    // Inside the gauge, clear of its figure: near its left end and near its right end.
    const TPoint left(g.x + 10, g.y + 3), right(g.x + 150, g.y + 3);
    EXPECT_EQ(shown(left), RgbMidGrey);
    EXPECT_EQ(shown(right), RgbMidGrey);
    PhaseProgress(50);
    EXPECT_EQ(shown(left), RgbDarkGrey);
    EXPECT_EQ(shown(right), RgbMidGrey);
    PhaseProgress(100);
    EXPECT_EQ(shown(right), RgbDarkGrey);
    PhaseEnd();
    EXPECT_NE(shown(right), RgbDarkGrey);
    EXPECT_EQ(shown(right), Pixel(right.x, right.y));
}

TEST_F(ToolWindowTest, BeforeThePhasesAreEnabledTheyOnlyCount) {
    PhasesEnabled = 0;
    PhaseBegin("Early");
    EXPECT_EQ(PhaseDepth, 1);
    EXPECT_EQ(PhaseStack[0], nullptr);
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
