// Group boxes, check boxes and radio boxes on the headless display: their pictures, the mouse, Space, Up,
// Down, Tab and the hot letters, the group's value and its part of a data record, and the stored forms.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/fonts.h"
#include "support/gadgets.h"
#include "core/stream.h"
#include "gadgets/boxes.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "graphics/bitmaps.h"
#include "mechanism/screenzone.h"
#include "support/streams.h"

using namespace kavro;

namespace {

// The pictures as library colour indexes, row by row.
const char* const CheckMarkMap =
    "222222223"
    "222222230"
    "402222401"
    "402224012"
    "402240122"
    "401401222"
    "414012222"
    "440122222"
    "401222222"
    "012222222";
const char* const RaisedCircleMap =
    "2222244444422222"
    "2224422222244222"
    "2242222222222122"
    "2422222222222212"
    "2422222222222212"
    "4222222222222210"
    "4222222222222210"
    "4222222222222210"
    "4222222222222210"
    "4222222222222210"
    "4222222222222210"
    "2422222222222102"
    "2422222222222102"
    "2212222222211022"
    "2221111111100222"
    "2222200000022222";
const char* const SunkenCircleMap =
    "2222200000022222"
    "2220011111111222"
    "2201122222222122"
    "2012222222222242"
    "2012222222222242"
    "0122222222222224"
    "0122222222222224"
    "0122222222222224"
    "0122222222222224"
    "0122222222222224"
    "0122222222222224"
    "2122222222222242"
    "2122222222222242"
    "2212222222222422"
    "2224422222244222"
    "2222244444422222";
const char* const DotMap =
    "224444422"
    "244444442"
    "444444444"
    "444444444"
    "444444444"
    "444444444"
    "444444444"
    "244444442"
    "224444422";

// The 16-by-16 square as colour indexes.
using Square = std::vector<int>;

Square FromMap(const char* map) {
    Square s;
    for (int i = 0; i < 256; ++i) s.push_back(map[i] - '0');
    return s;
}

// The buttons' two-pixel bevel around the square: outer top-left, inner top-left, inner bottom-right and
// outer bottom-right steps.
Square Bevel(bool sunken) {
    const int raised[4] = {3, 2, 1, 0}, lowered[4] = {1, 0, 2, 3};
    const int* c = sunken ? lowered : raised;
    Square s(256, 2);
    auto row = [&](int y, int x1, int x2, int colour) {
        for (int x = x1; x <= x2; ++x) s[size_t(y * 16 + x)] = colour;
    };
    auto column = [&](int x, int y1, int y2, int colour) {
        for (int y = y1; y <= y2; ++y) s[size_t(y * 16 + x)] = colour;
    };
    row(0, 0, 14, c[0]), column(0, 1, 14, c[0]);
    row(1, 1, 13, c[1]), column(1, 2, 13, c[1]);
    row(14, 1, 14, c[2]), column(14, 1, 13, c[2]);
    row(15, 0, 15, c[3]), column(15, 0, 14, c[3]);
    return s;
}

Square Overlay(Square s, const char* map, int w, int h, int at) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s[size_t((y + at) * 16 + x + at)] = map[y * w + x] - '0';
    return s;
}

// A file of the test's own in the program's scratch folder.
// The window lies at (100, 80); the group at (10, 10) inside it, so its boxes at (10, 20 + 28 i) show on the
// screen at (120, 110 + 28 i).
class BoxesTest : public GadgetTest {
protected:
    TGroupBox* group = nullptr;

    TGroupBox* AddGroup(const char* title = "Group") {
        group = new TGroupBox(10, 10, 200, 130, title);
        window->Add(group);
        return group;
    }
    TCheckBox* AddCheck(uint16_t mask, const char* label, uint16_t style = 0) {
        auto* box = new TCheckBox(10, int16_t(20 + 28 * Count()), 150, style, mask, label);
        group->Add(box);
        return box;
    }
    TRadioBox* AddRadio(uint16_t choice, const char* label, uint16_t style = 0) {
        auto* box = new TRadioBox(10, int16_t(20 + 28 * Count()), 150, style, choice, label);
        group->Add(box);
        return box;
    }
    int Count() const {
        int n = 0;
        for (TAtom* a = group->firstChild; a; a = a->next) ++n;
        return n;
    }
    // Paints everything again.
    void Show() {
        desktop->InvalidateAll();
        Settle();
    }
    // The first pixel of the box's square that differs from the expected picture, or "".
    std::string SquareMismatch(TZone* box, const Square& expected) {
        const TPoint p = ScreenOf(box);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int want = expected[size_t(y * 16 + x)];
                if (Pixel(p.x + x, p.y + y) != LibraryRGB(want)) {
                    std::ostringstream s;
                    s << "pixel (" << x << ", " << y << ") is " << std::hex << Pixel(p.x + x, p.y + y)
                      << ", not colour " << want;
                    return s.str();
                }
            }
        return "";
    }
    // Whether the check mark or the dot shows in the raised square (its last row's first pixel is black for
    // the check mark; the dot's middle is white).
    bool CheckShown(TZone* box) {
        const TPoint p = ScreenOf(box);
        return Pixel(p.x + 3, p.y + 3 + 9) == LibraryRGB(lcBlack);
    }
    bool DotShown(TZone* box) {
        const TPoint p = ScreenOf(box);
        return Pixel(p.x + 7, p.y + 7) == LibraryRGB(lcWhite);
    }
    // A press and release in the middle of the box, long enough after the last one.
    void ClickBox(TZone* box) {
        const TPoint p = ScreenOf(box);
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        MoveTo(1, 1);
        MoveTo(p.x + 8, p.y + 8);
        LeftDown();
        LeftUp();
    }
    bool Damaged(TZone* box) {
        const TPoint p = ScreenOf(box);
        const TRect square(p.x, p.y, int16_t(p.x + 15), int16_t(p.y + 15));
        for (TScreenZone* node = First(desktop->damage); node; node = Next(node))
            if (!IsEmpty(Intersection(node->rect, square))) return true;
        return false;
    }
    bool NothingDamaged() { return First(desktop->damage) == nullptr; }
    // Paints what is damaged, so that a test can see what the next step damages.
    void Repaint() { desktop->Update(); }
};

