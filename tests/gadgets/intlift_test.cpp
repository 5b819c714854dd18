// The integer lift beside its edit line: its place and its two arrows, a step up and down at the limits and
// without them, the repeat of a held arrow on the virtual clock, commands from another lift's arrows or from
// no arrow at all, and a lift loaded from a stream, which steps nothing until it is joined again.
#include <cstring>
#include <string>
#include <vector>

#include "core/stream.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "gadgets/intlift.h"
#include "support/files.h"
#include "support/gadgets.h"

using namespace kavro;

namespace {

const char* const UpArrowMap =
    "22022"
    "20002"
    "10001"
    "00000";
const char* const DownArrowMap =
    "00000"
    "10001"
    "20002"
    "22022";

// The window lies at (100, 80). An editor at (20, 20), 120 wide, ends at 139: its lift stands at (141, 20),
// on the screen at (241, 100), with the up arrow from y 100 to 108 and the down arrow from 113 to 121.
class IntLiftTest : public GadgetTest {
protected:
    TEditInteger* editor = nullptr;
    TIntegerLift* lift = nullptr;

    void AddPair(int32_t minValue, int32_t maxValue, int16_t y = 20) {
        editor = new TEditInteger(20, y, 120, ikSigned32, 1);
        window->Add(editor);
        lift = new TIntegerLift(editor, minValue, maxValue);
        window->Add(lift);
        window->InvalidateAll();
        Settle();
    }
    void SetText(const char* text) {
        editor->ReplaceText(text);
        editor->ResetView();
        Settle();
    }
    void PressOn(TZone* zone) {
        const TPoint p = ScreenOf(zone);
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        MoveTo(p.x + 5, p.y + 4);
        LeftDown();
    }
    void Step(TZone* arrow) {
        PressOn(arrow);
        LeftUp();
    }
    int Changes() { return shell->Count(cmEditChanged); }
};

TEST_F(IntLiftTest, StandsBesideItsEditorWithTwoArrowsAndASpacer) {
    AddPair(0, 255);
    EXPECT_EQ(lift->bounds, TRect(141, 20, 150, 41));
    EXPECT_TRUE(lift->HasOption(ofUnfocusedKeys));
    EXPECT_FALSE(lift->HasOption(ofSelectable));
    EXPECT_EQ(lift->DataSize(), 0);
    std::vector<TButton*> children;
    for (TAtom* a = lift->firstChild; a; a = a->next) children.push_back(dynamic_cast<TButton*>(a));
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], lift->upButton);
    EXPECT_EQ(children[2], lift->downButton);
    EXPECT_EQ(children[0]->bounds, TRect(0, 0, 9, 8));
    EXPECT_EQ(children[1]->bounds, TRect(0, 9, 9, 12));
    EXPECT_EQ(children[2]->bounds, TRect(0, 13, 9, 21));
    EXPECT_EQ(children[0]->command, cmStepUp);
    EXPECT_EQ(children[1]->command, 0);
    EXPECT_EQ(children[2]->command, cmStepDown);
    EXPECT_EQ(children[0]->style, bsClickOnPress | bsRepeat);
    EXPECT_EQ(children[0]->hotKey, 0);
    EXPECT_EQ(dynamic_cast<TStdButton*>(children[1]), nullptr);
    // The arrows stand at (2, 2) in their buttons, pixel by pixel.
    for (int which = 0; which < 2; ++which) {
        const TPoint p = ScreenOf(which ? lift->downButton : lift->upButton);
        const char* map = which ? DownArrowMap : UpArrowMap;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(Pixel(p.x + 2 + x, p.y + 2 + y), LibraryRGB(map[y * 5 + x] - '0'))
                    << (which ? "down" : "up") << " arrow (" << x << ", " << y << ")";
    }
}

struct StepCase {
    int32_t minValue, maxValue;
    const char* text;
    bool up;
    const char* after;
    uint16_t kind = ikSigned32;
};

