// The test session that application authors use (app/testing.h, installed as <kavro/testing.h>): its
// scratch system folder and variables, input as the user gives it, the virtual clock, the picture, modal
// runs, and its end.
#include "app/testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "core/basic.h"
#include "frames/dialog.h"
#include "frames/menu.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "gadgets/intlift.h"
#include "graphics/colors.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "support/files.h"
#include "support/png.h"
#include "windows/desktop.h"
#include "windows/window.h"

using namespace kavro;

namespace {

namespace fs = std::filesystem;

const int32_t cmAskTest = 4701;
const int32_t cmLaterTest = 4702;

// A dialog with OK and Cancel: Enter ends it with cmOK, Esc with cmCancel; F6 runs another above it, at
// (x + 40, y + 40), whose answers it notes.
class TQuestion : public TDialog {
public:
    std::vector<int32_t> inner;

    explicit TQuestion(int16_t x = 200, int16_t y = 150) : TDialog(x, y, 240, 100, "Question") {
        Add(new TCancelButton(130, 62));
        Add(new TOkButton(30, 62));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evKeyDown && event.key == kbF6) {
            inner.push_back(Application->ExecView(new TQuestion(int16_t(bounds.a.x + 40), int16_t(bounds.a.y + 40)),
                                                  nullptr));
            return 1;
        }
        return TDialog::HandleEvent(event);
    }
};

// An application that notes what reaches it: keys, presses and releases (where and which), commands, and
// what its dialog answered. F4 runs the dialog.
class TRecordingApp : public TApp {
public:
    std::vector<uint16_t> keys;  // that nothing below the application took (the menu bar takes Enter and Esc)
    std::vector<uint16_t> shifts;
    std::vector<TEvent> mouse;
    std::vector<int32_t> commands;
    std::vector<int32_t> answers;

    explicit TRecordingApp(const char* name) : TApp() { Init(name); }
    ~TRecordingApp() override { answersAtEnd = answers; }
    static std::vector<int32_t> answersAtEnd;  // of the last one deleted
    void CreateMenu(TMenu* menu) override {
        menu->Add(new TMenuChoice("&Ask", kbF4, int16_t(cmAskTest), 0, 0));
        TApp::CreateMenu(menu);
    }
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evKeyDown && event.key != kbF4 && event.key != kbAltQ) {
            keys.push_back(event.key);
            shifts.push_back(event.shift);
        }
        if (event.type & (evLeftDown | evRightDown | evLeftUp | evRightUp | evDoubleClick | evWheel))
            mouse.push_back(event);
        if (event.type == evCommand && event.command != cmMouseRefresh) commands.push_back(event.command);
        if (event.type == evCommand && event.command == cmAskTest) {
            answers.push_back(ExecView(new TQuestion(), nullptr));
            return 1;
        }
        return TApp::HandleEvent(event);
    }
    int Count(uint32_t type) const {
        int n = 0;
        for (const TEvent& e : mouse) n += e.type == type;
        return n;
    }
};

std::vector<int32_t> TRecordingApp::answersAtEnd;

std::string BuiltSystem() { return std::string(KAVRO_BINARY_DIR) + "/system"; }

// A variable of the session, as the process sees it now; "(unset)" when it is not set.
std::string Variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "(unset)";
}

