#include "app/app.h"
#include "extras/extras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/testing.h"
#include "core/atom.h"
#include "core/basic.h"
#include "core/trace.h"
#include "frames/dialog.h"
#include "frames/stdwindow.h"
#include "gadgets/button.h"
#include "graphics/zone.h"
#include "mechanism/msglog.h"
#include "support/files.h"
#include "tools/command.h"
#include "tools/toolwin.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace = dir + "/trace.txt";
        setenv("KAVRO_TRACE", trace.c_str(), 1);
        setenv("KAVROPATH", dir.c_str(), 1);
        // The console pause must go on at once.
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    }
    // The environment and TraceMode belong to the whole process, so tracing must be switched off
    // here or it would carry over into the next test.
    void TearDown() override {
        unsetenv("KAVRO_TRACE");
        TraceMode = 0;
    }
    // Must stay declared before dir, which is initialised from its path.
    ScratchFolder folder{"app"};
    const std::string dir = folder.Path();
    std::string trace;
};

// KAVRO_TRACE names a file here too, so a missing file shows that neither the constructor nor the
// destructor opened the trace.
TEST_F(AppTest, DefaultConstructorStartsAndClosesNothing) {
    TApp* app = new TApp();
    delete app;
    EXPECT_FALSE(std::filesystem::exists(trace));
}

TEST_F(AppTest, StartRunAndCloseInOrderAndCloseOnlyOnce) {
    testing::internal::CaptureStdout();
    TApp* app = new TApp("/opt/apps/quindle");
    app->PostCommand(cmQuit);  // the main loop ends on its first turn
    app->Run();
    app->Close();  // an explicit close, then the destructor: the modules close once
    delete app;
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(KavroPath, nullptr);
    const std::string text = ReadFile(trace);
    // The KavroPath entry stops at the equals sign because the scratch path differs from run to
    // run. AppPath is the program path without its last part: /opt/apps/quindle gives /opt/apps.
    const char* order[] = {"Initialisation...\n", "BEGIN: InitBasic\n", "   KavroPath      = ",
                           "   AppPath        = /opt/apps\n", "END: InitBasic\n", "Application begins...\n\n",
                           "\nApplication finished\n\n", "BASIC...     Closed.\n", "ERROR...     Closed\n"};
    size_t at = 0;
    for (const char* line : order) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        // Only one character is stepped over, so neighbouring entries may share a line break, such
        // as the end of "begins..." and the start of "finished".
        at = found + 1;
    }
    // The ordered search stops at the first hit of each line; only counting shows that the second
    // close wrote nothing.
    EXPECT_EQ(Count(text, "BASIC...     Closed."), 1u);
    EXPECT_EQ(Count(text, "ERROR...     Closed"), 1u);
    // Banner, pause, then the closing texts.
    const size_t banner = console.find("##### K.A.V.R.O  V2.10");
    const size_t pause = console.find("\nPress a key...\n");
    const size_t farewell = console.find(FarewellMessage);
    // These checks must come before the comparisons: npos is the largest size_t, so a missing
    // farewell would pass as coming after the pause.
    ASSERT_NE(banner, std::string::npos);
    ASSERT_NE(pause, std::string::npos);
    ASSERT_NE(farewell, std::string::npos);
    EXPECT_LT(banner, pause);
    EXPECT_LT(pause, farewell);
    EXPECT_EQ(Count(console, FarewellMessage), 1u);
}

// An application of an author's own that keeps count of its windows, which report to it as they go, and an
// empty destructor. Whether its own part is still there is told by a member's end (ownPartAlive).
bool ownPartAlive = false;
struct OwnPart {
    OwnPart() { ownPartAlive = true; }
    ~OwnPart() { ownPartAlive = false; }
};
class CountingApp : public TApp {
public:
    OwnPart part;
    std::vector<int> windows;  // ids of the windows open
    CountingApp() : TApp() { Init("/opt/apps/counting"); }
};
std::vector<bool> partSeenAtWindowEnd;
class ReportingWindow : public TStdWindow {
public:
    ReportingWindow(CountingApp* app, int id) : TStdWindow(int16_t(40 * id), 100, 200, 100, "Counted", 0),
                                                app(app), id(id) {
        app->windows.push_back(id);
    }
    ~ReportingWindow() override {
        partSeenAtWindowEnd.push_back(ownPartAlive);
        app->windows.erase(std::find(app->windows.begin(), app->windows.end(), id));
    }
    CountingApp* app;
    int id;
};