// ---------------------------------------------------------------------------------------------------------
// Pictures

TEST_F(BoxesTest, EverySquareShowsItsPicturePixelByPixel) {
    struct Case {
        const char* name;
        bool radio;
        uint16_t value;  // the group's value; the box's mask or number is 1
        bool held;       // the left button is down on the box
        Square expected;
    };
    const Case cases[] = {
        {"check box, unchecked", false, 0, false, Bevel(false)},
        {"check box, checked", false, 1, false, Overlay(Bevel(false), CheckMarkMap, 9, 10, 3)},
        {"check box, unchecked, held", false, 0, true, Bevel(true)},
        {"check box, checked, held", false, 1, true, Overlay(Bevel(true), CheckMarkMap, 9, 10, 4)},
        {"radio box, not chosen", true, 0, false, FromMap(RaisedCircleMap)},
        {"radio box, chosen", true, 1, false, Overlay(FromMap(RaisedCircleMap), DotMap, 9, 9, 3)},
        {"radio box, not chosen, held", true, 0, true, FromMap(SunkenCircleMap)},
        {"radio box, chosen, held", true, 1, true, Overlay(FromMap(SunkenCircleMap), DotMap, 9, 9, 4)},
    };
    for (const Case& c : cases) {
        AddGroup();
        TItemBox* box = c.radio ? static_cast<TItemBox*>(AddRadio(1, "&Box")) : AddCheck(1, "&Box");
        group->value = c.value;
        Show();
        if (c.held) {
            const TPoint p = ScreenOf(box);
            HeadlessAdvanceClock(DoubleClickLimit + 1);
            MoveTo(1, 1);
            MoveTo(p.x + 60, p.y + 8);  // on the label: the whole box takes the press
            LeftDown();
            ASSERT_TRUE(box->GetState(sfPressed)) << c.name;
        }
        EXPECT_EQ(SquareMismatch(box, c.expected), "") << c.name;
        if (c.held) LeftUp();
        delete group;
        group = nullptr;
        Settle();
    }
}

TEST_F(BoxesTest, LabelBesideTheSquareEngravedWhenDisabledAndTheFocusOutlineAroundIt) {
    AddGroup();
    TCheckBox* enabled = AddCheck(1, "&Enabled");
    TCheckBox* disabled = AddCheck(2, "&Disabled", bsDisabled);
    enabled->Select();
    Show();
    // The label's colours in the rows and columns it may take: x from 20, y from 1.
    auto inks = [&](TZone* box) {
        const TPoint p = ScreenOf(box);
        std::vector<int> seen(5, 0);
        for (int y = 1; y < 16; ++y)
            for (int x = 20; x < 100; ++x)
                for (int i = 0; i < 5; ++i) seen[size_t(i)] += Pixel(p.x + x, p.y + y) == LibraryRGB(i);
        return seen;
    };
    const std::vector<int> plain = inks(enabled), engraved = inks(disabled);
    EXPECT_GT(plain[0], 10);
    EXPECT_EQ(plain[3], 0);
    EXPECT_EQ(engraved[0], 0);
    EXPECT_GT(engraved[3], 10);
    EXPECT_GT(engraved[1], 10);
    // The label starts at x = 20: the columns 16 to 19 between square and label stay mid grey.
    const TPoint e = ScreenOf(enabled);
    for (int y = 1; y < 15; ++y)
        for (int x = 16; x < 18; ++x) EXPECT_EQ(Pixel(e.x + x, e.y + y), LibraryRGB(lcMidGrey));

    // The focused box: a dark grey outline from (18, 0) to (width - 1, 15) around the label.
    ASSERT_TRUE(enabled->IsFocused());
    for (int x = 18; x < 150; ++x) {
        EXPECT_EQ(Pixel(e.x + x, e.y), LibraryRGB(lcDarkGrey)) << x;
        EXPECT_EQ(Pixel(e.x + x, e.y + 15), LibraryRGB(lcDarkGrey)) << x;
    }
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(Pixel(e.x + 18, e.y + y), LibraryRGB(lcDarkGrey)) << y;
        EXPECT_EQ(Pixel(e.x + 149, e.y + y), LibraryRGB(lcDarkGrey)) << y;
    }
    const TPoint d = ScreenOf(disabled);
    EXPECT_EQ(Pixel(d.x + 18, d.y + 8), LibraryRGB(lcMidGrey));
}

// The colour the group's frame has at (x, y) of a w by h group, without its title.
int GrooveColour(int x, int y, int w, int h) {
    if (y == 6 || (x == 0 && y >= 7) || (y == h - 2 && x >= 2 && x <= w - 2) || (x == w - 2 && y >= 8 && y <= h - 3))
        return 1;
    if ((y == 7 && x >= 1) || (x == 1 && y >= 8) || (y == h - 1 && x >= 2) || (x == w - 1 && y >= 8 && y <= h - 2))
        return 3;
    return 2;
}

