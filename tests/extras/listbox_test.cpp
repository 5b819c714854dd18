// The list box on the headless display, with the extras module started: the keys, the letters, clicks, the
// wheel, a list of a hundred thousand items, the record and the stored form; and the module's register.
#include <cstdio>
#include <string>
#include <vector>

#include "core/stream.h"
#include "extras/extras.h"
#include "extras/listbox.h"
#include "gadgets/lift.h"
#include "graphics/fonts.h"
#include "support/gadgets.h"
#include "support/streams.h"

using namespace kavro;

namespace {

class ListBoxTest : public GadgetTest {
protected:
    TListBox* list = nullptr;

    void SetUp() override {
        GadgetTest::SetUp();
        StartExtras();
        list = new TListBox(10, 10, 200, 150);
        window->Add(list);
        list->Select();
        Settle();
    }
    void Fill(int32_t n) {
        char text[32];
        for (int32_t i = 0; i < n; ++i) {
            std::snprintf(text, sizeof text, "Item %06ld", long(i));
            list->AddItem(text);
        }
        Settle();
    }
    // The screen point of the middle of the line on show at row (from 0).
    TPoint LinePoint(int32_t row) {
        const TPoint o = ScreenOf(list);
        const int lh = SystemFont->TextHeight(nullptr);
        return TPoint(int16_t(o.x + 40), int16_t(o.y + 2 + row * lh + lh / 2));
    }
    bool InView(int32_t index) { return index >= list->top && index < list->top + list->LinesShown(); }
};

TEST_F(ListBoxTest, TheModuleRegistersTheListBoxAtItsFixedId) {
    EXPECT_TRUE(ExtrasStarted());
    EXPECT_EQ(TListBox::ClassId, 0x2D);
    ASSERT_NE(RegisteredPrototype(0x2D), nullptr);
    EXPECT_STREQ(RegisteredPrototype(0x2D)->className, "TListBox");
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView) {
    Fill(1000);
    const int32_t page = list->LinesShown() - 1;
    struct Case {
        uint16_t key;
        int32_t selected;
    };
    const Case cases[] = {
        {kbDown, 0},           {kbDown, 1},   {kbUp, 0},        {kbUp, 0},         {kbPgDn, page},
        {kbPgDn, 2 * page},    {kbPgUp, page}, {kbEnd, 999},    {kbDown, 999},     {kbPgUp, 999 - page},
        {kbHome, 0},           {kbPgUp, 0},
    };
    int posted = shell->Count(cmListSelected);
    for (const Case& c : cases) {
        const int32_t before = list->Selected();
        Key(KitKeyFromKey(c.key));
        EXPECT_EQ(list->Selected(), c.selected) << "key " << std::hex << c.key;
        EXPECT_TRUE(InView(c.selected)) << "key " << std::hex << c.key;
        posted += before != c.selected;
        EXPECT_EQ(shell->Count(cmListSelected), posted);
    }
    EXPECT_EQ(shell->commands.back().object, static_cast<void*>(list));
}

TEST_F(ListBoxTest, ALetterGoesToTheNextItemStartingWithItInEitherCase) {
    for (const char* name : {"apple", "Banana", "avocado", "berry", "Cherry", "7 seas"}) list->AddItem(name);
    Settle();
    struct Case {
        uint16_t key;
        int32_t selected;
    };
    const Case cases[] = {{'b', 1}, {'B', 3}, {'b', 1}, {'A', 2}, {'a', 0}, {'c', 4}, {'7', 5}, {'z', 5}};
    for (const Case& c : cases) {
        Key(KitKeyFromKey(c.key));
        EXPECT_EQ(list->Selected(), c.selected) << char(c.key);
    }
}

TEST_F(ListBoxTest, AClickSelectsADoubleClickOrEnterChooses) {
    Fill(50);
    const TPoint third = LinePoint(2);
    MoveTo(third.x, third.y);
    LeftDown();
    LeftUp();
    EXPECT_EQ(list->Selected(), 2);
    EXPECT_EQ(shell->Count(cmListChosen), 0);
    HeadlessAdvanceClock(100);
    const TPoint fifth = LinePoint(4);
    MoveTo(fifth.x, fifth.y);
    LeftDown();
    LeftUp();
    LeftDown();
    LeftUp();
    EXPECT_EQ(list->Selected(), 4);
    EXPECT_EQ(shell->Count(cmListChosen), 1);
    Key(KitKeyFromKey(kbEnter));
    EXPECT_EQ(shell->Count(cmListChosen), 2);
    EXPECT_EQ(shell->commands.back().object, static_cast<void*>(list));
    // A press below the last item selects nothing new.
    list->Clear();
    list->AddItem("only");
    Settle();
    MoveTo(LinePoint(5).x, LinePoint(5).y);
    HeadlessAdvanceClock(100);
    LeftDown();
    LeftUp();
    EXPECT_EQ(list->Selected(), -1);
}

TEST_F(ListBoxTest, TheWheelScrollsThreeLinesANotchWithinTheList) {
    Fill(100);
    const TPoint at = LinePoint(1);
    struct Case {
        int notches;
        int32_t top;
    };
    const int32_t most = 100 - list->LinesShown();
    const Case cases[] = {{1, 3}, {2, 9}, {-1, 6}, {-10, 0}, {100, most}};
    for (const Case& c : cases) {
        Wheel(at.x, at.y, c.notches);
        EXPECT_EQ(list->top, c.top) << c.notches;
    }
    EXPECT_EQ(list->Selected(), -1);
}

TEST_F(ListBoxTest, AHundredThousandItemsReachTheLastOneByKeyLiftAndWheel) {
    Fill(100000);
    Key(KitKeyFromKey(kbEnd));
    EXPECT_EQ(list->Selected(), 99999);
    EXPECT_EQ(list->ItemAt(LinePoint(list->LinesShown() - 1)), 99999);
    Key(KitKeyFromKey(kbHome));
    EXPECT_EQ(list->top, 0);
    // The lift's page steps go all the way down.
    TLift* lift = list->lift;
    ASSERT_NE(lift, nullptr);
    for (int i = 0; i < 40000 && list->top + list->LinesShown() < 100000; ++i) lift->PageNext();
    Settle();
    EXPECT_EQ(list->top + list->LinesShown(), 100000);
    EXPECT_EQ(list->ItemAt(LinePoint(list->LinesShown() - 1)), 99999);
    Key(KitKeyFromKey(kbHome));
    for (int i = 0; i < 40; ++i) Wheel(LinePoint(0).x, LinePoint(0).y, 1000);
    EXPECT_EQ(list->top + list->LinesShown(), 100000);
}

TEST_F(ListBoxTest, RecordIsTheSelectedIndexInFourBytes) {
    Fill(20);
    EXPECT_EQ(list->DataSize(), 4);
    struct Case {
        int32_t set, selected;
        uint8_t bytes[4];
    };
    const Case cases[] = {
        {7, 7, {7, 0, 0, 0}}, {-1, -1, {0xFF, 0xFF, 0xFF, 0xFF}}, {19, 19, {19, 0, 0, 0}}, {500, 19, {19, 0, 0, 0}}};
    for (const Case& c : cases) {
        const uint8_t in[4] = {uint8_t(c.set), uint8_t(c.set >> 8), uint8_t(c.set >> 16), uint8_t(c.set >> 24)};
        list->SetData(in);
        EXPECT_EQ(list->Selected(), c.selected);
        uint8_t out[4] = {};
        list->GetData(out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(c.bytes, c.bytes + 4)) << c.set;
    }
}

TEST_F(ListBoxTest, StoredListLoadsBackWithItsItemsAndItsLift) {
    const std::string path = StreamPath();
    TZone root(0, 0, 300, 200);
    TListBox* stored = new TListBox(5, 5, 150, 100);
    root.Add(stored);
    for (const char* name : {"first", "", "third line"}) stored->AddItem(name);
    StoreInto(path, root);
    ASSERT_EQ(ErrorCode, 0);
    TStream in(path.c_str(), smRead);
    TAtom* loaded = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_NE(loaded, nullptr);
    TListBox* back = AtomCast<TListBox>(loaded->firstChild);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bounds, stored->bounds);
    ASSERT_EQ(back->ItemCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(back->ItemText(i), stored->ItemText(i));
    ASSERT_NE(static_cast<TLift*>(back->lift), nullptr);
    EXPECT_EQ(static_cast<TLift*>(back->lift)->parent, back);
    delete loaded;
    ExpectEveryCutFails(path, 3);
}

TEST_F(ListBoxTest, RemoveAndClearKeepTheSelectionOnItsItem) {
    for (const char* name : {"a", "b", "c", "d"}) list->AddItem(name);
    list->SetSelected(2);
    list->RemoveItem(0);
    EXPECT_EQ(list->Selected(), 1);
    EXPECT_STREQ(list->ItemText(1), "c");
    list->RemoveItem(1);
    EXPECT_EQ(list->Selected(), -1);
    list->RemoveItem(7);  // refused
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->ItemText(2), nullptr);
    list->Clear();
    EXPECT_EQ(list->ItemCount(), 0);
    Key(KitKeyFromKey(kbDown));
    EXPECT_EQ(list->Selected(), -1);
}

}  // namespace