TEST(TestSession, WorksInAScratchCopyOfTheSystemFolderAndGivesEverythingBack) {
    // A system folder with the shipped files and a set-up of its own, which the session leaves out.
    ScratchFolder source("session-source");
    fs::copy(BuiltSystem(), source.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(source.File("register.log"));
    fs::remove(source.File("kavro.cfg"));
    ASSERT_TRUE(WriteFile(source.File("kavro.cfg"), "not a set-up"));
    setenv("KAVROPATH", "/nowhere/kavro", 1);
    setenv("KAVRO_INPUT", "/nowhere/script.txt", 1);
    unsetenv("KAVRO_TRACE");
    std::string folder;
    {
        TTestSession ui(source.Path().c_str());
        folder = ui.Folder();
        EXPECT_NE(folder, source.Path());
        EXPECT_EQ(ReadFile(folder + "/fonts.map"), ReadFile(source.File("fonts.map")));
        EXPECT_EQ(ReadFile(folder + "/datas/turbo16.col"), ReadFile(source.File("datas/turbo16.col")));
        EXPECT_FALSE(fs::exists(folder + "/kavro.cfg"));
        EXPECT_EQ(Variable("KAVROPATH"), folder);
        EXPECT_EQ(Variable("KAVRO_TRACE"), ui.TracePath());
        EXPECT_EQ(Variable("KAVRO_VIDEO"), "headless");
        EXPECT_EQ(Variable("KAVRO_INPUT"), "(unset)");

        // The start writes its files into the scratch folder and none into the source.
        ui.Start<TRecordingApp>("/opt/apps/session");
        ASSERT_NE(ui.App(), nullptr);
        EXPECT_EQ(std::string(KavroPath), folder);
        EXPECT_TRUE(fs::exists(folder + "/register.log"));
        EXPECT_FALSE(fs::exists(source.File("register.log")));
        EXPECT_EQ(ReadFile(source.File("kavro.cfg")), "not a set-up");
    }
    // The end: the application closed, the library in text mode, the variables as before, the folder gone.
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(GrCurrentMode(), GrModeText);
    EXPECT_EQ(Variable("KAVROPATH"), "/nowhere/kavro");
    EXPECT_EQ(Variable("KAVRO_INPUT"), "/nowhere/script.txt");
    EXPECT_EQ(Variable("KAVRO_TRACE"), "(unset)");
    EXPECT_FALSE(fs::exists(folder));
    unsetenv("KAVROPATH");
    unsetenv("KAVRO_INPUT");
}

TEST(TestSession, StartsFromKavropathAndRunsTwiceInOneProgram) {
    setenv("KAVROPATH", BuiltSystem().c_str(), 1);
    for (int run = 0; run < 2; ++run) {
        TTestSession ui;
        EXPECT_EQ(ReadFile(ui.Folder() + "/fonts.map"), ReadFile(BuiltSystem() + "/fonts.map")) << run;
        TRecordingApp& app = ui.Start<TRecordingApp>("/opt/apps/session");
        EXPECT_TRUE(ui.Type("ok"));
        EXPECT_EQ(app.keys, (std::vector<uint16_t>{'o', 'k'})) << run;
        EXPECT_TRUE(ui.Key(kbAltQ));
        EXPECT_TRUE(ui.Ended()) << run;
        EXPECT_EQ(ui.EndState(), cmQuit) << run;
        ui.End();
        // The trace of the run was in its folder, closed with the library.
        EXPECT_EQ(Application, nullptr) << run;
        EXPECT_FALSE(ui.Key('x')) << run;
        EXPECT_EQ(ui.App(), nullptr) << run;
    }
    unsetenv("KAVROPATH");
}

TEST(TestSession, ASetUpWrittenIntoTheFolderBeforeTheStartIsTheOneUsed) {
    TTestSession ui(BuiltSystem().c_str());
    // The stored set-up: the system font's name in 22 bytes, then 800, 600 and 256 colours, little-endian.
    const std::string name = "HELV14";
    std::string setup = name + std::string(22 - name.size(), '\0');
    setup += std::string("\x20\x03\x58\x02\x00\x01\x00\x00", 8);
    ASSERT_TRUE(WriteFile(ui.Folder() + "/kavro.cfg", setup));
    ui.Start<TRecordingApp>("/opt/apps/session");
    EXPECT_EQ(ui.Width(), 800);
    EXPECT_EQ(ui.Height(), 600);
    EXPECT_EQ(GrNumColors(), 256);
}

class SessionTest : public ::testing::Test {
protected:
    TTestSession ui{BuiltSystem().c_str()};
    TRecordingApp& app = ui.Start<TRecordingApp>("/opt/apps/session");
};

TEST_F(SessionTest, KeysAndTextArriveAsTheLibrarysCodes) {
    EXPECT_TRUE(ui.Key(kbF3));
    EXPECT_TRUE(ui.Key('a', kbLeftShift));
    // UTF-8 in, code page 437 out.
    EXPECT_TRUE(ui.Type("Café 1°"));
    EXPECT_EQ(app.keys, (std::vector<uint16_t>{kbF3, 'a', 'C', 'a', 'f', 0x82, ' ', '1', 0xF8}));
    EXPECT_EQ(app.shifts[1], kbLeftShift);
    EXPECT_EQ(app.shifts[2], 0);
    // A character the code page lacks types nothing at all.
    EXPECT_FALSE(ui.Type("a€b"));
    EXPECT_FALSE(ui.QueueType("€"));
    EXPECT_TRUE(ui.RunUntilIdle());
    EXPECT_EQ(app.keys.size(), 9u);
    // A new line is Enter: it answers the dialog F4 runs with OK.
    ui.QueueKey(kbF4);
    EXPECT_TRUE(ui.QueueType("\n"));
    EXPECT_TRUE(ui.RunUntilIdle());
    EXPECT_EQ(app.answers, std::vector<int32_t>{cmOK});
}

// Another program's text is pasted, accented letters are typed and Ctrl+A selects them: the record and the
// clipboard read back in code page 437 and in UTF-8.
TEST_F(SessionTest, TheDesktopClipboardAndAccentedLettersReachAnEditLine) {
    EXPECT_EQ(ui.DesktopClipboard(), "") << "a session starts with an empty desktop clipboard";
    TWindow* window = new TWindow(100, 80, 300, 100);
    TEditLine* line = new TEditLine(20, 20, 250, 20, 5, 1);
    window->Add(line);
    Desktop->Add(window);
    EXPECT_TRUE(ui.RunUntilIdle());
    ASSERT_TRUE(line->IsFocused());
    ui.SetDesktopClipboard("Zo\xC3\xAB");
    EXPECT_TRUE(ui.Key(kbCtrlV));
    EXPECT_TRUE(ui.Type(" M\xC3\xBCller"));
    char record[21] = {};
    line->GetData(record);
    EXPECT_EQ(std::string(record), "\x5A\x6F\x89\x20\x4D\x81\x6C\x6C\x65\x72");
    EXPECT_TRUE(ui.Key(kbCtrlA));
    EXPECT_TRUE(ui.Key(kbCtrlC));
    EXPECT_EQ(ui.DesktopClipboard(), "Zo\xC3\xAB M\xC3\xBCller");
}

TEST_F(SessionTest, ClicksAreNeverTakenForADoubleClickUnlessAsked) {
    const int32_t before = ui.Clock();
    EXPECT_TRUE(ui.Click(300, 300));
    EXPECT_TRUE(ui.Click(300, 300));
    EXPECT_TRUE(ui.Click(310, 320));
    EXPECT_EQ(app.Count(evLeftDown), 3);
    EXPECT_EQ(app.Count(evDoubleClick), 0);
    EXPECT_EQ(app.Count(evLeftUp), 3);
    // The clock moved on only as far as the gap asks.
    EXPECT_LE(ui.Clock() - before, 2 * (DoubleClickLimit + 1));
    EXPECT_GT(ui.Clock() - before, 2 * DoubleClickLimit);

    app.mouse.clear();
    EXPECT_TRUE(ui.DoubleClick(200, 200));
    ASSERT_EQ(app.mouse.size(), 4u);
    EXPECT_EQ(app.mouse[0].type, evLeftDown);
    EXPECT_EQ(app.mouse[2].type, evDoubleClick);
    EXPECT_EQ(app.mouse[2].where, TPoint(200, 200));

    app.mouse.clear();
    EXPECT_TRUE(ui.RightClick(250, 260));
    EXPECT_TRUE(ui.Drag(100, 400, 180, 420));
    ASSERT_EQ(app.mouse.size(), 4u);
    EXPECT_EQ(app.mouse[0].type, evRightDown);
    EXPECT_EQ(app.mouse[0].where, TPoint(250, 260));
    EXPECT_EQ(app.mouse[1].type, evRightUp);
    EXPECT_EQ(app.mouse[2].type, evLeftDown);
    EXPECT_EQ(app.mouse[2].where, TPoint(100, 400));
    EXPECT_EQ(app.mouse[3].type, evLeftUp);
    EXPECT_EQ(app.mouse[3].where, TPoint(180, 420));
}

// On the bare desktop nothing takes the wheel: it reaches the application, at the place given.
TEST_F(SessionTest, TheWheelTurnsAtThePlaceGivenEitherWay) {
    EXPECT_TRUE(ui.Wheel(300, 310, 2));
    EXPECT_TRUE(ui.HWheel(120, 130, -1));
    ASSERT_EQ(app.mouse.size(), 2u);
    EXPECT_EQ(app.mouse[0].type, evWheel);
    EXPECT_EQ(app.mouse[0].where, TPoint(300, 310));
    EXPECT_EQ(app.mouse[0].longArg, 2);
    EXPECT_EQ(app.mouse[0].byteArg, whVertical);
    EXPECT_EQ(app.mouse[1].where, TPoint(120, 130));
    EXPECT_EQ(app.mouse[1].longArg, -1);
    EXPECT_EQ(app.mouse[1].byteArg, whHorizontal);
    EXPECT_EQ(app.Count(evLeftDown), 0) << "no press";
}

TEST_F(SessionTest, TheClockRunsTurnByTurnAndTheScreenSaverStaysAway) {
    app.PostDelayed(cmLaterTest, 50, nullptr);
    const int32_t start = ui.Clock();
    EXPECT_TRUE(ui.AdvanceClock(40));
    EXPECT_EQ(ui.Clock(), start + 40);
    EXPECT_EQ(app.commands, std::vector<int32_t>{});
    EXPECT_TRUE(ui.AdvanceClock(20));
    EXPECT_EQ(app.commands, std::vector<int32_t>{cmLaterTest});
    // Two minutes without input: the menu bar is still on the screen, not the saver's black.
    const uint32_t bar = ui.Pixel(11, 11);
    EXPECT_NE(bar, TTestSession::Rgb(LibraryColors[lcBlack]));
    EXPECT_TRUE(ui.AdvanceClock(12000));
    EXPECT_EQ(ui.Pixel(11, 11), bar);
}

TEST_F(SessionTest, ThePictureIsReadAndSavedAsShown) {
    // The first picture: the menu bar's dark-grey title bar at the top left, on the black desktop.
    EXPECT_EQ(ui.Width(), GrSizeX());
    EXPECT_EQ(ui.Height(), GrSizeY());
    EXPECT_EQ(ui.Pixel(11, 11), TTestSession::Rgb(LibraryColors[lcDarkGrey]));
    EXPECT_EQ(ui.Pixel(400, 300), TTestSession::Rgb(LibraryColors[lcBlack]));
    EXPECT_EQ(ui.Pixel(-1, 0), 0u);
    EXPECT_EQ(TTestSession::Rgb(LibraryColors[lcWhite]), 0xFFFFFFu);
    const std::vector<uint32_t> screen = ui.Screen();
    ASSERT_EQ(screen.size(), size_t(ui.Width()) * size_t(ui.Height()));
    EXPECT_EQ(screen[size_t(11) * size_t(ui.Width()) + 11], ui.Pixel(11, 11));
    // Counting: a black square of the desktop, corners included, and a rectangle cut to the screen.
    EXPECT_EQ(ui.CountPixels(TTestSession::Rgb(LibraryColors[lcBlack]), 400, 300, 409, 309), 100);
    EXPECT_EQ(ui.CountPixels(TTestSession::Rgb(LibraryColors[lcBlack]), ui.Width() - 5, 300, ui.Width() + 50, 300), 5);
    EXPECT_GT(ui.CountPixels(TTestSession::Rgb(LibraryColors[lcWhite]), 5, 5, 100, 30), 20);  // the title's text

    // The shot is the screen with the cursor, as a PNG.
    const std::string shot = ui.Folder() + "/shot.png";
    ASSERT_TRUE(ui.SaveShot(shot));
    Picture picture;
    ASSERT_TRUE(ReadPng(shot, &picture));
    EXPECT_EQ(picture.width, ui.Width());
    EXPECT_EQ(picture.height, ui.Height());
    EXPECT_EQ(picture.rgb, ui.Screen(true));
    EXPECT_FALSE(ui.SaveShot(ui.Folder()));  // a folder is no picture file
}

TEST_F(SessionTest, AModalRunTakesWhatWasQueuedBeforeIt) {
    // F4 runs the dialog; Enter, queued behind it, is its OK.
    ui.QueueKey(kbF4);
    ui.QueueKey(kbEnter);
    EXPECT_TRUE(ui.RunUntilIdle());
    EXPECT_EQ(app.answers, std::vector<int32_t>{cmOK});
    // A click on its Cancel button (at 200 + 5 + 130 + 40, 150 + 62 + 11) ends the second run.
    ui.QueueKey(kbF4);
    ui.QueueClick(375, 223);
    EXPECT_TRUE(ui.RunUntilIdle());
    EXPECT_EQ(app.answers, (std::vector<int32_t>{cmOK, cmCancel}));
    EXPECT_FALSE(ui.Ended());
    // Nothing is left of the dialog: the desktop is black where it was.
    EXPECT_EQ(ui.Pixel(320, 200), TTestSession::Rgb(LibraryColors[lcBlack]));
}

// The dialog's title bar: the question's frame at (200, 150), its title a bar below the top edge.
TEST_F(SessionTest, EachInputReturnsWithTheDialogItOpenedWaitingAtAnyDepth) {
    const uint32_t black = TTestSession::Rgb(LibraryColors[lcBlack]);
    const uint32_t title = ui.Pixel(11, 11);  // the menu bar's bar, as a frame's title bar is
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(ui.Pixel(320, 160), black);
    EXPECT_TRUE(ui.Key(kbF4));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(app.answers.empty());
    EXPECT_NE(ui.Pixel(320, 160), black) << "the dialog is on the screen";
    TQuestion* outer = dynamic_cast<TQuestion*>(static_cast<TObject*>(app.modalZone));
    ASSERT_NE(outer, nullptr);
    // A dialog opened from the dialog: one deeper, and the clock runs in it.
    EXPECT_TRUE(ui.Key(kbF6));
    EXPECT_EQ(ui.InModal(), 2);
    const int32_t before = ui.Clock();
    EXPECT_TRUE(ui.AdvanceClock(30));
    EXPECT_EQ(ui.Clock(), before + 30);
    EXPECT_EQ(ui.InModal(), 2);
    EXPECT_TRUE(ui.Key(kbEsc));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_EQ(outer->inner, std::vector<int32_t>{cmCancel});
    // A click on its OK button (at 200 + 5 + 30 + 40, 150 + 62 + 11) ends the outer run.
    EXPECT_TRUE(ui.Click(275, 223));
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(app.answers, std::vector<int32_t>{cmOK});
    EXPECT_EQ(ui.Pixel(320, 200), black) << "nothing is left of the dialogs";
    EXPECT_EQ(ui.Pixel(11, 11), title);
    EXPECT_FALSE(ui.Ended());
}

// A step ends with the picture painted whatever the clock is doing: the second's clock event can come on the
// turn after the dialog ended, and the repaint of what the dialog covered must still be done when the key
// returns. Each round starts the dialog a hundredth later on the clock, so some round meets the second.
TEST_F(SessionTest, AStepEndsWithThePicturePaintedWhenTheClocksSecondFallsInIt) {
    const uint32_t black = TTestSession::Rgb(LibraryColors[lcBlack]);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ui.Key(kbF4));
        ASSERT_EQ(ui.InModal(), 1);
        ASSERT_NE(ui.Pixel(320, 160), black) << "the dialog is on the screen";
        ASSERT_TRUE(ui.Key(kbEnter));
        ASSERT_EQ(ui.InModal(), 0);
        ASSERT_EQ(ui.Pixel(320, 160), black) << "the dialog is gone from the screen";
        ASSERT_TRUE(ui.AdvanceClock(1));
    }
}

