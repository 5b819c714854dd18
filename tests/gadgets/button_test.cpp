// Buttons driven through the headless display: pointer, keys and the virtual clock.
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/stream.h"
#include "gadgets/boxes.h"
#include "gadgets/button.h"
#include "gadgets/lift.h"
#include "graphics/bitmaps.h"
#include "graphics/fonts.h"
#include "support/files.h"
#include "support/gadgets.h"

using namespace kavro;

namespace {

const int32_t cmTest = 4711;

// Window at (100, 80); a button at (20, 20) inside it covers the screen from (120, 100) to (199, 122).
const int BX = 120, BY = 100, BW = 80, BH = 23;

class ButtonTest : public GadgetTest {
protected:
    TButton* AddButton(uint16_t style, uint16_t hotKey = 0) {
        auto* b = new TButton(20, 20, BW, BH, cmTest, hotKey, style);
        window->Add(b);
        Settle();
        return b;
    }
    void PressInside() {
        MoveTo(BX + 30, BY + 10);
        LeftDown();
    }
    bool DrawnDown() { return Pixel(BX, BY) == LibraryRGB(lcDarkGrey); }
    bool DrawnUp() { return Pixel(BX, BY) == LibraryRGB(lcLightGrey); }
};

TEST_F(ButtonTest, ClickOnReleaseInside) {
    TButton* b = AddButton(0);
    EXPECT_TRUE(DrawnUp());
    PressInside();
    EXPECT_TRUE(b->GetState(sfPressed));
    EXPECT_TRUE(DrawnDown());
    EXPECT_EQ(shell->Count(cmTest), 0);
    LeftUp();
    EXPECT_FALSE(b->GetState(sfPressed));
    EXPECT_TRUE(DrawnUp());
    ASSERT_EQ(shell->Count(cmTest), 1);
    EXPECT_EQ(shell->commands.back().object, b);
}

TEST_F(ButtonTest, PressLeaveReleaseGivesNoClick) {
    TButton* b = AddButton(0);
    PressInside();
    MoveTo(30, 30);
    EXPECT_FALSE(b->GetState(sfMouseIn));
    EXPECT_TRUE(DrawnDown());  // stays down while held, wherever the pointer is
    LeftUp();
    EXPECT_FALSE(b->GetState(sfPressed));
    EXPECT_TRUE(DrawnUp());
    EXPECT_EQ(shell->Count(cmTest), 0);
}

TEST_F(ButtonTest, LeaveAndComeBackClicksOnce) {
    AddButton(0);
    PressInside();
    MoveTo(30, 30);
    EXPECT_TRUE(DrawnDown());
    MoveTo(BX + 5, BY + 5);
    EXPECT_TRUE(DrawnDown());
    LeftUp();
    EXPECT_EQ(shell->Count(cmTest), 1);
}

TEST_F(ButtonTest, ClickOnPressClicksAtPressOnly) {
    AddButton(bsClickOnPress);
    PressInside();
    EXPECT_EQ(shell->Count(cmTest), 1);
    LeftUp();
    EXPECT_EQ(shell->Count(cmTest), 1);
}

// Presses this close together make the shell's double clicks (every second one within the double-click
// time). A button takes each as the press it is: four quick clicks are four clicks. Before, the second and
// the fourth were lost, so four clicks on an arrow 5 hundredths apart raised a number by 2. Plain buttons,
// the arrows' style and a lift's arrow here; the title boxes in tests/frames/titlebar_test.cpp.
TEST_F(ButtonTest, QuickClicksAreEachAClickThoughTheShellMakesEverySecondADoubleClick) {
    enum Kind { plain, arrowStyle, liftArrow };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"a button clicking at the release", plain},
        {"a button of the integer lift's style (click at the press, repeat)", arrowStyle},
        {"a lift's arrow", liftArrow},
    };
    const int32_t gap = 5;
    ASSERT_LE(gap, DoubleClickLimit);
    for (const Case& c : cases) {
        TLift* lift = nullptr;
        TButton* button = nullptr;
        switch (c.kind) {
            case plain: button = AddButton(0); break;
            case arrowStyle: button = AddButton(bsClickOnPress | bsRepeat); break;
            case liftArrow:
                lift = new TLift(0, 0, 300, 200, 0);
                window->Add(lift);
                lift->SetRange(0, 1000, 0);
                lift->SetWindow(0, 10, 1);
                button = lift->nextButton;
                break;
        }
        ASSERT_NE(button, nullptr) << c.name;
        Settle();
        shell->commands.clear();
        const TPoint p = ScreenOf(button);
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        MoveTo(1, 1);  // a real move onto the button: the last case's button lay at the same place
        MoveTo(p.x + 6, p.y + 6);
        for (int i = 0; i < 4; ++i) {
            HeadlessAdvanceClock(gap);
            LeftDown();
            EXPECT_TRUE(button->GetState(sfPressed)) << c.name << ", press " << i + 1;
            LeftUp();
        }
        int clicks = 0;
        for (const TEvent& e : shell->commands) {
            if (lift)
                clicks += e.command == cmLiftMovedV;
            else
                clicks += e.command == cmTest && e.object == button;
        }
        EXPECT_EQ(clicks, 4) << c.name;
        if (lift) {
            int16_t first = 0, last = 0;
            lift->GetWindow(first, last);
            EXPECT_EQ(first, 4 * lift->step) << c.name;
        }
        if (lift)
            delete lift;
        else
            delete button;
        Settle();
    }
}