TEST_F(IntLiftTest, StepsClampAtTheTopGoingUpAndAtTheBottomGoingDown) {
    const StepCase cases[] = {
        {0, 255, "255", true, "255"},   {0, 255, "255", false, "254"}, {0, 255, "0", false, "0"},
        {0, 255, "0", true, "1"},       {0, 255, "300", true, "255"},  {0, 255, "300", false, "299"},
        {0, 255, "-5", false, "0"},     {0, 255, "-5", true, "-4"},    {0, 0, "7", true, "8"},
        {0, 0, "0", false, "-1"},       {0, 0, "+7", false, "6"},      {5, 5, "5", true, "6"},
        {5, 5, "5", false, "4"},        {0, 0, "", true, "1"},         {0, 0, "-", false, "-1"},
        // Past the ends of the editor's kind the number stays at the end instead of wrapping to the other.
        {0, 0, "2147483647", true, "2147483647"},
        {0, 0, "-2147483648", false, "-2147483648"},
        {0, 100, "-2147483648", false, "0"},
        {0, 100, "4294967296", true, "100"},
        {0, 100, "99999999999", false, "2147483647"},
        {0, 0, "-99999999999999999999999", true, "-2147483648"},
        {0, 0, "255", true, "255", ikUnsigned8},
        {0, 0, "0", false, "0", ikUnsigned8},
        {0, 0, "-1", false, "0", ikUnsigned16},
        {0, 0, "4294967295", true, "4294967295", ikUnsigned32},
        {0, 0, "32767", true, "32767", ikSigned16},
        {-1000, 1000, "70000", false, "32767", ikSigned16},
    };
    AddPair(0, 0);
    for (const StepCase& c : cases) {
        lift->minValue = c.minValue;
        lift->maxValue = c.maxValue;
        editor->intKind = c.kind;
        SetText(c.text);
        shell->commands.clear();
        Step(c.up ? lift->upButton : lift->downButton);
        const std::string what = std::string(c.text) + (c.up ? " up" : " down") + " in kind " + std::to_string(c.kind);
        EXPECT_STREQ(editor->text, c.after) << what;
        // Written even when clamped to where it was, with its change posted by the editor.
        EXPECT_EQ(Changes(), 1) << what;
        EXPECT_EQ(shell->Count(cmStepUp) + shell->Count(cmStepDown), 0) << what << ": not consumed";
        EXPECT_EQ(editor->cursor, int(std::strlen(c.after))) << what;
        EXPECT_EQ(editor->firstVisible, 0) << what;
    }
}

TEST_F(IntLiftTest, ItsButtonsAreNeverSelectedSoSpaceAndTabReachingTheLiftDoNothing) {
    AddPair(0, 0);
    for (TAtom* a = lift->firstChild; a; a = a->next) {
        TObject* button = AsObject(a);
        EXPECT_FALSE(button->HasOption(ofSelectable));
        EXPECT_FALSE(button->GetState(sfSelected));
    }
    // With the editor not selected, a key reaches the lift unconsumed.
    SetText("5");
    editor->Deselect();
    shell->commands.clear();
    Key(kbSpace);
    Key(kbTab);
    Key(kbSpace);
    EXPECT_STREQ(editor->text, "5");
    EXPECT_EQ(Changes(), 0);
    for (TAtom* a = lift->firstChild; a; a = a->next) EXPECT_FALSE(AsObject(a)->GetState(sfSelected));
}

TEST_F(IntLiftTest, AHeldArrowStepsAtThePressAfterThirtyHundredthsThenEveryFour) {
    AddPair(0, 0);
    SetText("0");
    shell->commands.clear();
    PressOn(lift->upButton);
    std::vector<int> at(size_t(Changes()), 0);
    for (int t = 1; t <= 50; ++t) {
        const int before = Changes();
        RunClock(1);
        for (int i = before; i < Changes(); ++i) at.push_back(t);
    }
    EXPECT_EQ(at, (std::vector<int>{0, 30, 34, 38, 42, 46, 50}));
    EXPECT_STREQ(editor->text, "7");
    LeftUp();
    RunClock(20);
    EXPECT_EQ(Changes(), 7);  // the release adds none
    // Sliding off before the first repeat: the one step of the press.
    PressOn(lift->downButton);
    MoveTo(10, 10);
    RunClock(60);
    LeftUp();
    EXPECT_STREQ(editor->text, "6");
}

// One step a notch, up for a notch up, clamped as the arrows clamp, over the lift or one of its arrows; the
// wheel across, or over the line beside it, changes nothing.
TEST_F(IntLiftTest, TheWheelOverTheLiftStepsOnceANotch) {
    AddPair(0, 100);
    const TPoint overLift = ScreenOf(lift) + TPoint(5, 10);
    const TPoint overDown = ScreenOf(lift->downButton) + TPoint(5, 4);
    const TPoint overEditor = ScreenOf(editor) + TPoint(30, 10);
    struct Case {
        const char* text;
        TPoint at;
        int steps;
        bool horizontal;
        const char* after;
        int changes;
    };
    const Case cases[] = {
        {"7", overLift, -1, false, "8", 1},   {"7", overLift, 3, false, "4", 1},
        {"7", overDown, -2, false, "9", 1},   {"99", overLift, -5, false, "100", 1},
        {"2", overLift, 5, false, "0", 1},    {"300", overLift, 1, false, "299", 1},
        {"7", overLift, 1, true, "7", 0},     {"7", overEditor, -1, false, "7", 0},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        shell->commands.clear();
        Wheel(c.at.x, c.at.y, c.steps, c.horizontal);
        const std::string what = std::string(c.text) + " by " + std::to_string(c.steps) + (c.horizontal ? " across" : "");
        EXPECT_STREQ(editor->text, c.after) << what;
        EXPECT_EQ(Changes(), c.changes) << what;
    }
}

