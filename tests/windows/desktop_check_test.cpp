// The desktop is how a headless script's `check` has the picture painted again: while a desktop runs, a check
// passes on a picture its windows drew and stops the run when a window changed its look unmarked.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/headless.h"
#include "kit/kit.h"
#include "support/library.h"
#include "support/loop.h"
#include "windows/desktop.h"
#include "windows/window.h"

using namespace kavro;

namespace {

// A window in a colour of its own; the colour can be changed without marking the window for a repaint.
class Tinted : public TWindow {
public:
    int16_t paint;
    Tinted(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour) : TWindow(x, y, w, h), paint(colour) {}
    void Draw(const TRect& clip) override {
        SetColour(paint);
        FilledBox(clip.a.x, clip.a.y, clip.b.x, clip.b.y);
    }
};

class DesktopCheck : public ::testing::Test {
protected:
    TShell* shell = nullptr;
    Tinted* window = nullptr;
    void SetUp() override {
        StartLibrary();
        ResetInput();
        shell = new TShell();
        shell->SetScreenSaverDelay(30000);
        shell->modalZone = shell;
        shell->Add(new TDesktop());
        window = new Tinted(40, 30, 120, 80, 3);
        Desktop->Add(window);
        Pump(shell);
    }
    void TearDown() override {
        HeadlessClearScript();
        delete shell;
    }
    // Plays the script until its key comes; the key, or 0 when it did not come.
    int PlayToKey(const char* script) {
        if (!HeadlessLoadScript(script, nullptr)) return -1;
        for (int i = 0; i < 20; ++i) {
            const TEvent event = Turn(shell);
            if (event.type == evKeyDown) return event.key;
        }
        return 0;
    }
};

}  // namespace

TEST_F(DesktopCheck, APictureTheWindowsDrewPasses) {
    EXPECT_EQ(PlayToKey("check\nkey 65\n"), 65);
    // Changed and marked, but not yet painted when the check comes: the check paints the damage first.
    window->paint = 4;
    window->InvalidateAll();
    EXPECT_EQ(PlayToKey("check\nkey 66\n"), 66);
    EXPECT_EQ(HeadlessPixelRGB(60, 50), LibraryRGB(lcWhite));
}

TEST_F(DesktopCheck, AWindowChangedUnmarkedStopsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            window->paint = 4;
            PlayToKey("check\nkey 65\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(HeadlessCheckStatus),
        "line 1: check: a full repaint changed 9600 pixels within \\(40, 30\\)-\\(159, 109\\)");
}

TEST_F(DesktopCheck, WithTheDesktopGoneNothingRepaints) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            delete shell;
            shell = new TShell();
            shell->modalZone = shell;
            HeadlessLoadScript("check\nkey 65\n", nullptr);
            for (int i = 0; i < 2 * HeadlessScriptGracePolls; ++i) Turn(shell);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "check: the program gives no way to repaint its picture");
}