// A double click is not stopped by the front window, as a plain press is: a button that another window
// covers must not take it. (Taking double clicks as presses must not open that way to hidden buttons.)
TEST_F(ButtonTest, DoubleClickOverAWindowDoesNotPressAButtonItCovers) {
    TButton* b = AddButton(0);
    TWindow* front = new TWindow(BX - 10, BY - 10, 120, 60);
    desktop->Add(front);
    Settle();
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    MoveTo(BX + 30, BY + 10);
    for (int i = 0; i < 2; ++i) {
        HeadlessAdvanceClock(5);
        LeftDown();
        EXPECT_FALSE(b->GetState(sfPressed)) << "press " << i + 1;
        LeftUp();
    }
    EXPECT_EQ(shell->Count(cmTest), 0);
}

TEST_F(ButtonTest, DisabledIgnoresPressAndKeys) {
    TButton* b = AddButton(bsDisabled, 'K');
    EXPECT_TRUE(b->GetState(sfDisabled));
    EXPECT_EQ(b->style & bsDisabled, 0);
    PressInside();
    EXPECT_FALSE(b->GetState(sfPressed));
    LeftUp();
    Key('K');
    Key(' ');
    EXPECT_EQ(shell->Count(cmTest), 0);
}

// Clicks counted at each hundredth after the press while the button is held.
struct RepeatCase {
    uint16_t style;
    int atPress;        // clicks right after the press
    int after30;        // after 30 hundredths: the first repeat
    int after31;
    int after35;        // the next repeat 4 hundredths later, at 34
    int after40;        // and at 38
    int afterRelease;   // total after the release inside
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << "style " << c.style; }

class ButtonRepeat : public ButtonTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(ButtonRepeat, ThirtyThenEveryFour) {
    const RepeatCase& c = GetParam();
    AddButton(c.style);
    PressInside();
    EXPECT_EQ(shell->Count(cmTest), c.atPress);
    RunClock(30);
    EXPECT_EQ(shell->Count(cmTest), c.after30);
    RunClock(1);
    EXPECT_EQ(shell->Count(cmTest), c.after31);
    RunClock(4);
    EXPECT_EQ(shell->Count(cmTest), c.after35);
    RunClock(5);
    EXPECT_EQ(shell->Count(cmTest), c.after40);
    LeftUp();
    RunClock(20);
    EXPECT_EQ(shell->Count(cmTest), c.afterRelease);
}

INSTANTIATE_TEST_SUITE_P(Styles, ButtonRepeat,
                         testing::Values(
                             // Repeat alone: at 30, 34 and 38 hundredths, once more on the release at
                             // 40; the repeat still waiting then finds the button up.
                             RepeatCase{bsRepeat, 0, 1, 1, 2, 3, 4},
                             // With click-on-press (the integer lift's arrows): at the press, then the
                             // same repeats, none at the release.
                             RepeatCase{bsRepeat | bsClickOnPress, 1, 2, 2, 3, 4, 4}));

TEST_F(ButtonTest, RepeatStopsForGoodAfterLeaving) {
    AddButton(bsRepeat | bsClickOnPress);
    PressInside();
    EXPECT_EQ(shell->Count(cmTest), 1);
    RunClock(10);
    MoveTo(30, 30);
    RunClock(30);  // the first repeat finds the pointer outside
    EXPECT_EQ(shell->Count(cmTest), 1);
    MoveTo(BX + 5, BY + 5);
    RunClock(100);
    EXPECT_EQ(shell->Count(cmTest), 1);
    EXPECT_EQ(DelayedCommand, 0);
    LeftUp();
    EXPECT_EQ(shell->Count(cmTest), 1);
}

TEST_F(ButtonTest, SecondRepeatingButtonTakesTheSlot) {
    TButton* first = AddButton(bsRepeat);
    auto* second = new TButton(20, 60, BW, BH, cmTest + 1, 0, bsRepeat);
    window->Add(second);
    Settle();
    PressInside();
    EXPECT_EQ(DelayedObject, first);
    // A repeat for another object goes past this button unconsumed.
    TEvent other;
    other.type = evCommand;
    other.command = cmRepeat;
    other.object = second;
    EXPECT_EQ(first->HandleEvent(other), 0);
    // The second button pressed by hand (the pointer stays on the first) takes the one slot.
    second->SetState(sfMouseIn);
    TEvent press;
    press.type = evLeftDown;
    EXPECT_EQ(second->HandleEvent(press), 1);
    EXPECT_EQ(DelayedObject, second);
    RunClock(40);
    EXPECT_EQ(shell->Count(cmTest), 0);
    EXPECT_EQ(shell->Count(cmTest + 1), 3);  // at 30, 34 and 38
}

