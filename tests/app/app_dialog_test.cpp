// A dialog of check and radio boxes run by ExecView on a fully started library, worked with the headless
// display's input as a user would: its record comes back filled after OK only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "core/basic.h"
#include "core/trace.h"
#include "frames/dialog.h"
#include "frames/menu.h"
#include "gadgets/boxes.h"
#include "gadgets/button.h"
#include "gadgets/statictext.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/files.h"
#include "windows/desktop.h"
#include "windows/window.h"

using namespace kavro;

namespace {

struct Record {
    uint16_t style;  // check boxes: Bold 1, Italic 2
    uint16_t size;   // radio boxes: Small 0, Large 1
};

// The dialog at (100, 80): a static text, the two groups, and the four preset buttons in a row at y 180.
// A run that nothing ends is cut off with -1 after a few hundred idle turns instead of hanging the test.
class ChoicesDialog : public TDialog {
public:
    int idle = 0;
    ChoicesDialog() : TDialog(100, 80, 380, 220, "Choices") {
        Add(new TStaticText(15, 32, 350, 20, "Pick a style and a size"));
        TGroupBox* style = new TGroupBox(15, 56, 170, 100, "Style");
        style->Add(new TCheckBox(10, 20, 150, 0, 1, "&Bold"));
        style->Add(new TCheckBox(10, 44, 150, 0, 2, "&Italic"));
        Add(style);
        TGroupBox* size = new TGroupBox(195, 56, 170, 100, "Size");
        size->Add(new TRadioBox(10, 20, 150, 0, 0, "&Small"));
        size->Add(new TRadioBox(10, 44, 150, 0, 1, "&Large"));
        Add(size);
        Add(new TOkButton(10, 180));
        Add(new TCancelButton(100, 180));
        Add(new TYesButton(190, 180));
        Add(new TNoButton(280, 180));
        // The focus starts in the Style group, as in the gallery's dialog, not on No, the gadget added last:
        // Enter on a focused button works that button, and from a box it works OK.
        style->Select();
    }
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evNothing && ++idle > 500) endState = -1;
        return TDialog::HandleEvent(event);
    }
};

class DialogApp : public TApp {
public:
    DialogApp() : TApp() { Init("/opt/apps/dialogtest"); }
};

class AppDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KAVRO_TRACE", (dir + "/trace.txt").c_str(), 1);
        setenv("KAVROPATH", dir.c_str(), 1);
        setenv("KAVRO_VIDEO", "headless", 1);
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
        testing::internal::CaptureStdout();
        app = new DialogApp();
    }
    void TearDown() override {
        delete app;
        testing::internal::GetCapturedStdout();
        unsetenv("KAVRO_TRACE");
        TraceMode = 0;
    }
    ScratchFolder folder{"appdialog"};
    const std::string dir = folder.Path();
    DialogApp* app = nullptr;
};

TEST_F(AppDialogTest, OkFillsTheRecordAndEveryOtherEndLeavesItAsItWas) {
    enum End { clickOk, enterKey, clickCancel, escKey, yesKey, clickNo };
    struct Case {
        const char* name;
        End end;
        int32_t result;
    };
    const Case cases[] = {
        {"OK clicked", clickOk, cmOK},         {"Enter", enterKey, cmOK},     {"Cancel clicked", clickCancel, cmCancel},
        {"Esc", escKey, cmCancel},             {"Y", yesKey, cmYes},          {"No clicked", clickNo, cmNo},
    };
    // The buttons' middles on the screen: the row at y 180 + 80 + 11, from x 100 + 10 + 40.
    const int buttonY = 271;
    // The untyped form, then the typed one, which counts the record's size itself.
    for (const bool typed : {false, true}) {
    for (const Case& c : cases) {
        Record record{2, 1};  // Italic, Large
        // Bold toggled on, Italic off, Small chosen, by their hot letters; then the run's end.
        for (int key : {'B', 'I', 'S'}) HeadlessPushKey(key);
        switch (c.end) {
            case clickOk: HeadlessPushClick(150, buttonY); break;
            case enterKey: HeadlessPushKey(kbEnter); break;
            case clickCancel: HeadlessPushClick(240, buttonY); break;
            case escKey: HeadlessPushKey(kbEsc); break;
            case yesKey: HeadlessPushKey('Y'); break;
            case clickNo: HeadlessPushClick(420, buttonY); break;
        }
        TZone* dialog = new ChoicesDialog();
        EXPECT_EQ(typed ? app->ExecView(dialog, record) : app->ExecView(dialog, &record), c.result) << c.name;
        const bool filled = c.result == cmOK;
        EXPECT_EQ(record.style, filled ? 1 : 2) << c.name;
        EXPECT_EQ(record.size, filled ? 0 : 1) << c.name;
        // The dialog is gone; only the menu bar is left on the desktop.
        ASSERT_NE(Desktop->firstChild, nullptr);
        EXPECT_EQ(Desktop->firstChild, MenuBar) << c.name;
        EXPECT_EQ(Desktop->firstChild->next, nullptr) << c.name;
        // No double click across the cases.
        HeadlessAdvanceClock(DoubleClickLimit + 10);
    }
    }
}

// The dialog above telling on standard output whenever it is given data or put on the desktop.
class WatchedDialog : public ChoicesDialog {
public:
    void SetData(const void* record) override {
        std::printf("touched: SetData\n");
        ChoicesDialog::SetData(record);
    }
    void Inserted() override {
        std::printf("touched: Inserted\n");
        ChoicesDialog::Inserted();
    }
};