TEST_F(IntLiftTest, CommandsFromAnotherLiftsArrowOrFromNoArrowPassThrough) {
    AddPair(0, 0, 20);
    TEditInteger* firstEditor = editor;
    TIntegerLift* firstLift = lift;
    AddPair(0, 0, 60);
    firstEditor->ReplaceText("10");
    editor->ReplaceText("20");
    Step(lift->upButton);
    EXPECT_STREQ(firstEditor->text, "10");
    EXPECT_STREQ(editor->text, "21");
    Step(firstLift->downButton);
    EXPECT_STREQ(firstEditor->text, "9");
    EXPECT_STREQ(editor->text, "21");
    // A step command with no source belongs to no lift: it reaches the shell and changes nothing.
    shell->commands.clear();
    window->PostCommand(cmStepUp);
    Settle();
    EXPECT_EQ(shell->Count(cmStepUp), 1);
    EXPECT_STREQ(firstEditor->text, "9");
    EXPECT_STREQ(editor->text, "21");
}

// The line is not the lift's: once it is destroyed the lift forgets it, and its arrows step nothing.
TEST_F(IntLiftTest, ALiftWhoseLineIsDestroyedStepsNothing) {
    AddPair(0, 100);
    SetText("5");
    delete editor;
    editor = nullptr;
    EXPECT_EQ(lift->editor, nullptr);
    Settle();
    shell->commands.clear();
    Step(lift->upButton);
    Step(lift->downButton);
    EXPECT_EQ(Changes(), 0);
    // Joined to a new line, it steps that one.
    editor = new TEditInteger(20, 60, 120, ikSigned32, 1);
    window->Add(editor);
    lift->Join(editor, 0, 100);
    SetText("7");
    Step(lift->upButton);
    EXPECT_STREQ(editor->text, "8");
}

TEST_F(IntLiftTest, ALoadedLiftStepsNothingUntilItIsJoinedAgain) {
    ScratchFolder folder("intlift");
    const std::string path = folder.File("lift.stream");
    {
        TZone root(0, 0, 200, 60);
        TEditInteger* stored = new TEditInteger(20, 20, 80, ikSigned32, 1);
        root.Add(stored);
        root.Add(new TIntegerLift(stored, 0, 100));
        TStream out(path.c_str(), smWrite);
        root.Store(out);
    }
    ASSERT_EQ(ErrorCode, 0);
    TStream in(path.c_str(), smRead);
    TZone* root = dynamic_cast<TZone*>(LoadObject(in));
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_NE(root, nullptr);
    TEditInteger* loadedEditor = dynamic_cast<TEditInteger*>(root->firstChild);
    TIntegerLift* loaded = dynamic_cast<TIntegerLift*>(root->firstChild->next);
    ASSERT_NE(loadedEditor, nullptr);
    ASSERT_NE(loaded, nullptr);
    // Its three buttons come back as its children; the editor, the links and the limits do not.
    int buttons = 0;
    for (TAtom* a = loaded->firstChild; a; a = a->next) buttons += dynamic_cast<TButton*>(a) != nullptr;
    EXPECT_EQ(buttons, 3);
    EXPECT_EQ(loaded->editor, nullptr);
    EXPECT_EQ(loaded->upButton, nullptr);
    EXPECT_EQ(loaded->downButton, nullptr);
    EXPECT_EQ(loaded->minValue, loaded->maxValue);
    root->Locate(0, 100, 200, 60);
    window->Add(root);
    Settle();
    TAtom* upArrow = loaded->firstChild;
    shell->commands.clear();
    Step(static_cast<TZone*>(upArrow));
    EXPECT_EQ(shell->Count(cmStepUp), 1);  // through, unconsumed
    EXPECT_EQ(Changes(), 0);
    // Joined to its editor again: the arrows step it within the limits.
    loadedEditor->ReplaceText("100");
    loaded->Join(loadedEditor, 0, 100);
    EXPECT_EQ(loaded->upButton, upArrow);
    Step(static_cast<TZone*>(upArrow));
    EXPECT_STREQ(loadedEditor->text, "100");
    Step(loaded->downButton);
    EXPECT_STREQ(loadedEditor->text, "99");
}

// An arrow the program destroys leaves the lift no pointer to it; the other arrow still steps.
TEST_F(IntLiftTest, AnArrowDestroyedLeavesNoPointerToIt) {
    AddPair(0, 10);
    SetText("5");
    TStdButton* down = lift->downButton;
    delete lift->upButton;
    EXPECT_EQ(static_cast<TStdButton*>(lift->upButton), nullptr);
    EXPECT_EQ(lift->StepUp(), 0);
    Step(down);
    Settle();
    EXPECT_STREQ(editor->text, "4");
}

}  // namespace