TEST_F(ButtonTest, DestroyedButtonTakesItsRepeatAlong) {
    TButton* b = AddButton(bsRepeat);
    PressInside();
    ASSERT_EQ(DelayedObject, b);
    ASSERT_EQ(DelayedCommand, cmRepeat);
    delete b;
    EXPECT_EQ(DelayedCommand, 0);
    RunClock(40);
    EXPECT_EQ(shell->Count(cmTest), 0);
}

// Hot keys and the space bar.
struct KeyCase {
    const char* what;
    uint16_t style;
    uint16_t hotKey;
    int key;
    uint16_t liveShift;  // the keyboard flags at the moment of the key
    uint16_t eventShift; // the flags that travel with the key event
    int clicks;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class ButtonKeys : public ButtonTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ButtonKeys, HotKey) {
    const KeyCase& c = GetParam();
    TButton* b = AddButton(c.style, c.hotKey);
    // Another gadget holds the focus: the hot key must still work.
    auto* other = new TZone(20, 100, 50, 20);
    other->options |= ofSelectable;
    window->Add(other);
    Settle();
    ASSERT_FALSE(b->GetState(sfSelected));
    HeadlessSetShift(c.liveShift);
    Key(c.key, c.eventShift);
    HeadlessSetShift(0);
    EXPECT_EQ(shell->Count(cmTest), c.clicks) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonKeys,
    testing::Values(KeyCase{"exact key", 0, 'Y', 'Y', 0, 0, 1},
                    KeyCase{"lower case without any-case", 0, 'Y', 'y', 0, 0, 0},
                    KeyCase{"lower case with any-case", bsAnyCase, 'Y', 'y', 0, 0, 1},
                    KeyCase{"other key", bsAnyCase, 'Y', 'n', 0, 0, 0},
                    KeyCase{"shift hot key without Shift", bsShiftHotKey, 'Y', 'Y', 0, 0, 0},
                    KeyCase{"shift hot key, left Shift held", bsShiftHotKey, 'Y', 'Y', 0x02, 0, 1},
                    KeyCase{"shift hot key, right Shift held", bsShiftHotKey, 'Y', 'Y', 0x01, 0, 1},
                    KeyCase{"shift flags in the event only", bsShiftHotKey, 'Y', 'Y', 0, 0x03, 0},
                    KeyCase{"Ctrl is not Shift", bsShiftHotKey, 'Y', 'Y', 0x04, 0, 0},
                    KeyCase{"space while not selected", 0, 'Y', ' ', 0, 0, 0},
                    KeyCase{"no hot key", 0, 0, 'Y', 0, 0, 0}));

TEST_F(ButtonTest, SpaceWorksOnlyWhileSelected) {
    TButton* b = AddButton(0, 'Q');
    ASSERT_TRUE(b->GetState(sfSelected));
    Key(' ');
    EXPECT_EQ(shell->Count(cmTest), 1);
    // Tab hands the selection on and is not a click.
    auto* other = new TButton(20, 60, BW, BH, cmTest + 1, 0, 0);
    window->Add(other);
    Settle();
    EXPECT_FALSE(b->GetState(sfSelected));
    Key(' ');
    EXPECT_EQ(shell->Count(cmTest), 1);
    EXPECT_EQ(shell->Count(cmTest + 1), 1);
    Key(kbTab);
    EXPECT_TRUE(b->GetState(sfSelected));
    EXPECT_EQ(shell->Count(cmTest), 1);
}

TEST_F(ButtonTest, TabStillMovesSelectionFromDisabledButton) {
    auto* first = new TButton(20, 60, BW, BH, cmTest + 1, 0, 0);
    window->Add(first);
    TButton* b = AddButton(0, 'K');
    ASSERT_TRUE(b->GetState(sfSelected));
    b->SetState(sfDisabled);
    Key(kbTab);
    EXPECT_TRUE(first->GetState(sfSelected));
    EXPECT_EQ(shell->Count(cmTest) + shell->Count(cmTest + 1), 0);
}

TEST_F(ButtonTest, FlashShowsTheButtonDownDuringTheWait) {
    TButton* b = AddButton(0, 'F');
    long before = HeadlessPresentCount();
    int32_t clockBefore = HeadlessClock();
    b->Flash();
    // The down picture was presented while waiting; the up picture is painted but shown at the next poll.
    EXPECT_GE(HeadlessPresentCount(), before + 1);
    EXPECT_GE(HeadlessClock() - clockBefore, ButtonFlashTime);
    EXPECT_FALSE(b->GetState(sfPressed));
    Settle();
    EXPECT_TRUE(DrawnUp());
    EXPECT_EQ(shell->Count(cmTest), 1);
}

