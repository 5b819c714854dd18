// The application's menu bar, its hot keys, quitting with and without CanQuit's consent, and ExecView,
// each on a fully started library on the headless display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/basic.h"
#include "core/trace.h"
#include "frames/menu.h"
#include "graphics/colors.h"
#include "kit/kit.h"
#include "kit/headless.h"
#include "windows/desktop.h"
#include "frames/titlebar.h"
#include "support/files.h"
#include "support/library.h"
#include "support/loop.h"

using namespace kavro;

namespace {

// An application built as applications are: the default constructor, then Init, so its overrides count.
class TestApp : public TApp {
public:
    int16_t allowQuit = 1;
    int asked = 0;
    std::vector<int32_t> commands;
    bool withSubMenus = false;

    explicit TestApp(bool subMenus) : TApp(), withSubMenus(subMenus) { Init("/opt/apps/menutest"); }

    int16_t CanQuit() override {
        ++asked;
        return allowQuit;
    }
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evCommand && event.command != cmMouseRefresh) commands.push_back(event.command);
        return TApp::HandleEvent(event);
    }
    void CreateMenu(TMenu* menu) override {
        if (!withSubMenus) return TApp::CreateMenu(menu);
        // Tools > Deep > "Find" (F2), and a sub-menu entry that carries a hot key of its own (F3).
        TMenu* tools = new TMenu("Tools", 0);
        TMenu* deep = new TMenu("Deep", 0);
        deep->Add(new TMenuChoice("Find", kbF2, 4321, 0, 0));
        TMenuChoice* opener = new TMenuChoice("&Deep", deep, 0);
        opener->hotKey = kbF3;
        tools->Add(opener);
        menu->Add(new TMenuChoice("&Tools", tools, 0));
        TApp::CreateMenu(menu);
    }
};

class AppMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KAVRO_TRACE", (dir + "/trace.txt").c_str(), 1);
        setenv("KAVROPATH", dir.c_str(), 1);
        setenv("KAVRO_VIDEO", "headless", 1);
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
        ShortVersion = "Quindle";
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        delete app;
        app = nullptr;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(MenuBar, nullptr);
        unsetenv("KAVRO_TRACE");
        TraceMode = 0;
    }
    ScratchFolder folder{"appmenu"};
    const std::string dir = folder.Path();
    TestApp* app = nullptr;
};

TEST_F(AppMenuTest, StartBuildsTheMenuBarAndAltQEndsTheRun) {
    app = new TestApp(false);
    ASSERT_NE(MenuBar, nullptr);
    EXPECT_EQ(MenuBar->parent, Desktop);
    EXPECT_TRUE(MenuBar->HasOption(ofMenuBar));
    ASSERT_NE(MenuBar->TitleBar(), nullptr);
    EXPECT_STREQ(MenuBar->TitleBar()->title, "Quindle");
    TMenuChoice* quit = MenuBar->FirstChoice();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(MenuBar->NextChoice(quit), nullptr);
    EXPECT_STREQ(quit->text, "&Quit");
    EXPECT_EQ(quit->hotKey, 0x1000);
    EXPECT_EQ(quit->command, 1125);
    // Arranged: one entry, at (5, 5).
    EXPECT_EQ(MenuBar->bounds.a, TPoint(5, 5));
    EXPECT_EQ(RectHeight(MenuBar->bounds), 52);

    // The first picture: the selected menu bar (dark-grey title bar with white title text) on the black
    // desktop, its entry unlit.
    Pump(app);
    const int bx = MenuBar->bounds.a.x, by = MenuBar->bounds.a.y;
    EXPECT_TRUE(MenuBar->GetState(sfSelected));
    EXPECT_EQ(HeadlessPixelRGB(bx + 6, by + 6), LibraryRGB(lcDarkGrey));
    int white = 0;
    for (int y = by + 5; y < by + 25; ++y)
        for (int x = bx + 5; x < MenuBar->bounds.b.x - 5; ++x) white += HeadlessPixelRGB(x, y) == LibraryRGB(lcWhite);
    EXPECT_GT(white, 20);
    EXPECT_EQ(HeadlessPixelRGB(bx + 7, by + 26), LibraryRGB(lcMidGrey));
    EXPECT_EQ(HeadlessPixelRGB(300, 300), LibraryRGB(lcBlack));
    EXPECT_EQ(HeadlessPixelRGB(MenuBar->bounds.b.x + 3, by + 10), LibraryRGB(lcBlack));

    HeadlessPushKey(KitKeyFromKey(kbAltQ));
    app->Run();  // returns only when the quit went through
    EXPECT_EQ(app->endState, cmQuit);
    EXPECT_EQ(app->asked, 1);
}

TEST_F(AppMenuTest, ARefusedQuitIsConsumedAndTheRunGoesOn) {
    app = new TestApp(false);
    app->allowQuit = 0;
    Pump(app);
    HeadlessPushKey(KitKeyFromKey(kbAltQ));
    Pump(app);
    app->PostCommand(cmQuit);
    Pump(app);
    EXPECT_EQ(app->asked, 2);
    EXPECT_EQ(app->endState, 0);
    EXPECT_EQ(MenuBar->parent, Desktop);
    // Allowed now: the next Alt+Q ends the run.
    app->allowQuit = 1;
    HeadlessPushKey(KitKeyFromKey(kbAltQ));
    app->Run();
    EXPECT_EQ(app->endState, cmQuit);
    EXPECT_EQ(app->asked, 3);
}