// `delete app` after Run with the author's windows, a dialog and a tool window open: the windows go while
// the application's own part is whole, and the modules close once. So they do when a test session ends one.
TEST_F(AppTest, RunsEndClosesWhileTheDerivedApplicationIsWhole) {
    testing::internal::CaptureStdout();
    partSeenAtWindowEnd.clear();
    CountingApp* app = new CountingApp();
    for (int id : {1, 2}) Desktop->Add(new ReportingWindow(app, id));
    Desktop->Add(new TDialog(100, 200, 200, 100, "Open dialog"));
    Desktop->Add(new TToolWindow(200, 80, "Tool"));
    app->PostCommand(cmQuit);
    app->Run();
    EXPECT_TRUE(app->windows.empty());
    delete app;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(partSeenAtWindowEnd, std::vector<bool>({true, true}));
    const std::string text = ReadFile(trace);
    for (const char* line : {"TOOLS...     Closed.", "GADGETS...   Closed.", "MECANISM...  Closed.",
                             "BASIC...     Closed.", "ERROR...     Closed"})
        EXPECT_EQ(Count(text, line), 1u) << line;

    // A test session's end closes the application the same way before it deletes it.
    partSeenAtWindowEnd.clear();
    {
        TTestSession ui;
        for (int start = 0; start < 2; ++start) {  // the second Start ends the first application
            CountingApp& session = ui.Start<CountingApp>();
            for (int id : {1, 2}) Desktop->Add(new ReportingWindow(&session, id));
        }
    }
    EXPECT_EQ(partSeenAtWindowEnd, std::vector<bool>(4, true));
}

// An application registers every class the toolkit has so far at its fixed id, in id order, and a stored
// tree of any of them loads back as the same class.
TEST_F(AppTest, RegisterLogListsEveryClassAtItsFixedId) {
    testing::internal::CaptureStdout();
    TApp* app = new TApp("/opt/apps/quindle");
    for (uint16_t id = 0; id < uint16_t(KnownClassCount); ++id) {
        TAtom* prototype = RegisteredPrototype(id);
        // An id without a prototype is passed over here, but its missing line would still fail the
        // comparison of the whole log below.
        if (!prototype) continue;
        EXPECT_STREQ(prototype->className, KnownClasses[id].name);
        TAtom* built = prototype->Build();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->classId, id) << KnownClasses[id].name;
        delete built;
    }
    delete app;
    testing::internal::GetCapturedStdout();
    const std::string log = ReadFile(dir + "/register.log");
    // Ids are written as four hexadecimal digits, so the last one, 002C, is 44 and the list has 45
    // classes.
    EXPECT_EQ(log,
              "KAVRO Object Register\n\n"
              "0000 - TAtom\n0001 - TObject\n0002 - TScreenZone\n0003 - TZone\n0004 - TDesktop\n0005 - TWindow\n"
              "0006 - TScreenBitmap\n0007 - TMapping\n0008 - TSysIcone\n0009 - TMappingObject\n000A - TShell\n"
              "000B - TWindowFrameCorner\n000C - TWindowIFrame\n000D - TStdWindow\n000E - TDialog\n"
              "000F - TTitleBar\n0010 - TButton\n0011 - TStdButton\n0012 - TStaticText\n0013 - TGroupBox\n"
              "0014 - TItemBox\n0015 - TCheckBox\n0016 - TRadioBox\n0017 - TMenuChoice\n0018 - TMenu\n"
              "0019 - TGauge\n001A - TLiftButton\n001B - TLift\n001C - TScroller\n001D - TTextScroller\n"
              "001E - TEditLine\n001F - TEditReal\n0020 - TEditInteger\n0021 - TTitleBox\n0022 - TIntegerLift\n"
              "0023 - TPerfViewer\n0024 - TToolWindow\n0025 - TPhaseWindow\n0026 - TCommandViewer\n"
              "0027 - TCommandEdit\n0028 - TCommandWindow\n0029 - TColorView\n002A - TColorHSView\n"
              "002B - TColorEdit\n002C - TApp\n");
}