TEST_F(ButtonTest, FocusMarkFollowsTheSelection) {
    TButton* b = AddButton(0);
    ASSERT_TRUE(b->IsFocused());
    // The mark: a dark grey outline from (4, 4) to (w-5, h-5) on the mid grey face.
    EXPECT_EQ(Pixel(BX + 4, BY + 4), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(BX + BW - 5, BY + BH - 5), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(BX + 40, BY + 4), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(BX + 5, BY + 5), LibraryRGB(lcMidGrey));
    auto* other = new TButton(20, 60, BW, BH, cmTest + 1, 0, 0);
    window->Add(other);
    Settle();
    EXPECT_FALSE(b->IsFocused());
    EXPECT_EQ(Pixel(BX + 4, BY + 4), LibraryRGB(lcMidGrey));
    EXPECT_EQ(Pixel(BX + 40, BY + 4), LibraryRGB(lcMidGrey));
    // A disabled button keeps its mark when it has the focus.
    other->SetState(sfDisabled);
    other->InvalidateAll();
    Settle();
    EXPECT_EQ(Pixel(BX + 4, BY + 40 + 4), LibraryRGB(lcDarkGrey));
    // While down the mark moves one pixel down and right.
    Key(kbTab, 0);  // the disabled button still hands the focus on
    ASSERT_TRUE(b->IsFocused());
    PressInside();
    EXPECT_EQ(Pixel(BX + 5, BY + 5), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(BX + BW - 4, BY + BH - 4), LibraryRGB(lcDarkGrey));
    LeftUp();
}

// ---------------------------------------------------------------------------------------------------------
// TStdButton

class StdButtonTest : public GadgetTest {
protected:
    // Bounding box of the pixels of one colour inside a screen rectangle.
    struct Extent {
        int x1 = 10000, y1 = 10000, x2 = -1, y2 = -1, count = 0;
    };
    Extent Find(uint32_t rgb, int x1, int y1, int x2, int y2) {
        Extent e;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (Pixel(x, y) == rgb) {
                    e.count++;
                    if (x < e.x1) e.x1 = x;
                    if (y < e.y1) e.y1 = y;
                    if (x > e.x2) e.x2 = x;
                    if (y > e.y2) e.y2 = y;
                }
        return e;
    }
    bool IconAt(const TMapping* icon, int x, int y) {
        for (int i = 0; i < icon->height; ++i)
            for (int j = 0; j < icon->width; ++j)
                if (Pixel(x + j, y + i) != LibraryRGB(icon->pixels[i * icon->width + j])) return false;
        return true;
    }
};

TEST_F(StdButtonTest, OkButtonLayout) {
    auto* ok = new TOkButton(20, 20);
    window->Add(ok);
    Settle();
    EXPECT_EQ(ok->command, cmOK);
    EXPECT_EQ(ok->hotKey, kbEnter);
    EXPECT_EQ(RectWidth(ok->bounds), 80);
    EXPECT_EQ(RectHeight(ok->bounds), 23);
    EXPECT_STREQ(ok->shownCaption, "OK");
    EXPECT_EQ(ok->iconX, 59);
    EXPECT_EQ(ok->iconY, 5);
    int captionWidth = SystemFont->TextWidth("OK");
    EXPECT_EQ(ok->textX, (52 - captionWidth) / 2 + 4);
    EXPECT_EQ(ok->textY, (23 - SystemFont->TextHeight("OK")) / 2);
    auto* icon = dynamic_cast<TMapping*>(ok->icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 16);
    EXPECT_EQ(icon->height, 11);
    EXPECT_TRUE(IconAt(icon, BX + 59, BY + 5));
    // The caption in black inside the 52 pixels that start at x = 4.
    Extent up = Find(LibraryRGB(lcBlack), BX + 2, BY + 2, BX + 56, BY + BH - 3);
    ASSERT_GT(up.count, 0);
    EXPECT_GE(up.x1, BX + 4);
    EXPECT_LE(up.x2, BX + 55);

    MoveTo(BX + 10, BY + 10);
    LeftDown();
    EXPECT_TRUE(IconAt(icon, BX + 60, BY + 6));
    Extent down = Find(LibraryRGB(lcBlack), BX + 2, BY + 2, BX + 57, BY + BH - 3);
    EXPECT_EQ(down.count, up.count);
    EXPECT_EQ(down.x1, up.x1 + 1);
    EXPECT_EQ(down.y1, up.y1 + 1);
    LeftUp();
    EXPECT_EQ(shell->Count(cmOK), 1);
}