TEST_F(BoxesTest, GroupIsAnEtchedGrooveBrokenByItsOpaqueTitle) {
    struct Case {
        const char* name;
        const char* title;
        int16_t w, h;
    };
    const Case cases[] = {{"no title", nullptr, 180, 90}, {"a title", "Style", 180, 90}, {"small", "Size", 60, 20}};
    for (const Case& c : cases) {
        // On the black desktop, so that every pixel of the group is its own.
        TGroupBox* g = new TGroupBox(400, 300, c.w, c.h, c.title);
        desktop->Add(g);
        Settle();
        int titleRight = -1;  // last column of the title's box
        if (c.title) {
            ASSERT_NE(g->title, nullptr);
            EXPECT_EQ(std::string(g->title), " " + std::string(c.title) + " ") << c.name;
            titleRight = 10 + SystemFont->TextWidth(g->title) - 1;
        } else {
            EXPECT_EQ(g->title, nullptr);
        }
        int inked = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint32_t p = Pixel(400 + x, 300 + y);
                if (x >= 10 && x <= titleRight && y < 15) {
                    // The title in black on its mid-grey background, over the groove.
                    ASSERT_TRUE(p == LibraryRGB(lcBlack) || p == LibraryRGB(lcMidGrey))
                        << c.name << " (" << x << ", " << y << ")";
                    inked += p == LibraryRGB(lcBlack);
                } else {
                    ASSERT_EQ(p, LibraryRGB(GrooveColour(x, y, c.w, c.h))) << c.name << " (" << x << ", " << y << ")";
                }
            }
        if (c.title) {
            EXPECT_GT(inked, 10) << c.name;
            // The groove's top rows are broken where the title's blanks are.
            EXPECT_EQ(Pixel(400 + 11, 300 + 6), LibraryRGB(lcMidGrey)) << c.name;
            EXPECT_EQ(Pixel(400 + titleRight, 300 + 7), LibraryRGB(lcMidGrey)) << c.name;
            EXPECT_EQ(Pixel(400 + titleRight + 1, 300 + 7), LibraryRGB(lcLightGrey)) << c.name;
        }
        // The system font's background is none again.
        EXPECT_EQ(SystemFont->textOption.bgColor, GrNOCOLOR) << c.name;
        delete g;
        Settle();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Check and radio boxes worked

enum class Means { mouse, space, hotLetter };

const char* MeansName(Means m) { return m == Means::mouse ? "mouse" : m == Means::space ? "Space" : "hot letter"; }

class BoxesMeansTest : public BoxesTest {
protected:
    void Work(TItemBox* box, Means means, int letter) {
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        switch (means) {
            case Means::mouse: ClickBox(box); break;
            case Means::space:
                box->Select();
                Key(' ');
                break;
            case Means::hotLetter: Key(letter); break;
        }
        Settle();
    }
};

TEST_F(BoxesMeansTest, CheckBoxesToggleTheirBits) {
    for (Means means : {Means::mouse, Means::space, Means::hotLetter}) {
        AddGroup();
        TCheckBox* bold = AddCheck(0x01, "&Bold");
        TCheckBox* italic = AddCheck(0x02, "&Italic");
        TCheckBox* under = AddCheck(0x04, "&Underlined");
        bold->Select();
        group->value = 0x10;  // a bit no box owns stays as it is
        Show();
        EXPECT_FALSE(CheckShown(italic)) << MeansName(means);
        Work(italic, means, 'I');
        EXPECT_EQ(group->value, 0x12) << MeansName(means);
        EXPECT_TRUE(CheckShown(italic)) << MeansName(means);
        EXPECT_FALSE(CheckShown(bold)) << MeansName(means);
        Work(under, means, 'U');
        EXPECT_EQ(group->value, 0x16) << MeansName(means);
        Work(italic, means, 'I');
        EXPECT_EQ(group->value, 0x14) << MeansName(means);
        EXPECT_FALSE(CheckShown(italic)) << MeansName(means);
        EXPECT_TRUE(CheckShown(under)) << MeansName(means);
        // Boxes post nothing.
        EXPECT_TRUE(shell->commands.empty()) << MeansName(means);
        delete group;
        group = nullptr;
        Settle();
    }
}

TEST_F(BoxesMeansTest, RadioBoxesChooseOneValueOfTheirGroup) {
    for (Means means : {Means::mouse, Means::space, Means::hotLetter}) {
        AddGroup();
        TRadioBox* small = AddRadio(0, "&Small");
        TRadioBox* medium = AddRadio(1, "&Medium");
        TRadioBox* large = AddRadio(2, "&Large");
        small->Select();
        Show();
        // The value starts at 0: the box of number 0 is the chosen one.
        EXPECT_TRUE(DotShown(small)) << MeansName(means);
        Work(large, means, 'L');
        EXPECT_EQ(group->value, 2) << MeansName(means);
        EXPECT_TRUE(DotShown(large)) << MeansName(means);
        EXPECT_FALSE(DotShown(small)) << MeansName(means);
        Work(medium, means, 'M');
        EXPECT_EQ(group->value, 1) << MeansName(means);
        EXPECT_TRUE(DotShown(medium)) << MeansName(means);
        EXPECT_FALSE(DotShown(large)) << MeansName(means);
        Work(medium, means, 'M');
        EXPECT_EQ(group->value, 1) << MeansName(means);
        EXPECT_TRUE(shell->commands.empty()) << MeansName(means);
        delete group;
        group = nullptr;
        Settle();
    }
}

TEST_F(BoxesTest, HotLettersTakeTheirCaseFromTheStyle) {
    struct Case {
        uint16_t style;
        int key;
        uint16_t value;
    };
    const Case cases[] = {{0, 'b', 0}, {0, 'B', 1}, {bsAnyCase, 'b', 1}, {bsAnyCase, 'B', 1}, {0, 'x', 0}};
    for (const Case& c : cases) {
        AddGroup();
        TCheckBox* box = AddCheck(1, "&Bold", c.style);
        AddCheck(2, "&Other", c.style)->Select();
        EXPECT_EQ(box->hotKey, 'B');
        Settle();
        Key(c.key);
        EXPECT_EQ(group->value, c.value) << "style " << c.style << " key " << char(c.key);
        delete group;
        group = nullptr;
        Settle();
    }
}

TEST_F(BoxesTest, ChoosingRedrawsTheSquaresWhoseMarksChangeAndNothingElse) {
    AddGroup();
    TRadioBox* first = AddRadio(0, "&First");
    TRadioBox* second = AddRadio(1, "&Second");
    TRadioBox* third = AddRadio(2, "&Third");
    Show();
    // The chosen box clicked again changes nothing and redraws nothing.
    first->Click();
    EXPECT_EQ(group->value, 0);
    EXPECT_TRUE(NothingDamaged());
    // Another box: the old and the new square, not the one between them.
    third->Click();
    EXPECT_EQ(group->value, 2);
    EXPECT_TRUE(Damaged(first));
    EXPECT_TRUE(Damaged(third));
    EXPECT_FALSE(Damaged(second));
    Repaint();
    // A check box always redraws its own square.
    delete group;
    AddGroup();
    TCheckBox* check = AddCheck(0, "&None");
    Show();
    check->Click();
    EXPECT_EQ(group->value, 0);
    EXPECT_TRUE(Damaged(check));
}

// Marks that change with another box's click are drawn again too, not only the clicked box's.
TEST_F(BoxesTest, BoxesSharingTheValueShowEachOthersChanges) {
    struct Case {
        const char* name;
        bool radios;  // the group mixes a check box (mask 1) with radio boxes 0 and 1
    };
    for (const Case& c : {Case{"check boxes with shared bits", false}, Case{"a check box among radio boxes", true}}) {
        AddGroup();
        TCheckBox* both = AddCheck(0x03, "&Both");
        if (!c.radios) {
            TCheckBox* low = AddCheck(0x01, "&Low");
            TCheckBox* high = AddCheck(0x02, "&High");
            Show();
            ClickBox(both);
            Settle();
            EXPECT_EQ(group->value, 3) << c.name;
            EXPECT_TRUE(CheckShown(low)) << c.name;
            EXPECT_TRUE(CheckShown(high)) << c.name;
            ClickBox(low);
            Settle();
            EXPECT_EQ(group->value, 2) << c.name;
            EXPECT_TRUE(CheckShown(both)) << c.name;  // bit 2 is still set
            EXPECT_FALSE(CheckShown(low)) << c.name;
        } else {
            TRadioBox* zero = AddRadio(0, "&Zero");
            TRadioBox* three = AddRadio(3, "&Three");
            Show();
            EXPECT_TRUE(DotShown(zero)) << c.name;
            ClickBox(both);
            Settle();
            EXPECT_EQ(group->value, 3) << c.name;
            EXPECT_TRUE(CheckShown(both)) << c.name;
            EXPECT_TRUE(DotShown(three)) << c.name;
            EXPECT_FALSE(DotShown(zero)) << c.name;
            ClickBox(zero);
            Settle();
            EXPECT_EQ(group->value, 0) << c.name;
            EXPECT_FALSE(CheckShown(both)) << c.name;
            EXPECT_FALSE(DotShown(three)) << c.name;
        }
        delete group;
        group = nullptr;
        Settle();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Moving among the boxes

TEST_F(BoxesTest, UpAndDownMoveAmongTheBoxesAndWrapPassingDisabledOnes) {
    AddGroup();
    TCheckBox* a = AddCheck(1, "&A");
    TCheckBox* b = AddCheck(2, "&B");
    TCheckBox* c = AddCheck(4, "&C");
    a->Select();
    Settle();
    struct Step {
        uint16_t key;
        TCheckBox* selected;
    };
    const Step steps[] = {{kbDown, b}, {kbDown, c}, {kbDown, a}, {kbUp, c}, {kbUp, b}, {kbUp, a}};
    for (const Step& s : steps) {
        Key(KitKeyFromKey(s.key));
        EXPECT_TRUE(s.selected->GetState(sfSelected)) << std::hex << s.key;
        EXPECT_TRUE(s.selected->IsFocused());
    }
    for (TCheckBox* box : {a, b, c}) EXPECT_EQ(box->GetState(sfSelected) != 0, box == a);
    EXPECT_EQ(group->value, 0);  // moving works nothing
    // A disabled box is passed over both ways.
    b->SetState(sfDisabled);
    Key(KitKeyFromKey(kbDown));
    EXPECT_TRUE(c->GetState(sfSelected));
    Key(KitKeyFromKey(kbUp));
    EXPECT_TRUE(a->GetState(sfSelected));
    // The focus outline went with the selection.
    Show();
    const TPoint pa = ScreenOf(a), pc = ScreenOf(c);
    EXPECT_EQ(Pixel(pa.x + 18, pa.y + 8), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(pc.x + 18, pc.y + 8), LibraryRGB(lcMidGrey));
}

TEST_F(BoxesTest, TabLeavesTheGroupAsAWholeAndComesBack) {
    AddGroup();
    TCheckBox* a = AddCheck(1, "&A");
    TCheckBox* b = AddCheck(2, "&B");
    auto* after = new TButton(220, 20, 60, 23, 4711, 0, 0);
    window->Add(after);
    group->Select();
    b->Select();
    Show();
    ASSERT_TRUE(b->IsFocused());
    // The box never takes Tab itself.
    EXPECT_EQ(b->HandleKey(kbTab, 0), 0);
    EXPECT_EQ(b->HandleKey(kbShiftTab, 0), 0);
    Key(kbTab);
    EXPECT_TRUE(after->GetState(sfSelected));
    EXPECT_FALSE(group->GetState(sfSelected));
    EXPECT_FALSE(b->IsFocused());
    EXPECT_TRUE(b->GetState(sfSelected));  // the group keeps its own selection
    EXPECT_FALSE(a->GetState(sfSelected));
    // The outline went with the focus.
    const TPoint pb = ScreenOf(b);
    EXPECT_EQ(Pixel(pb.x + 18, pb.y + 8), LibraryRGB(lcMidGrey));
    HeadlessPushKey(0x10F, kbLeftShift);  // Shift-Tab
    Settle();
    EXPECT_TRUE(group->GetState(sfSelected));
    EXPECT_TRUE(b->IsFocused());
    EXPECT_EQ(Pixel(pb.x + 18, pb.y + 8), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(group->value, 0);
}

TEST_F(BoxesTest, SpaceWithNoBoxSelectedWorksTheBoxHeardFirst) {
    AddGroup();
    TCheckBox* a = AddCheck(1, "&A");
    TCheckBox* b = AddCheck(2, "&B");
    b->Deselect();
    ASSERT_FALSE(a->GetState(sfSelected));
    ASSERT_TRUE(group->IsFocused());
    Key(' ');
    // The boxes hear it from the last child back: b is first.
    EXPECT_EQ(group->value, 2);
}

// Space, Up and Down act only within the group that holds the focus. With the focus elsewhere (on a
// disabled button, in an edit line, on a gadget that takes no keys) they reach no box: before, Space worked
// the selected radio box of an unfocused group (and OK would store it), and Up or Down moved the selection
// inside a group the user was not on. The hot letters still reach every box.
TEST_F(BoxesTest, SpaceUpAndDownReachNoBoxOfAGroupWithoutTheFocus) {
    enum Holder { disabledButton, editLine, quietZone };
    struct Case {
        const char* name;
        Holder holder;
    };
    const Case cases[] = {
        {"a disabled button", disabledButton},
        {"an edit line", editLine},
        {"a gadget that takes no keys", quietZone},
    };
    for (const Case& c : cases) {
        TGroupBox* checks = new TGroupBox(10, 10, 130, 80, "Style");
        TCheckBox* a = new TCheckBox(10, 20, 110, 0, 1, "&A");
        TCheckBox* b = new TCheckBox(10, 44, 110, 0, 2, "&B");
        checks->Add(a);
        checks->Add(b);
        TGroupBox* radios = new TGroupBox(150, 10, 130, 100, "Size");
        TRadioBox* r0 = new TRadioBox(10, 20, 110, 0, 0, "&Small");
        TRadioBox* r1 = new TRadioBox(10, 44, 110, 0, 1, "&Medium");
        TRadioBox* r2 = new TRadioBox(10, 68, 110, 0, 2, "&Large");
        for (TRadioBox* r : {r0, r1, r2}) radios->Add(r);
        window->Add(checks);
        window->Add(radios);
        TZone* holder = nullptr;
        switch (c.holder) {
            case disabledButton: holder = new TButton(10, 150, 60, 23, 4711, 0, bsDisabled); break;
            case editLine: holder = new TEditLine(80, 150, 150, 20, 5, 1); break;
            case quietZone:
                holder = new TZone(240, 150, 20, 20);
                holder->options |= ofSelectable;
                break;
        }
        window->Add(holder);
        holder->Select();  // a disabled gadget can hold the focus too: the one added last does
        Show();
        ASSERT_TRUE(holder->IsFocused()) << c.name;
        ASSERT_TRUE(b->GetState(sfSelected) && r2->GetState(sfSelected)) << c.name;
        for (uint16_t key : {uint16_t(' '), kbUp, kbDown, kbUp, kbDown, kbDown}) {
            Key(KitKeyFromKey(key));
            EXPECT_EQ(checks->value, 0) << c.name << ", key " << std::hex << key;
            EXPECT_EQ(radios->value, 0) << c.name << ", key " << std::hex << key;
            EXPECT_TRUE(b->GetState(sfSelected)) << c.name << ", key " << std::hex << key;
            EXPECT_TRUE(r2->GetState(sfSelected)) << c.name << ", key " << std::hex << key;
            EXPECT_TRUE(holder->IsFocused()) << c.name << ", key " << std::hex << key;
        }
        EXPECT_FALSE(DotShown(r2)) << c.name;
        EXPECT_TRUE(DotShown(r0)) << c.name;
        // The hot letters work from anywhere (an edit line types them itself).
        if (c.holder != editLine) {
            Key('A');
            Key('M');
            EXPECT_EQ(checks->value, 1) << c.name;
            EXPECT_EQ(radios->value, 1) << c.name;
        }
        // Once the group has the focus, Space works its selected box again.
        radios->Select();
        Key(' ');
        EXPECT_EQ(radios->value, 2) << c.name;
        while (window->firstChild) delete window->firstChild;
        Settle();
    }
}

// A click on a box gives it the focus, from wherever the focus was, so that the next Space works the box
// clicked. Before, the focus stayed where it was and Space acted on another box, or on a button.
TEST_F(BoxesTest, AClickOnABoxGivesItTheFocus) {
    enum From { outsideButton, sameGroup, otherGroup };
    struct Case {
        const char* name;
        From from;
        bool radio;
    };
    const Case cases[] = {
        {"check box, the focus on a button", outsideButton, false},
        {"check box, the focus on another box of its group", sameGroup, false},
        {"check box, the focus in another group", otherGroup, false},
        {"radio box, the focus on a button", outsideButton, true},
        {"radio box, the focus on another box of its group", sameGroup, true},
        {"radio box, the focus in another group", otherGroup, true},
    };
    for (const Case& c : cases) {
        TGroupBox* mine = new TGroupBox(10, 10, 130, 80, "Mine");
        TItemBox* first = c.radio ? static_cast<TItemBox*>(new TRadioBox(10, 20, 110, 0, 0, "&First"))
                                  : static_cast<TItemBox*>(new TCheckBox(10, 20, 110, 0, 1, "&First"));
        TItemBox* second = c.radio ? static_cast<TItemBox*>(new TRadioBox(10, 44, 110, 0, 1, "&Second"))
                                   : static_cast<TItemBox*>(new TCheckBox(10, 44, 110, 0, 2, "&Second"));
        mine->Add(first);
        mine->Add(second);
        TGroupBox* others = new TGroupBox(150, 10, 130, 80, "Others");
        TCheckBox* elsewhere = new TCheckBox(10, 20, 110, 0, 4, "&Elsewhere");
        others->Add(elsewhere);
        TButton* button = new TButton(10, 150, 60, 23, 4711, 0, 0);
        window->Add(mine);
        window->Add(others);
        window->Add(button);
        switch (c.from) {
            case outsideButton: button->Select(); break;
            case sameGroup: mine->Select(); second->Select(); break;
            case otherGroup: others->Select(); break;
        }
        Show();
        // The box clicked is the first, which neither Add nor the set-up selected.
        ASSERT_FALSE(first->GetState(sfSelected)) << c.name;
        ClickBox(first);
        Settle();
        EXPECT_EQ(mine->value, c.radio ? 0 : 1) << c.name;
        EXPECT_TRUE(first->IsFocused()) << c.name;
        EXPECT_FALSE(second->GetState(sfSelected)) << c.name;
        EXPECT_FALSE(button->IsFocused()) << c.name;
        EXPECT_FALSE(elsewhere->IsFocused()) << c.name;
        // The focus outline shows around the label of the box clicked, and nowhere else.
        const TPoint pf = ScreenOf(first), ps = ScreenOf(second);
        EXPECT_EQ(Pixel(pf.x + 18, pf.y + 8), LibraryRGB(lcDarkGrey)) << c.name;
        EXPECT_EQ(Pixel(ps.x + 18, ps.y + 8), LibraryRGB(lcMidGrey)) << c.name;
        // The next Space works the box clicked: a check box goes off again; Down moves on from it.
        shell->commands.clear();
        Key(' ');
        EXPECT_EQ(mine->value, 0) << c.name;
        EXPECT_EQ(shell->Count(4711), 0) << c.name;
        EXPECT_EQ(others->value, 0) << c.name;
        Key(KitKeyFromKey(kbDown));
        EXPECT_TRUE(second->IsFocused()) << c.name;
        while (window->firstChild) delete window->firstChild;
        Settle();
    }
}

TEST_F(BoxesTest, DisabledBoxIgnoresTheMouseAndEveryKey) {
    AddGroup();
    TCheckBox* off = AddCheck(1, "&Frozen", bsDisabled);
    EXPECT_TRUE(off->GetState(sfDisabled));
    EXPECT_EQ(off->style & bsDisabled, 0);
    ASSERT_TRUE(off->IsFocused());
    Show();
    ClickBox(off);
    EXPECT_FALSE(off->GetState(sfPressed));
    for (uint16_t key : {uint16_t(' '), uint16_t('F'), kbUp, kbDown}) {
        EXPECT_EQ(off->HandleKey(key, 0), 0) << std::hex << key;
        Key(KitKeyFromKey(key));
    }
    EXPECT_EQ(group->value, 0);
    EXPECT_TRUE(off->IsFocused());
    EXPECT_FALSE(CheckShown(off));
    // Tab still leaves the group.
    auto* after = new TButton(220, 20, 60, 23, 4711, 0, 0);
    window->Add(after);
    group->Select();
    Key(kbTab);
    EXPECT_TRUE(after->GetState(sfSelected));
}

// ---------------------------------------------------------------------------------------------------------
// Construction

TEST_F(BoxesTest, LabelIsCutToTheWidthLessTwentyAndGivesTheHotKey) {
    const int16_t whole = SystemFont->MnemonicTextWidth("Bold &Later");
    const int16_t before = SystemFont->MnemonicTextWidth("Bold ");
    struct Case {
        const char* label;
        int16_t width;
        const char* kept;
        uint16_t hotKey;
    };
    const Case cases[] = {
        {"Bold &Later", int16_t(whole + 20), "Bold &Later", 'L'},
        {"Bold &Later", int16_t(whole + 19), "Bold &Late", 'L'},
        {"Bold &Later", int16_t(before + 20 + 1), "Bold ", 0},  // the hot letter went with the cut
        {"&Bold", 10, "", 0},
        {"Plain", 200, "Plain", 0},
        {"\x8e&\x82t\x82", 200, "\x8e&\x82t\x82", 0x82},  // a letter of the upper half of the code page
    };
    for (const Case& c : cases) {
        TCheckBox box(0, 0, c.width, 0, 1, c.label);
        ASSERT_NE(box.label, nullptr) << c.label;
        EXPECT_STREQ(box.label, c.kept) << c.label << " in " << c.width;
        if (box.label[0]) {
            EXPECT_LE(SystemFont->MnemonicTextWidth(box.label), c.width - 20);
        }
        EXPECT_EQ(box.hotKey, c.hotKey) << c.label << " in " << c.width;
    }
    TRadioBox none(0, 0, 100, 0, 3, nullptr);
    EXPECT_EQ(none.label, nullptr);
    EXPECT_EQ(none.hotKey, 0);
}

TEST_F(BoxesTest, ConstructorsSetTheFixedParts) {
    TItemBox fromRect(TRect(5, 6, 104, 50), bsAnyCase, "&Go");
    EXPECT_EQ(fromRect.bounds, TRect(5, 6, 104, 21));  // the corner and the width; always 16 high
    EXPECT_EQ(fromRect.command, 0);
    EXPECT_EQ(fromRect.hotKey, 'G');
    EXPECT_EQ(fromRect.style, bsAnyCase);
    EXPECT_EQ(fromRect.ownArea, TRect(0, 0, 15, 15));
    EXPECT_TRUE(fromRect.HasOption(ofSelectable));
    EXPECT_TRUE(fromRect.HasOption(ofUnfocusedKeys));

    TCheckBox check(1, 2, 120, 0, 0x8001, "C");
    EXPECT_EQ(check.mask, 0x8001);
    EXPECT_EQ(check.ownArea, TRect(0, 0, 15, 15));
    ASSERT_NE(check.checkMark, nullptr);
    EXPECT_EQ(check.checkMark->width, 9);
    EXPECT_EQ(check.checkMark->height, 10);
    TRadioBox radio(1, 2, 120, 0, 7, "R");
    EXPECT_EQ(radio.choiceValue, 7);
    ASSERT_NE(radio.dot, nullptr);
    EXPECT_EQ(radio.dot->width, 9);
    EXPECT_EQ(radio.raisedCircle->width, 16);
    EXPECT_EQ(radio.sunkenCircle->height, 16);
    // The loader's default objects have their pictures too.
    TCheckBox defaultCheck;
    TRadioBox defaultRadio;
    EXPECT_NE(defaultCheck.checkMark, nullptr);
    EXPECT_NE(defaultRadio.dot, nullptr);
    EXPECT_EQ(defaultCheck.classId, TCheckBox::ClassId);
    EXPECT_EQ(defaultRadio.classId, TRadioBox::ClassId);

    TGroupBox g(TRect(10, 20, 109, 79), "T");
    EXPECT_EQ(g.bounds, TRect(10, 20, 109, 79));
    EXPECT_STREQ(g.title, " T ");
    EXPECT_EQ(g.value, 0);
    EXPECT_TRUE(g.HasOption(ofSelectable));
    EXPECT_TRUE(g.HasOption(ofUnfocusedKeys));
}

// ---------------------------------------------------------------------------------------------------------
// The group's data

TEST_F(BoxesTest, GroupRecordIsItsValueThenItsChildrensRecords) {
    AddGroup();
    AddCheck(1, "&A");
    TRadioBox* radio = AddRadio(2, "&B");
    EXPECT_EQ(group->DataSize(), 2);
    uint8_t record[6];
    std::memset(record, 0xEE, sizeof record);
    group->value = 0x1234;
    group->GetData(record);
    uint16_t word;
    std::memcpy(&word, record, 2);
    EXPECT_EQ(word, 0x1234);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(record[i], 0xEE) << "byte " << i;  // exactly 2 bytes written

    // SetData takes the value and redraws the marks.
    Show();
    const uint16_t two = 2;
    std::memcpy(record, &two, 2);
    group->SetData(record);
    EXPECT_EQ(group->value, 2);
    EXPECT_FALSE(NothingDamaged());
    Settle();
    EXPECT_TRUE(DotShown(radio));

    // A child with data of its own: its record follows the group's value instead of sharing its bytes.
    TGroupBox* inner = new TGroupBox(10, 90, 100, 30, "Inner");
    group->Add(inner);
    EXPECT_EQ(group->DataSize(), 4);
    const uint16_t in[2] = {0x1111, 0x2222};
    group->SetData(in);
    EXPECT_EQ(group->value, 0x1111);
    EXPECT_EQ(inner->value, 0x2222);
    uint16_t out[3] = {0, 0, 0xABCD};
    group->GetData(out);
    EXPECT_EQ(out[0], 0x1111);
    EXPECT_EQ(out[1], 0x2222);
    EXPECT_EQ(out[2], 0xABCD);
}

// ---------------------------------------------------------------------------------------------------------
// Boxes outside a group

TEST_F(BoxesTest, BoxOutsideAGroupIsDrawnUnmarkedAndClickedWithoutEffect) {
    // Straight in the window: the window has no group value.
    auto* check = new TCheckBox(10, 20, 150, 0, 0xFFFF, "&Check");
    auto* radio = new TRadioBox(10, 48, 150, 0, 0, "&Radio");
    window->Add(check);
    window->Add(radio);
    EXPECT_EQ(check->Group(), nullptr);
    Show();
    EXPECT_EQ(SquareMismatch(check, Bevel(false)), "");
    EXPECT_EQ(SquareMismatch(radio, FromMap(RaisedCircleMap)), "");
    ClickBox(check);
    ClickBox(radio);
    radio->Select();
    Key(' ');
    Key('C');
    Settle();
    EXPECT_EQ(SquareMismatch(check, Bevel(false)), "");
    EXPECT_EQ(SquareMismatch(radio, FromMap(RaisedCircleMap)), "");
    EXPECT_TRUE(shell->commands.empty());

    // Loaded from a stream into a parent that is no group.
    const std::string path = StreamPath();
    {
        TZone parent(0, 0, 200, 100);
        parent.Add(new TCheckBox(10, 10, 150, 0, 1, "&Loaded"));
        TStream out(path.c_str(), smWrite);
        parent.Store(out);
    }
    ErrorCode = 0;
    TStream in(path.c_str(), smRead);
    TAtom* loaded = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    auto* zone = dynamic_cast<TZone*>(loaded);
    ASSERT_NE(zone, nullptr);
    zone->Locate(10, 100, 200, 60);
    window->Add(zone);
    auto* back = dynamic_cast<TCheckBox*>(zone->firstChild);
    ASSERT_NE(back, nullptr);
    Show();
    EXPECT_EQ(SquareMismatch(back, Bevel(false)), "");
    ClickBox(back);
    Settle();
    EXPECT_EQ(SquareMismatch(back, Bevel(false)), "");
    std::remove(path.c_str());
}

// ---------------------------------------------------------------------------------------------------------
// Stored forms

TEST_F(BoxesTest, StoredGroupOfBoxesLoadsBackWithTheObjectsAfterIt) {
    const std::string path = StreamPath();
    TZone root(0, 0, 300, 200);
    auto* g = new TGroupBox(5, 6, 200, 120, "Style");
    g->Add(new TCheckBox(10, 20, 150, bsAnyCase, 0x8001, "&Bold"));
    g->Add(new TRadioBox(10, 48, 150, 0, 7, "&Seven"));
    g->value = 5;
    root.Add(g);
    root.Add(new TButton(220, 6, 40, 20, 4711, 'K', 0));
    ErrorCode = 0;
    StoreInto(path, root);
    ASSERT_EQ(ErrorCode, 0);
    const std::vector<uint8_t> bytes = ReadBytes(path);

    {
        TStream in(path.c_str(), smRead);
        TAtom* loaded = LoadObject(in);
        ASSERT_EQ(ErrorCode, 0);
        ASSERT_NE(loaded, nullptr);
        auto* group2 = dynamic_cast<TGroupBox*>(loaded->firstChild);
        ASSERT_NE(group2, nullptr);
        EXPECT_EQ(group2->classId, TGroupBox::ClassId);
        EXPECT_STREQ(group2->title, " Style ");  // stored with its spaces, read unchanged
        EXPECT_EQ(group2->value, 0);            // not stored
        EXPECT_EQ(group2->bounds, g->bounds);
        auto* check = dynamic_cast<TCheckBox*>(group2->firstChild);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->classId, TCheckBox::ClassId);
        EXPECT_STREQ(check->label, "&Bold");
        EXPECT_EQ(check->mask, 0x8001);
        EXPECT_EQ(check->hotKey, 'B');
        EXPECT_EQ(check->style, bsAnyCase);
        EXPECT_EQ(check->ownArea, TRect(0, 0, 15, 15));
        EXPECT_NE(check->checkMark, nullptr);
        EXPECT_EQ(check->Group(), group2);
        auto* radio = dynamic_cast<TRadioBox*>(check->next);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->classId, TRadioBox::ClassId);
        EXPECT_STREQ(radio->label, "&Seven");
        EXPECT_EQ(radio->choiceValue, 7);
        EXPECT_EQ(radio->ownArea, TRect(0, 0, 15, 15));
        EXPECT_NE(radio->dot, nullptr);
        EXPECT_NE(radio->sunkenCircle, nullptr);
        auto* button = dynamic_cast<TButton*>(group2->next);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->command, 4711);
        EXPECT_EQ(button->hotKey, 'K');
        EXPECT_EQ(button->next, nullptr);
        // The loaded boxes work their loaded group.
        radio->Click();
        EXPECT_EQ(group2->value, 7);
        check->Click();
        EXPECT_EQ(group2->value, 0x8006);
        delete loaded;
    }

    // The mask is stored sign-extended to 4 bytes just before the radio box; the choice ends its record.
    const std::vector<uint8_t> mask = {0x01, 0x80, 0xFF, 0xFF};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), mask.begin(), mask.end()), bytes.end());
    const std::vector<uint8_t> title = {7, 0, ' ', 'S', 't', 'y', 'l', 'e', ' '};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), title.begin(), title.end()), bytes.end());

    // Every cut of the stream ends in an error and no object.
    ExpectEveryCutFails(path, 5);
}