// Each click on the up arrow is a press of its own, however soon after the last it comes.
TEST_F(SessionTest, TwoClicksOnAnIntegerLiftsArrowStepItTwice) {
    TWindow* window = new TWindow(100, 80, 300, 100);
    TEditInteger* editor = new TEditInteger(20, 20, 120, ikSigned32, 1);
    window->Add(editor);
    TIntegerLift* lift = new TIntegerLift(editor, 0, 100);
    window->Add(lift);
    Desktop->Add(window);
    EXPECT_TRUE(ui.RunUntilIdle());
    const auto value = [&] {
        char record[4];
        editor->GetData(record);
        return int32_t(uint32_t(uint8_t(record[0])) | uint32_t(uint8_t(record[1])) << 8 |
                       uint32_t(uint8_t(record[2])) << 16 | uint32_t(uint8_t(record[3])) << 24);
    };
    const int32_t start = value();
    // The lift stands at (141, 20) in the window, its up arrow 9 high from the top.
    const TPoint up(int16_t(100 + 141 + 5), int16_t(80 + 20 + 4));
    EXPECT_TRUE(ui.Click(up.x, up.y));
    EXPECT_TRUE(ui.Click(up.x, up.y));
    EXPECT_EQ(value(), start + 2);
}

// A session that ends with dialogs up, one inside the other, ends them and the application and removes its
// folder; the next one starts afresh in the same program.
TEST(TestSession, EndsCleanlyWithDialogsUpAndTheNextSessionRuns) {
    std::string folder;
    {
        TTestSession ui(BuiltSystem().c_str());
        ui.Start<TRecordingApp>("/opt/apps/session");
        folder = ui.Folder();
        EXPECT_TRUE(ui.Key(kbF4));
        EXPECT_TRUE(ui.Key(kbF6));
        ASSERT_EQ(ui.InModal(), 2);
        ui.End();
        EXPECT_EQ(TRecordingApp::answersAtEnd, std::vector<int32_t>{cmCancel}) << "ended as by Esc";
        EXPECT_EQ(Application, nullptr);
        EXPECT_EQ(ui.InModal(), 0);
    }
    EXPECT_FALSE(fs::exists(folder));
    TTestSession ui(BuiltSystem().c_str());
    TRecordingApp& app = ui.Start<TRecordingApp>("/opt/apps/session");
    EXPECT_TRUE(ui.Key(kbF4));
    EXPECT_TRUE(ui.Key(kbEnter));
    EXPECT_EQ(app.answers, std::vector<int32_t>{cmOK});
}