TEST_F(StdButtonTest, PresetButtons) {
    struct Preset {
        TStdButton* button;
        int32_t command;
        uint16_t hotKey;
        const char* caption;
        int iconWidth, iconHeight;
    } presets[] = {
        {new TOkButton(0, 0), cmOK, kbEnter, "OK", 16, 11},
        {new TCancelButton(0, 0), cmCancel, kbEsc, "Cancel", 13, 12},
        {new TYesButton(0, 0), cmYes, 'Y', "&Yes", 0, 0},
        {new TNoButton(0, 0), cmNo, 'N', "&No", 0, 0},
    };
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.caption);
        EXPECT_EQ(p.button->command, p.command);
        EXPECT_EQ(p.button->hotKey, p.hotKey);
        EXPECT_STREQ(p.button->caption, p.caption);
        EXPECT_EQ(p.button->style, 0);
        EXPECT_EQ(p.button->classId, TStdButton::ClassId);
        if (p.iconWidth) {
            ASSERT_NE(p.button->icon, nullptr);
            EXPECT_EQ(p.button->icon->width, p.iconWidth);
            EXPECT_EQ(p.button->icon->height, p.iconHeight);
        } else {
            EXPECT_EQ(p.button->icon, nullptr);
        }
        delete p.button;
    }
}

TEST_F(StdButtonTest, YesAnswersCapitalYOnly) {
    auto* yes = new TYesButton(20, 20);
    auto* no = new TNoButton(110, 20);
    window->Add(yes);
    window->Add(no);
    Settle();
    Key('y');
    Key('n');
    EXPECT_EQ(shell->Count(cmYes) + shell->Count(cmNo), 0);
    Key('Y');
    Key('N');
    EXPECT_EQ(shell->Count(cmYes), 1);
    EXPECT_EQ(shell->Count(cmNo), 1);
}

// A selectable gadget holding the focus; it takes the keys it is given and no others.
class KeyTaker : public TZone {
public:
    uint16_t taken;
    int seen = 0;
    KeyTaker(int16_t x, int16_t y, uint16_t key) : TZone(x, y, 60, 20), taken(key) { options |= ofSelectable; }
    int16_t HandleKey(uint16_t key, uint16_t shift) override {
        seen++;
        if (TZone::HandleKey(key, shift)) return 1;
        return key == taken ? 1 : 0;
    }
};

TEST_F(StdButtonTest, EnterAndEscReachOkAndCancelPastTheFocusedGadget) {
    window->Add(new TOkButton(20, 150));
    window->Add(new TCancelButton(110, 150));
    auto* edit = new KeyTaker(20, 20, 'x');
    window->Add(edit);
    Settle();
    ASSERT_TRUE(edit->IsFocused());
    Key(kbEnter);
    EXPECT_EQ(shell->Count(cmOK), 1);
    Key(kbEsc);
    EXPECT_EQ(shell->Count(cmCancel), 1);
    EXPECT_EQ(edit->seen, 2);  // the focused gadget heard both first
    // A gadget that takes Enter keeps it.
    edit->taken = kbEnter;
    Key(kbEnter);
    EXPECT_EQ(shell->Count(cmOK), 1);
}

// Enter works the focused button: with the focus on Cancel it cancels, where it used to reach the OK
// button's hot key and accept the dialog. With the focus anywhere else (a gadget that leaves Enter alone,
// a disabled button, a check box) it still works the default button, OK.
TEST_F(StdButtonTest, EnterWorksTheFocusedButtonAndElsewhereTheDefaultOne) {
    enum Focus { okButton, cancelButton, yesButton, plainButton, disabledButton, checkBox, otherGadget };
    struct Case {
        const char* name;
        Focus focus;
        int32_t posted;  // the one command that Enter posts
    };
    const Case cases[] = {
        {"on OK", okButton, cmOK},
        {"on Cancel", cancelButton, cmCancel},
        {"on Yes", yesButton, cmYes},
        {"on a plain button", plainButton, cmTest},
        {"on a disabled button", disabledButton, cmOK},
        {"on a check box", checkBox, cmOK},
        {"on a gadget that leaves Enter alone", otherGadget, cmOK},
    };
    for (const Case& c : cases) {
        auto* ok = new TOkButton(20, 150);
        auto* cancel = new TCancelButton(110, 150);
        auto* yes = new TYesButton(200, 150);
        auto* plain = new TButton(20, 20, 60, 23, cmTest, 0, 0);
        auto* disabled = new TButton(90, 20, 60, 23, cmTest + 1, 0, bsDisabled);
        auto* group = new TGroupBox(160, 10, 120, 60, "G");
        auto* check = new TCheckBox(10, 20, 100, 0, 1, "&Check");
        auto* other = new KeyTaker(20, 60, 'x');
        for (TZone* z : std::initializer_list<TZone*>{ok, cancel, yes, plain, disabled, group, other}) window->Add(z);
        group->Add(check);
        switch (c.focus) {
            case okButton: ok->Select(); break;
            case cancelButton: cancel->Select(); break;
            case yesButton: yes->Select(); break;
            case plainButton: plain->Select(); break;
            case disabledButton: disabled->Select(); break;
            case checkBox: group->Select(); check->Select(); break;
            case otherGadget: other->Select(); break;
        }
        Settle();
        shell->commands.clear();
        Key(kbEnter);
        ASSERT_EQ(shell->commands.size(), 1u) << c.name;
        EXPECT_EQ(shell->commands[0].command, c.posted) << c.name;
        EXPECT_EQ(group->value, 0) << c.name;  // the check box is not worked by Enter
        // Esc still works Cancel from anywhere.
        shell->commands.clear();
        Key(kbEsc);
        EXPECT_EQ(shell->Count(cmCancel), 1) << c.name;
        while (window->firstChild) delete window->firstChild;
        Settle();
    }
}

