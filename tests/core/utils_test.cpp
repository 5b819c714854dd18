/*
 * Checks the case conversion of key codes, the shift state and the clipboard. ShiftState joins
 * what the installed hook reports with the global InsertMode, so those tests put both back when
 * they finish. The clipboard holds one item at a time and owns it from SetClipboard on, which is
 * why the tests allocate items and never delete them.
 */
#include "core/utils.h"

#include <gtest/gtest.h>

#include <string>

#include "core/basic.h"
#include "platform/hooks.h"

using namespace kavro;

namespace {

// Only the letters A to Z change. '@', '[', '`' and '{' sit right beside the two ranges and catch
// a bound that is off by one. 0x1071 has the low byte of 'q' but stays as it is, so the whole
// 16-bit value must be compared.
TEST(KeyCase, Table) {
    const struct {
        uint16_t key, upper, lower;
    } cases[] = {
        {'q', 'Q', 'q'}, {'Q', 'Q', 'q'}, {'a', 'A', 'a'}, {'z', 'Z', 'z'},     {'A', 'A', 'a'},
        {'Z', 'Z', 'z'}, {'@', '@', '@'}, {'[', '[', '['}, {'`', '`', '`'},     {'{', '{', '{'},
        {'1', '1', '1'}, {0x1000, 0x1000, 0x1000},        {0x1071, 0x1071, 0x1071},
    };
    for (const auto& c : cases) {
        uint16_t up = c.key, low = c.key;
        KeyToUpper(up);
        KeyToLower(low);
        EXPECT_EQ(up, c.upper) << c.key;
        EXPECT_EQ(low, c.lower) << c.key;
        // Keys are changed in place, and signed variables must work as well as unsigned ones.
        int16_t sup = static_cast<int16_t>(c.key), slow = static_cast<int16_t>(c.key);
        KeyToUpper(sup);
        KeyToLower(slow);
        EXPECT_EQ(static_cast<uint16_t>(sup), c.upper) << c.key;
        EXPECT_EQ(static_cast<uint16_t>(slow), c.lower) << c.key;
    }
}

// Has a bit above the low byte, to show that ShiftState drops it.
uint16_t HeldShift() { return 0x0103; }

TEST(ShiftState, ComesFromTheDisplayDevice) {
    const uint16_t savedMode = InsertMode;
    InsertMode = 0;  // the Insert bit is the library's own (the next test)
    EXPECT_EQ(ShiftState(), 0);
    kavro::SetShiftHook(HeldShift);
    EXPECT_EQ(ShiftState(), 0x03);  // a byte
    kavro::SetShiftHook(nullptr);
    EXPECT_EQ(ShiftState(), 0);
    InsertMode = savedMode;
}

// The hook takes no arguments, so each row hands its value over through this variable.
uint16_t liveFlags = 0;
uint16_t LiveFlags() { return liveFlags; }

TEST(ShiftState, ReportsTheInsertModeInItsTopBit) {
    // The result is the low seven bits of the device value, plus 0x80 when insertMode is set:
    // 0x0103 with 1 gives 0x03 + 0x80 = 0x83, and 0xFF with 0 gives 0x7F.
    const struct {
        uint16_t live;        // what the display device reports
        uint16_t insertMode;  // the library's toggle
        uint16_t expected;
    } cases[] = {
        {0x00, 1, 0x80}, {0x00, 0, 0x00}, {0x03, 1, 0x83}, {0x4C, 0, 0x4C},
        // The toggle is the library's own: a device bit 0x80 does not stand for it.
        {0x80, 0, 0x00}, {0xFF, 0, 0x7F}, {0x7F, 1, 0xFF}, {0x0103, 1, 0x83},
    };
    const uint16_t savedMode = InsertMode;
    kavro::SetShiftHook(LiveFlags);
    for (const auto& c : cases) {
        liveFlags = c.live;
        InsertMode = c.insertMode;
        EXPECT_EQ(ShiftState(), c.expected) << std::hex << c.live << " insert " << c.insertMode;
    }
    kavro::SetShiftHook(nullptr);
    InsertMode = savedMode;
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { InitClipboard(); }
    void TearDown() override { CloseClipboard(); }
};

TEST_F(ClipboardTest, EmptyAtStart) {
    EXPECT_EQ(ClipboardEmpty(), 1);
    EXPECT_EQ(ClipboardKind(), 0);
    EXPECT_EQ(GetClipboard(), nullptr);
}

TEST_F(ClipboardTest, CopiesReplaceEachOther) {
    std::string source = "first";
    SetClipboard(new TClipText(source.c_str()));
    source = "changed";  // the item holds its own copy
    EXPECT_EQ(ClipboardKind(), 1);
    EXPECT_EQ(ClipboardEmpty(), 0);
    EXPECT_STREQ(static_cast<TClipText*>(GetClipboard())->text, "first");
    SetClipboard(new TClipText("second"));  // the first item and its text are freed (checked by the sanitizer)
    EXPECT_STREQ(static_cast<TClipText*>(GetClipboard())->text, "second");
    // A plain TClipItem has kind 0, just as an empty clipboard does, so only ClipboardEmpty tells
    // the two apart.
    SetClipboard(new TClipItem());
    EXPECT_EQ(ClipboardKind(), 0);
    EXPECT_EQ(ClipboardEmpty(), 0);
}

TEST_F(ClipboardTest, SettingTheCurrentItemAgainKeepsIt) {
    TClipText* item = new TClipText("same");
    SetClipboard(item);
    // Replacing an item frees the old one, so the same pointer must be recognised or the clipboard
    // would keep a freed item.
    SetClipboard(item);
    EXPECT_EQ(GetClipboard(), item);
    EXPECT_STREQ(item->text, "same");
}

TEST_F(ClipboardTest, CloseEmptiesAndNullTextIsEmpty) {
    SetClipboard(new TClipText(nullptr));
    EXPECT_STREQ(static_cast<TClipText*>(GetClipboard())->text, "");
    // TearDown closes again, so a second CloseClipboard must do no harm.
    CloseClipboard();
    EXPECT_EQ(ClipboardEmpty(), 1);
    SetClipboard(nullptr);
    EXPECT_EQ(ClipboardKind(), 0);
}

}  // namespace
