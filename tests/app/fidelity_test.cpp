// The application owns the shell-wide state from its start: the prototypes of the register leave it alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "core/atom.h"
#include "core/trace.h"
#include "support/files.h"

using namespace kavro;

namespace {

class AppSaver : public TScreenSaver {
public:
    explicit AppSaver(TShell* shell) : TScreenSaver(shell) {}
};

class SavingApp : public TApp {
public:
    explicit SavingApp(const char* programName) : TApp() { Init(programName); }
    TScreenSaver* CreateScreenSaver() override { return new AppSaver(this); }
};

class AppState : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KAVRO_TRACE", (dir + "/trace.txt").c_str(), 1);
        setenv("KAVROPATH", dir.c_str(), 1);
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    }
    void TearDown() override {
        unsetenv("KAVRO_TRACE");
        TraceMode = 0;
        DoubleClickLimit = DefaultDoubleClickLimit;
    }
    ScratchFolder folder{"appstate"};
    const std::string dir = folder.Path();
};

TEST_F(AppState, TheApplicationTakesTheShellStateAtItsStartAndKeepsIt) {
    // Left over from before the start.
    DoubleClickLimit = 5;
    LastLeftPress = 1234;
    DelayedCommand = 9;
    MouseOverSuspended = 1;
    testing::internal::CaptureStdout();  // the banner and the pause
    SavingApp* app = new SavingApp("/opt/apps/quindle");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(DoubleClickLimit, DefaultDoubleClickLimit);
    EXPECT_EQ(LastLeftPress, -10000);
    EXPECT_EQ(DelayedCommand, 0);
    EXPECT_EQ(MouseOverSuspended, 0);
    ASSERT_NE(dynamic_cast<AppSaver*>(CurrentScreenSaver), nullptr);
    EXPECT_EQ(CurrentScreenSaver->shell, app);
    EXPECT_EQ(ScreenSaverDelay, 60);
    TScreenSaver* saver = CurrentScreenSaver;

    // The shell and application prototypes are built again, as a loader does, with a repeat waiting.
    int button = 0;
    app->PostDelayed(cmRepeat, 30, &button);
    DoubleClickLimit = 40;  // the application's own choice, after its start
    for (const char* name : {"TShell", "TApp"}) {
        TAtom* prototype = RegisteredPrototype(uint16_t(KnownClassId(name)));
        ASSERT_NE(prototype, nullptr) << name;
        TAtom* built = prototype->Build();
        delete built;
        EXPECT_EQ(CurrentScreenSaver, saver) << name;
        EXPECT_EQ(DelayedCommand, cmRepeat) << name;
        EXPECT_EQ(DoubleClickLimit, 40) << name;
    }

    // Running is no new start.
    app->PostCommand(cmQuit);
    app->Run();
    EXPECT_EQ(CurrentScreenSaver, saver);
    EXPECT_EQ(DoubleClickLimit, 40);
    testing::internal::CaptureStdout();
    delete app;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(CurrentScreenSaver, nullptr);
}

}  // namespace