TEST_F(StdButtonTest, DisabledCaptionIsEngraved) {
    auto* off = new TStdButton(20, 20, BW, BH, cmTest, 0, bsDisabled, "Wide", nullptr);
    auto* on = new TStdButton(20, 60, BW, BH, cmTest, 0, 0, "Wide", nullptr);
    window->Add(off);
    window->Add(on);
    Settle();
    // Enabled: black letters. Disabled: no black, dark grey letters with light grey one pixel down and right.
    Extent onBlack = Find(LibraryRGB(lcBlack), BX + 2, BY + 40 + 2, BX + BW - 3, BY + 40 + BH - 3);
    EXPECT_GT(onBlack.count, 0);
    EXPECT_EQ(Find(LibraryRGB(lcBlack), BX + 2, BY + 2, BX + BW - 3, BY + BH - 3).count, 0);
    Extent dark = Find(LibraryRGB(lcDarkGrey), BX + 6, BY + 6, BX + BW - 7, BY + BH - 7);
    Extent light = Find(LibraryRGB(lcLightGrey), BX + 6, BY + 6, BX + BW - 7, BY + BH - 7);
    ASSERT_GT(dark.count, 0);
    ASSERT_GT(light.count, 0);
    EXPECT_EQ(light.x2, dark.x2 + 1);
    EXPECT_EQ(light.y2, dark.y2 + 1);
    EXPECT_EQ(dark.x1, onBlack.x1);
    EXPECT_EQ(dark.y1, onBlack.y1 - 40);
    // The engraved mode does not leak into later text.
    EXPECT_EQ(SystemFont->engraved, 0);
}

struct LayoutCase {
    const char* caption;
    int16_t width;
    uint16_t givenHotKey;
    const char* shown;   // null: compare with the font's own fit
    uint16_t hotKey;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "\"" << c.caption << "\" in " << c.width; }