// The whole stream of a group holding a check box and a radio box, field by field: head, children, then each
// class level's fields, base first; 16-bit values as four bytes sign-extended, texts counted.
TEST_F(BoxesTest, StoredGroupIsItsBytesFieldByField) {
    const std::string path = StreamPath();
    TGroupBox g(5, 6, 200, 120, "Style");
    auto* check = new TCheckBox(10, 20, 150, bsAnyCase | bsShiftHotKey, 0x8001, "&Bold");
    auto* radio = new TRadioBox(10, 48, 150, bsDisabled, 0xFFFE, "R&ound");
    g.Add(check);
    g.Add(radio);
    g.value = 0x1234;  // not stored
    ErrorCode = 0;
    StoreInto(path, g);
    ASSERT_EQ(ErrorCode, 0);

    std::vector<uint8_t> want;
    auto u16 = [&](uint16_t v) {
        want.push_back(uint8_t(v));
        want.push_back(uint8_t(v >> 8));
    };
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i) want.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    auto text = [&](const char* t) {
        u16(uint16_t(std::strlen(t)));
        for (const char* c = t; *c; ++c) want.push_back(uint8_t(*c));
    };
    auto rect = [&](const TRect& r) {
        for (int16_t v : {r.a.x, r.a.y, r.b.x, r.b.y}) i32(v);
    };
    auto zone = [&](TZone& z) {
        i32(int16_t(z.state));
        i32(int16_t(z.options));
        rect(z.bounds);
        rect(z.client);
    };
    auto item = [&](TItemBox& b, const char* label) {
        zone(b);
        i32(b.command);
        i32(int16_t(b.hotKey));
        i32(int16_t(b.style));
        text(label);
    };
    u16(TGroupBox::ClassId);
    i32(2);
    u16(TCheckBox::ClassId);
    i32(0);
    item(*check, "&Bold");
    i32(int32_t(0xFFFF8001));  // the mask, sign-extended
    u16(TRadioBox::ClassId);
    i32(0);
    item(*radio, "R&ound");
    i32(-2);  // the choice, sign-extended
    zone(g);
    text(" Style ");
    // The fields as the boxes' constructors left them.
    EXPECT_EQ(check->command, 0);
    EXPECT_EQ(check->hotKey, 'B');
    EXPECT_EQ(check->style, bsAnyCase | bsShiftHotKey);
    EXPECT_EQ(radio->hotKey, 'o');
    EXPECT_EQ(radio->style, 0);
    EXPECT_TRUE(radio->GetState(sfDisabled));
    EXPECT_EQ(ReadBytes(path), want);

    // And loaded back, the same bytes again.
    {
        TStream in(path.c_str(), smRead);
        TAtom* loaded = LoadObject(in);
        ASSERT_EQ(ErrorCode, 0);
        ASSERT_NE(loaded, nullptr);
        const std::string again = path + ".again";
        {
            TStream out(again.c_str(), smWrite);
            loaded->Store(out);
        }
        EXPECT_EQ(ReadBytes(again), want);
        delete loaded;
        std::remove(again.c_str());
    }
    std::remove(path.c_str());
}