// The cached downcasts of the tree walks answer as dynamic_cast does for every class of the toolkit, asked
// in a shuffled order and again once every answer is kept.
TEST_F(AppTest, TreeDowncastsAnswerAsDynamicCastForEveryClass) {
    testing::internal::CaptureStdout();
    TApp* app = new TApp("/opt/apps/quindle");
    StartExtras();
    std::vector<TAtom*> built;
    for (uint16_t id = 0; id < uint16_t(KnownClassCount); ++id)
        if (TAtom* prototype = RegisteredPrototype(id)) built.push_back(prototype->Build());
    ASSERT_EQ(built.size(), size_t(KnownClassCount));
    std::mt19937 rng(45);
    for (int round = 0; round < 2; ++round) {
        std::shuffle(built.begin(), built.end(), rng);
        for (TAtom* a : built) {
            EXPECT_EQ(AsObject(a), dynamic_cast<TObject*>(a)) << a->className;
            EXPECT_EQ(AsZone(a), dynamic_cast<TZone*>(a)) << a->className;
            EXPECT_EQ(AtomCast<TStdWindow>(a), dynamic_cast<TStdWindow*>(a)) << a->className;
            EXPECT_EQ(AtomCast<TButton>(a), dynamic_cast<TButton*>(a)) << a->className;
        }
    }
    for (TAtom* a : built) delete a;
    delete app;
    testing::internal::GetCapturedStdout();
}

// The application owns the shell-wide state from its start: the prototypes of the register leave it alone.
class AppSaver : public TScreenSaver {
public:
    explicit AppSaver(TShell* shell) : TScreenSaver(shell) {}
};

class SavingApp : public TApp {
public:
    explicit SavingApp(const char* programName) : TApp() { Init(programName); }
    TScreenSaver* CreateScreenSaver() override { return new AppSaver(this); }
};

class AppState : public AppTest {
protected:
    void TearDown() override {
        AppTest::TearDown();
        DoubleClickLimit = DefaultDoubleClickLimit;
    }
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

// An application that never opens the message log: its command window opens it beside the program and
// shows the lines typed, and the application's end closes it.
TEST(AppCommandWindow, ShowsTheLinesTypedWithoutTheApplicationOpeningTheLog) {
    TTestSession ui((std::string(KAVRO_BINARY_DIR) + "/system").c_str());
    ui.Start<TApp>((ui.Folder() + "/logless").c_str());
    EXPECT_STREQ(AppName, "logless");
    ASSERT_EQ(LogPath, nullptr);
    TCommandWindow* window = new TCommandWindow("Commands");
    Desktop->Add(window);
    window->edit->Select();
    EXPECT_TRUE(ui.Type("hello\n"));
    EXPECT_EQ(ReadFile(ui.Folder() + "/SPY.LOG"), ">> hello\n");
    EXPECT_EQ(window->viewer->lineCount, 1);
    EXPECT_STREQ(window->viewer->GetLine(0), ">> hello");
    EXPECT_STREQ(window->edit->text, "");
    ui.End();
    EXPECT_EQ(LogPath, nullptr);
}

}  // namespace

// The extras take their fixed ids from 002D when the program starts them before its own classes; a class of
// its own registered first keeps 002D, and the extras' class that wanted it is refused with a trace line.
TEST_F(AppTest, ExtrasTakeTheirIdsWhenStartedBeforeTheProgramsOwnClasses) {
    struct Case {
        const char* name;
        bool extrasFirst;
        const char* log;  // the lines after TApp's
        uint16_t own;
    };
    const Case cases[] = {
        {"extras first", true, "002D - TListBox\n002E - TMine\n", 0x2E},
        {"own class first", false, "002D - TMine\n", 0x2D},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        TApp* app = new TApp("/opt/apps/quindle");
        uint16_t own = 0;
        TObject* mine = new TObject;
        mine->className = "TMine";
        if (c.extrasFirst) StartExtras();
        RegisterClass(mine, own);
        if (!c.extrasFirst) StartExtras();
        EXPECT_EQ(own, c.own) << c.name;
        delete app;
        testing::internal::GetCapturedStdout();
        const std::string log = ReadFile(dir + "/register.log");
        const size_t at = log.find("002C - TApp\n");
        ASSERT_NE(at, std::string::npos) << c.name;
        EXPECT_EQ(log.substr(at + 12), c.log) << c.name;
        const std::string text = ReadFile(trace);
        EXPECT_NE(text.find("  EXTRAS...    Initialized.\n"), std::string::npos) << c.name;
        EXPECT_LT(text.find("  EXTRAS...    Closed.\n"), text.find("  TOOLS...     Closed.\n")) << c.name;
        EXPECT_EQ(text.find("TListBox cannot take 002D, which TMine holds") != std::string::npos, !c.extrasFirst)
            << c.name;
        std::remove(trace.c_str());
    }
}