class StdButtonLayout : public StdButtonTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(StdButtonLayout, CaptionAndHotKey) {
    const LayoutCase& c = GetParam();
    TStdButton b(0, 0, c.width, 23, cmTest, c.givenHotKey, 0, c.caption, nullptr);
    if (c.shown) {
        EXPECT_STREQ(b.shownCaption, c.shown);
    } else {
        ASSERT_NE(b.shownCaption, nullptr);
        EXPECT_LE(SystemFont->MnemonicTextWidth(b.shownCaption), c.width - 8);
        EXPECT_LT(std::strlen(b.shownCaption), std::strlen(c.caption));
        EXPECT_EQ(std::strncmp(b.shownCaption, c.caption, std::strlen(b.shownCaption)), 0);
    }
    EXPECT_EQ(b.hotKey, c.hotKey);
    EXPECT_STREQ(b.caption, c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StdButtonLayout,
    testing::Values(LayoutCase{"&Print", 80, 'Z', "&Print", 'P'},
                    LayoutCase{"Pr&int", 80, 0, "Pr&int", 'i'},
                    // The hot letter is cut away: the given hot key stays.
                    LayoutCase{"Wide wide wide &Zed", 40, 'K', nullptr, 'K'},
                    // No room at all: the caption is shown empty.
                    LayoutCase{"&Print", 8, 'K', "", 'K'},
                    // A letter of the upper half of the code page is its own key code.
                    LayoutCase{"&\x82t\x82", 80, 0, "&\x82t\x82", 0x82},
                    // '&' with nothing after it names no letter.
                    LayoutCase{"Go&", 80, 'G', "Go", 'G'}));

TEST_F(StdButtonTest, IconAloneIsCentred) {
    TStdButton b(0, 0, 41, 30, cmTest, 0, 0, nullptr, CreateCrossIcon());
    EXPECT_EQ(b.iconX, (41 - 3 - 13) / 2 + 1);
    EXPECT_EQ(b.iconY, (30 - 3 - 12) / 2 + 1);
    EXPECT_EQ(b.shownCaption, nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Stored form

class StoredButtonTest : public StdButtonTest {
protected:
    ScratchFolder folder{"button"};
    const std::string path = folder.File("tree.stream");
    void StoreTree(TAtom* root) {
        ErrorCode = 0;
        TStream out(path.c_str(), smWrite);
        root->Store(out);
        out.Close();
        ASSERT_EQ(ErrorCode, 0);
    }
    TAtom* LoadTree() {
        ErrorCode = 0;
        TStream in(path.c_str(), smRead);
        return LoadObject(in);
    }
};

TEST_F(StoredButtonTest, StdButtonWithIconAndCaptionLoadsBack) {
    TZone root(0, 0, 300, 100);
    auto* first = new TStdButton(5, 6, 90, 25, 123456789, 'Q', bsRepeat | bsAnyCase, "&Print", CreateCrossIcon());
    auto* second = new TButton(100, 6, 40, 20, -5, 0x1000, bsClickOnPress);
    auto* third = new TOkButton(150, 6);
    root.Add(first);
    root.Add(second);
    root.Add(third);
    StoreTree(&root);

    TAtom* loaded = LoadTree();
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_NE(loaded, nullptr);
    auto* a = dynamic_cast<TStdButton*>(loaded->firstChild);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->classId, TStdButton::ClassId);
    EXPECT_EQ(a->command, 123456789);
    EXPECT_EQ(a->style, bsRepeat | bsAnyCase);
    EXPECT_EQ(a->hotKey, 'P');
    EXPECT_STREQ(a->caption, "&Print");
    EXPECT_STREQ(a->shownCaption, "&Print");
    EXPECT_EQ(a->bounds, first->bounds);
    EXPECT_EQ(a->ownArea, TRect(0, 0, 89, 24));
    EXPECT_EQ(a->iconX, first->iconX);
    EXPECT_EQ(a->textX, first->textX);
    auto* icon = dynamic_cast<TMapping*>(a->icon);
    ASSERT_NE(icon, nullptr);
    auto* original = static_cast<TMapping*>(first->icon);
    ASSERT_EQ(icon->width, 13);
    ASSERT_EQ(icon->height, 12);
    EXPECT_EQ(std::memcmp(icon->pixels, original->pixels, 13 * 12), 0);

    auto* b = dynamic_cast<TButton*>(a->next);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->classId, TButton::ClassId);
    EXPECT_EQ(b->command, -5);
    EXPECT_EQ(b->hotKey, 0x1000);
    EXPECT_EQ(b->style, bsClickOnPress);
    EXPECT_EQ(b->bounds, second->bounds);

    // The preset comes back as a plain standard button with its icon.
    auto* c = dynamic_cast<TStdButton*>(b->next);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->classId, TStdButton::ClassId);
    EXPECT_EQ(dynamic_cast<TOkButton*>(c), nullptr);
    EXPECT_EQ(c->command, cmOK);
    EXPECT_EQ(c->hotKey, kbEnter);
    ASSERT_NE(c->icon, nullptr);
    EXPECT_EQ(c->icon->width, 16);
    EXPECT_EQ(c->iconX, 59);
    EXPECT_EQ(c->next, nullptr);
    delete loaded;
}

TEST_F(StoredButtonTest, ButtonFieldsAfterTheZone) {
    TButton b(1, 2, 30, 20, 0x01020304, 0xFF80, 0x8000);
    StoreTree(&b);
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 12u);
    std::vector<uint8_t> tail(bytes.end() - 12, bytes.end());
    // command as 4 bytes; the 16-bit hot key and style sign-extended to 4 bytes.
    std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF};
    EXPECT_EQ(tail, expected);
    TAtom* loaded = LoadTree();
    auto* back = dynamic_cast<TButton*>(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->command, 0x01020304);
    EXPECT_EQ(back->hotKey, 0xFF80);
    EXPECT_EQ(back->style, 0x8000);
    delete loaded;
}

TEST_F(StoredButtonTest, DamagedStreamsEndInAnErrorNotACrash) {
    TZone root(0, 0, 300, 100);
    root.Add(new TStdButton(5, 6, 90, 25, 7, 0, 0, "&Print", CreateCrossIcon()));
    StoreTree(&root);
    std::vector<uint8_t> good = ReadBytes(path);

    // Every truncation.
    for (size_t n = 0; n < good.size(); n += 3) {
        ASSERT_TRUE(WriteFile(path, std::vector<uint8_t>(good.begin(), good.begin() + long(n))));
        TAtom* loaded = LoadTree();
        EXPECT_NE(ErrorCode, 0) << "cut at " << n;
        delete loaded;
    }

    // The icon flag byte: find it after the caption text ("&Print" then the flag).
    size_t flag = 0;
    for (size_t i = 0; i + 6 < good.size(); ++i)
        if (std::memcmp(&good[i], "&Print", 6) == 0) flag = i + 6;
    ASSERT_NE(flag, 0u);
    ASSERT_EQ(good[flag], 1);
    std::vector<uint8_t> bad = good;
    bad[flag] = 7;
    ASSERT_TRUE(WriteFile(path, bad));
    TAtom* loaded = LoadTree();
    EXPECT_EQ(ErrorCode, errBadObjectStream);
    EXPECT_EQ(loaded, nullptr);
    delete loaded;

    // A whole stored object that is not a picture where the icon goes: the button drops it.
    TStdButton plain(5, 6, 90, 25, 7, 0, 0, "&Print", nullptr);
    StoreTree(&plain);
    bad = ReadBytes(path);
    ASSERT_EQ(bad.back(), 0);
    bad.back() = 1;
    TZone stranger(1, 2, 3, 4);
    StoreTree(&stranger);
    std::vector<uint8_t> zone = ReadBytes(path);
    bad.insert(bad.end(), zone.begin(), zone.end());
    ASSERT_TRUE(WriteFile(path, bad));
    loaded = LoadTree();
    EXPECT_EQ(ErrorCode, errBadObjectStream);
    EXPECT_EQ(loaded, nullptr);  // the loader frees what it built once an error is pending
    delete loaded;
}