TEST(BoxesModule, StartAndCloseLeaveTheRegisterAsItIs) {
    StartGadgets();
    const int16_t before = RegisterCount;
    BoxesStart();
    BoxesClose();
    EXPECT_EQ(RegisterCount, before);
    // The gadgets module registered the boxes at their ids.
    EXPECT_EQ(TGroupBox::ClassId, 0x13);
    EXPECT_EQ(TItemBox::ClassId, 0x14);
    EXPECT_EQ(TCheckBox::ClassId, 0x15);
    EXPECT_EQ(TRadioBox::ClassId, 0x16);
    for (uint16_t id = 0x13; id <= 0x16; ++id) {
        TAtom* built = RegisteredPrototype(id)->Build();
        EXPECT_EQ(built->classId, id);
        EXPECT_STREQ(built->className, KnownClasses[id].name);
        delete built;
    }
}

TEST_F(BoxesTest, SetTitleRedrawsTheTopBandAsAGroupBuiltWithThatTitle) {
    const int x = 400, y = 300, w = 180, h = 90;
    const int band = std::max(7, SystemFont->TextHeight(" ") - 1);
    const char* titles[] = {"Colour", nullptr, "A title longer than the first"};
    for (const char* title : titles) {
        TGroupBox* g = new TGroupBox(int16_t(x), int16_t(y), w, h, "Style");
        desktop->Add(g);
        Settle();
        g->SetTitle(title);
        TRect damaged(0, 0, -1, -1);
        for (TScreenZone* node = desktop->damage ? First(desktop->damage) : nullptr; node; node = Next(node))
            damaged = IsEmpty(damaged) ? node->rect : Union(damaged, node->rect);
        EXPECT_EQ(damaged, TRect(x, y, x + w - 1, y + band)) << (title ? title : "none");
        Settle();
        std::vector<uint32_t> shown;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) shown.push_back(HeadlessPixelRGB(x + i, y + j));
        delete g;
        TGroupBox* fresh = new TGroupBox(int16_t(x), int16_t(y), w, h, title);
        desktop->Add(fresh);
        Settle();
        std::vector<uint32_t> expected;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) expected.push_back(HeadlessPixelRGB(x + i, y + j));
        EXPECT_EQ(shown, expected) << (title ? title : "none");
        delete fresh;
        Settle();
    }
}

}  // namespace