// In a program of its own: a test that ends with a dialog up, one whose ASSERT fails inside a dialog, then
// one that passes. The program's status is GoogleTest's and no scratch folder is left behind.
TEST(TestSession, AFailureInsideADialogLeavesTheProgramsStatusToGoogleTest) {
    ScratchFolder tmp("session-ends");
    const std::string command = "TMPDIR=" + tmp.Path() + " KAVROPATH=" + BuiltSystem() + " " + KAVRO_BINARY_DIR +
                                "/tests/session_ends 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("[  PASSED  ] 2 tests."), std::string::npos) << out;
    EXPECT_NE(out.find("[  FAILED  ] Ends.AnAssertFailsInsideADialog"), std::string::npos) << out;
    EXPECT_EQ(out.find("Press a key"), std::string::npos) << "the console's text stays in the folder";
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << "a scratch folder was left behind";
}

TEST(TestSession, TheConsolesTextGoesToTheFolderUnlessVerbose) {
    for (const bool verbose : {false, true}) {
        if (verbose) setenv("KAVRO_TEST_VERBOSE", "1", 1);
        testing::internal::CaptureStdout();
        std::string console;
        {
            TTestSession ui(BuiltSystem().c_str());
            ui.Start<TRecordingApp>("/opt/apps/session");
            EXPECT_TRUE(ui.Key(kbAltQ));
            console = ui.ConsoleText();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string shown = verbose ? out : console;
        EXPECT_EQ((verbose ? console : out), "") << verbose;
        EXPECT_NE(shown.find("##### K.A.V.R.O"), std::string::npos) << verbose;
        EXPECT_NE(shown.find("Press a key..."), std::string::npos) << verbose;
        EXPECT_EQ(shown.find("Initialisation...") != std::string::npos, verbose) << "the trace, when verbose";
    }
    unsetenv("KAVRO_TEST_VERBOSE");
}

TEST_F(SessionTest, AFailureSavesTheScreenUnderTheTestsName) {
    bool failed = false;
    const std::string name = ui.Folder() + "/Suite.Name";
    ui.SaveShotOnFailure(name, [&] { return failed; });
    EXPECT_TRUE(ui.Key(kbF4));
    EXPECT_FALSE(fs::exists(name + ".png"));
    failed = true;  // an EXPECT on the dialog's picture failed here
    const std::vector<uint32_t> atFailure = ui.Screen(true);
    EXPECT_TRUE(ui.Key(kbEnter));
    Picture picture;
    ASSERT_TRUE(ReadPng(name + ".png", &picture));
    EXPECT_EQ(picture.rgb, atFailure) << "the picture as the failure saw it, the dialog up";
}

}  // namespace