// Hot letters in either case, and the figures of a held button's repeat.
const int32_t cmHot = 4712;

struct CaseKey {
    const char* what;
    const char* caption;  // null: a plain TButton with the given hot key
    uint16_t hotKey;
    uint16_t style;
    int key;
    int clicks;
};

void PrintTo(const CaseKey& c, std::ostream* os) { *os << c.what; }

class HotLetterCase : public ButtonTest, public testing::WithParamInterface<CaseKey> {};

TEST_P(HotLetterCase, AnyCaseComparesBothSidesInOneCase) {
    const CaseKey& c = GetParam();
    TButton* b = c.caption ? new TStdButton(20, 20, 120, 23, cmHot, c.hotKey, c.style, c.caption, nullptr)
                           : new TButton(20, 20, 120, 23, cmHot, c.hotKey, c.style);
    window->Add(b);
    // Another gadget holds the focus: the hot key works all the same.
    auto* other = new TZone(20, 100, 50, 20);
    other->options |= ofSelectable;
    window->Add(other);
    Settle();
    ASSERT_FALSE(b->GetState(sfSelected));
    Key(c.key);
    EXPECT_EQ(shell->Count(cmHot), c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotLetterCase,
    testing::Values(CaseKey{"lower hot letter, any case, lower key", "&jany", 0, bsAnyCase, 'j', 1},
                    CaseKey{"lower hot letter, any case, upper key", "&jany", 0, bsAnyCase, 'J', 1},
                    CaseKey{"upper hot letter, any case, lower key", "&Jany", 0, bsAnyCase, 'j', 1},
                    CaseKey{"upper hot letter, any case, upper key", "&Jany", 0, bsAnyCase, 'J', 1},
                    CaseKey{"lower hot letter, exact case, same key", "&jany", 0, 0, 'j', 1},
                    CaseKey{"lower hot letter, exact case, other case", "&jany", 0, 0, 'J', 0},
                    CaseKey{"lower hot letter, any case, other letter", "&jany", 0, bsAnyCase, 'k', 0},
                    CaseKey{"lower hot key of a plain button, any case", nullptr, 'q', bsAnyCase, 'Q', 1},
                    CaseKey{"a non-letter hot key is left as it is", nullptr, '[', bsAnyCase, '{', 0}));

// Hundredths after the press at which a held button clicks, over the first half second, and the clicks
// that the release adds.
struct CaseRepeat {
    uint16_t style;
    std::vector<int> clicksAt;
    int atRelease;
};

void PrintTo(const CaseRepeat& c, std::ostream* os) { *os << "style " << c.style; }

class RepeatFigures : public ButtonTest, public testing::WithParamInterface<CaseRepeat> {};

TEST_P(RepeatFigures, AfterThirtyHundredthsThenEveryFour) {
    const CaseRepeat& c = GetParam();
    window->Add(new TButton(20, 20, 80, 23, cmHot, 0, c.style));
    Settle();
    MoveTo(150, 110);
    LeftDown();
    std::vector<int> at;
    for (int i = 0; i < shell->Count(cmHot); ++i) at.push_back(0);
    for (int t = 1; t <= 50; ++t) {
        const int before = shell->Count(cmHot);
        RunClock(1);
        for (int i = before; i < shell->Count(cmHot); ++i) at.push_back(t);
    }
    EXPECT_EQ(at, c.clicksAt);
    const int held = shell->Count(cmHot);
    LeftUp();
    RunClock(20);
    EXPECT_EQ(shell->Count(cmHot) - held, c.atRelease);
}

INSTANTIATE_TEST_SUITE_P(Styles, RepeatFigures,
                         testing::Values(CaseRepeat{bsRepeat, {30, 34, 38, 42, 46, 50}, 1},
                                         CaseRepeat{bsRepeat | bsClickOnPress, {0, 30, 34, 38, 42, 46, 50}, 0}));

}  // namespace