TEST_F(AppMenuTest, HotKeysAreFoundInSubMenusFromTheMainLoop) {
    app = new TestApp(true);
    Pump(app);
    HeadlessPushKey(KitKeyFromKey(kbF2));
    Pump(app);
    HeadlessPushKey(KitKeyFromKey(kbF3));  // the hot key of an entry with a sub-menu: nothing
    Pump(app);
    int found = 0, other = 0;
    for (int32_t c : app->commands) {
        if (c == 4321) ++found;
        else other++;
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(other, 0);
    // The search posts the command without opening anything.
    int windows = 0;
    for (TAtom* a = Desktop->firstChild; a; a = a->next) ++windows;
    EXPECT_EQ(windows, 1);
    // And through HandleKey directly: consumed or not.
    EXPECT_EQ(app->HandleKey(kbF2, 0), 1);
    EXPECT_EQ(app->HandleKey(kbF3, 0), 0);
    EXPECT_EQ(app->HandleKey(kbF9, 0), 0);
}

// A zone that holds one integer record and ends its own modal run on the first idle turn, once it has
// seen the key it typed itself.
class RecordZone : public TZone {
public:
    static int destroyed;
    int32_t value = 0;
    int32_t result;
    int keys = 0;
    bool typed = false;
    explicit RecordZone(int32_t result_) : TZone(200, 200, 50, 50), result(result_) {}
    ~RecordZone() override { ++destroyed; }
    void SetData(const void* record) override { value = *static_cast<const int32_t*>(record); }
    void GetData(void* record) override { *static_cast<int32_t*>(record) = value * 10; }
    int32_t DataSize() override { return 4; }
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evKeyDown) ++keys;
        if (event.type == evNothing) {
            if (!typed) {
                // A menu hot key while the dialog runs.
                HeadlessPushKey(KitKeyFromKey(kbAltQ));
                typed = true;
            } else if (keys > 0) {
                endState = result;
            }
        }
        return TZone::HandleEvent(event);
    }
};
int RecordZone::destroyed = 0;

TEST_F(AppMenuTest, ExecViewFillsTheRecordOnlyOnOk) {
    app = new TestApp(false);
    struct Case {
        int32_t result;
        int32_t after;
    };
    const Case cases[] = {{cmCancel, 7}, {cmOK, 70}, {cmNo, 7}, {cmYes, 7}};
    for (const Case& c : cases) {
        RecordZone::destroyed = 0;
        int32_t record = 7;
        RecordZone* zone = new RecordZone(c.result);
        EXPECT_EQ(app->ExecView(zone, &record), c.result);
        EXPECT_EQ(record, c.after) << "result " << c.result;
        EXPECT_EQ(RecordZone::destroyed, 1);
        // The menu's hot key went to the dialog, not to the application: all that waits is the mouse
        // refresh for the windows below.
        EXPECT_EQ(app->asked, 0);
        ASSERT_EQ(app->pendingCount, 1);
        EXPECT_EQ(app->pending[0].type, evCommand);
        EXPECT_EQ(app->pending[0].command, cmMouseRefresh);
        EXPECT_EQ(app->endState, 0);
    }
    // Without a record the zone still runs and goes.
    RecordZone::destroyed = 0;
    EXPECT_EQ(app->ExecView(new RecordZone(cmOK), nullptr), cmOK);
    EXPECT_EQ(RecordZone::destroyed, 1);
    EXPECT_EQ(app->ExecView(nullptr, nullptr), 0);
    for (TAtom* a = Desktop->firstChild; a; a = a->next) EXPECT_EQ(a, MenuBar);
}

// A dialog-like zone that ends its run with cmOK when it is pressed.
class PressToEnd : public TZone {
public:
    PressToEnd(int16_t x, int16_t y) : TZone(x, y, 100, 60) {}
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evLeftDown && GetState(sfMouseIn)) {
            endState = cmOK;
            return 1;
        }
        return TZone::HandleEvent(event);
    }
};

// The pointer rests on "Quit", a dialog comes up and is pressed away; then the still pointer presses
// again. The mouse-over pass of the dialog's run never reached the menu bar, so the zones below must be
// asked again before that press is delivered.
TEST_F(AppMenuTest, AfterADialogThePressGoesToWhatIsUnderThePointerNow) {
    struct Case {
        const char* name;
        int16_t x, y;          // the dialog's place
        int pressX, pressY;    // where it is pressed, and pressed again once it has gone
        int16_t quitAfter;     // whether the second press chooses "Quit"
    };
    const Case cases[] = {
        {"dialog on the empty desktop", 200, 200, 250, 230, 0},
        {"dialog over the menu bar", 0, 20, 30, 40, 1},
    };
    for (const Case& c : cases) {
        app = new TestApp(false);
        Pump(app);
        HeadlessPushMove(30, 40);  // onto "Quit"
        Pump(app);
        TMenuChoice* quit = MenuBar->FirstChoice();
        ASSERT_TRUE(quit->GetState(sfMouseIn)) << c.name;
        HeadlessPushMove(c.pressX, c.pressY);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        EXPECT_EQ(app->ExecView(new PressToEnd(c.x, c.y), nullptr), cmOK) << c.name;
        HeadlessAdvanceClock(40);  // no double click
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        Pump(app);
        EXPECT_EQ(quit->GetState(sfMouseIn) != 0, c.quitAfter != 0) << c.name;
        EXPECT_EQ(app->asked, c.quitAfter) << c.name;
        EXPECT_EQ(app->endState, c.quitAfter ? cmQuit : 0) << c.name;
        delete app;
        app = nullptr;
    }
}

}  // namespace