// A typed record one byte short of the dialog's 4 ends the program with status 1 before the dialog is given
// data or shown: the fatal block names the dialog's class and both sizes.
TEST_F(AppDialogTest, ATypedRecordOfTheWrongSizeEndsTheProgramTouchingNothing) {
    const std::string out = dir + "/console.txt";
    const auto run = [&] {
        if (!std::freopen(out.c_str(), "w", stdout)) std::exit(9);
        uint8_t record[3] = {2, 0, 1};
        app->ExecView(new WatchedDialog(), record);
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "");
    const std::string console = ReadFile(out);
    EXPECT_EQ(console, "#### FATAL ERROR\n#### Record of 3 bytes given to a TDialog whose DataSize is 4\n\n");
}

// The ChoicesDialog with one more button, disabled, added last: it holds the focus when the run begins.
class DisabledFocusDialog : public ChoicesDialog {
public:
    DisabledFocusDialog() { Add(new TStdButton(10, 150, 80, 23, 4711, 0, bsDisabled, "Off", nullptr)); }
};

// The focus decides what Enter and Space do. Enter with the focus on Cancel (or Yes) works that button,
// where it used to accept the dialog and write the record; Space with the focus on a disabled button works
// no box, where it used to choose the Size group's selected radio box, which OK then stored; a click on a
// box gives it the focus, so that the next Space works that box, not the box selected in the group before.
TEST_F(AppDialogTest, EnterAndSpaceActOnTheGadgetThatHasTheFocus) {
    enum Input { enterOnCancel, enterOnYes, spaceOnDisabled, clickBoxThenSpace };
    struct Case {
        const char* name;
        Input input;
        int32_t result;
        Record after;  // the record after the run
    };
    const Case cases[] = {
        {"Bold by its letter, Enter on Cancel", enterOnCancel, cmCancel, {2, 0}},
        {"Bold by its letter, Enter on Yes", enterOnYes, cmYes, {2, 0}},
        {"Space on a disabled button, then Enter", spaceOnDisabled, cmOK, {2, 0}},
        {"a click on Bold, Space, then Enter", clickBoxThenSpace, cmOK, {2, 0}},
    };
    for (const Case& c : cases) {
        Record record{2, 0};  // Italic, Small; the selected boxes are Italic and Large, the last ones added
        TDialog* dialog = nullptr;
        switch (c.input) {
            case enterOnCancel:  // Tab from the Style group over Size and OK to Cancel
            case enterOnYes:     // and on to Yes
                dialog = new ChoicesDialog();
                HeadlessPushKey('B');
                for (int i = 0; i < (c.input == enterOnCancel ? 3 : 4); ++i) HeadlessPushKey(kbTab);
                break;
            case spaceOnDisabled:
                dialog = new DisabledFocusDialog();
                HeadlessPushKey(' ');
                break;
            case clickBoxThenSpace:  // Bold's square at (125, 156) on the screen: on, then off again
                dialog = new ChoicesDialog();
                HeadlessPushClick(133, 164);
                HeadlessPushKey(' ');
                break;
        }
        HeadlessPushKey(kbEnter);
        EXPECT_EQ(app->ExecView(dialog, &record), c.result) << c.name;
        EXPECT_EQ(record.style, c.after.style) << c.name;
        EXPECT_EQ(record.size, c.after.size) << c.name;
        HeadlessAdvanceClock(DoubleClickLimit + 10);
    }
}

TEST_F(AppDialogTest, TheRecordSetsTheBoxesBeforeTheRun) {
    // A record of Bold and Italic with Large: OK at once gives it back as it came.
    Record record{3, 1};
    HeadlessPushKey(kbEnter);
    EXPECT_EQ(app->ExecView(new ChoicesDialog(), &record), cmOK);
    EXPECT_EQ(record.style, 3);
    EXPECT_EQ(record.size, 1);
    // And a box worked from there toggles the bit that came in.
    HeadlessPushKey('I');
    HeadlessPushKey('L');
    HeadlessPushKey(kbEnter);
    EXPECT_EQ(app->ExecView(new ChoicesDialog(), &record), cmOK);
    EXPECT_EQ(record.style, 1);
    EXPECT_EQ(record.size, 1);
}

// Misuse by the application is refused with a trace line and leaves the tree as it was: a dialog already
// on the desktop handed to ExecView (it would be linked after itself, for ever), a gadget added to a
// second window (the first window's end would free it under the second).
TEST_F(AppDialogTest, ADialogOnTheDesktopOrAGadgetOfAnotherWindowIsRefused) {
    Record record{2, 1};
    ChoicesDialog* shown = new ChoicesDialog();
    Desktop->Add(shown);
    HeadlessPushKey('B');
    HeadlessPushKey(kbEnter);
    EXPECT_EQ(app->ExecView(shown, &record), 0);
    EXPECT_EQ(shown->parent, Desktop);
    EXPECT_EQ(shown->next, nullptr);
    EXPECT_EQ(record.style, 2);
    EXPECT_EQ(record.size, 1);
    delete shown;

    TWindow* first = new TWindow(20, 40, 200, 150);
    TWindow* second = new TWindow(300, 40, 200, 150);
    Desktop->Add(first);
    Desktop->Add(second);
    TStaticText* text = new TStaticText(10, 10, 150, 20, "Mine");
    first->Add(text);
    second->Add(text);
    EXPECT_EQ(text->parent, first);
    EXPECT_EQ(second->firstChild, nullptr);
    delete first;
    // The loop goes on over the second window, the text gone with the first.
    HeadlessPushClick(400, 100);
    HeadlessPushKey(kbEnter);
    EXPECT_EQ(app->ExecView(new ChoicesDialog(), &record), cmOK);
    delete second;

    const std::string trace = ReadFile(dir + "/trace.txt");
    EXPECT_NE(trace.find("ExecView refused: the TDialog is a child of a TDesktop already"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("TWindow::Add refused: the TStaticText is a child of a TWindow already"), std::string::npos)
        << trace;
}

}  // namespace
