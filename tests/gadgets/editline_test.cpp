// Edit lines on the headless display, worked by keys and the mouse through the shell: typing in both
// modes, the selection, Backspace and Delete, word moves, cut, copy and paste, the validators of the
// number lines, the data records, the view that scrolls in steps, the caret's two shapes and where it may
// draw, and the lines the loader builds.
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/stream.h"
#include "core/utils.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "graphics/fonts.h"
#include "support/files.h"
#include "support/gadgets.h"

using namespace kavro;

namespace {

struct K {
    uint16_t key;
    uint16_t shift = 0;
};
const uint16_t Sh = kbLeftShift;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> v;
    for (int b : values) v.push_back(uint8_t(b));
    return v;
}

// The window lies at (100, 80); a line at (20, 20) in it shows on the screen at (120, 100).
class EditLineTest : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        InsertMode = 1;
    }
    void TearDown() override {
        InsertMode = 1;
        HeadlessSetClipboard("");  // the desktop's clipboard outlives the test
        GadgetTest::TearDown();
    }

    template <class Line = TEditLine, class... Args>
    Line* Add(Args... args) {
        Line* line = new Line(args...);
        window->Add(line);
        line->InvalidateAll();  // a gadget added to a window on the screen is painted once it is there
        Settle();
        return line;
    }
    TEditLine* AddLine(int16_t maxLength = 10, int16_t width = 200, int16_t step = 5, int16_t y = 20) {
        return Add<TEditLine>(int16_t(20), y, width, maxLength, step, int16_t(1));
    }
    // Puts a text in through the line's record, as a dialog does.
    static void SetText(TEditLine* line, const std::string& text) {
        std::vector<char> record(size_t(line->maxLength) + 1, '\0');
        std::memcpy(record.data(), text.data(), std::min(text.size(), record.size()));
        line->SetData(record.data());
    }
    void Press(const K& k) { Key(KitKeyFromKey(k.key), k.shift); }
    void Press(const std::vector<K>& keys) {
        for (const K& k : keys) Press(k);
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) Press(K{uint8_t(*c)});
    }
    int Changes() { return shell->Count(cmEditChanged); }

    // A pixel of the line's field, in field coordinates, as shown.
    uint32_t FieldPixel(TEditLine* line, int x, int y) {
        const TPoint p = ScreenOf(line);
        return Pixel(p.x + line->fieldX + x, p.y + line->fieldY + y);
    }
    // The field's text rows, from the text's start to the field's last text column, as shown.
    std::vector<uint32_t> FieldPicture(TEditLine* line) {
        std::vector<uint32_t> picture;
        for (int y = 1; y <= line->fieldHeight - 3; ++y)
            for (int x = 2; x <= line->fieldWidth - 3; ++x) picture.push_back(FieldPixel(line, x, y));
        return picture;
    }
    // A selectable zone to take the focus away from the lines.
    TZone* AddFocusTaker() {
        TZone* zone = new TZone(250, 150, 20, 20);
        zone->options |= ofSelectable;
        window->Add(zone);
        Settle();
        return zone;
    }
    // A press and release at (x, y), long enough after the last press.
    void ClickAt(int x, int y) {
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        MoveTo(x, y);
        LeftDown();
        LeftUp();
    }
    static int Width(const char* text) { return SystemFont->TextWidth(text); }
};

// ---------------------------------------------------------------------------------------------------------
// Keys

struct KeyCase {
    const char* what;
    const char* start;
    uint16_t insertMode;
    std::vector<K> keys;
    const char* text;
    int cursor, selStart, selEnd;
    int changes;  // cmEditChanged posted
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class KeyTable : public EditLineTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, TextCaretAndSelectionAfterTheKeys) {
    const KeyCase& c = GetParam();
    TEditLine* line = AddLine(10);
    SetText(line, c.start);
    Settle();
    shell->commands.clear();
    InsertMode = c.insertMode;
    Press(c.keys);
    EXPECT_STREQ(line->text, c.text);
    EXPECT_EQ(line->cursor, c.cursor);
    EXPECT_EQ(line->selStart, c.selStart);
    EXPECT_EQ(line->selEnd, c.selEnd);
    EXPECT_EQ(Changes(), c.changes);
    // Every change posts the line as its source.
    for (const TEvent& e : shell->commands) {
        if (e.command == cmEditChanged) {
            EXPECT_EQ(e.object, line);
        }
    }
}

const K Home{kbHome}, End{kbEnd}, Left{kbLeft}, Right{kbRight}, SLeft{kbLeft, Sh}, SRight{kbRight, Sh},
    SHome{kbHome, Sh}, SEnd{kbEnd, Sh}, BS{kbBackspace}, Del{kbDelete}, CL{kbCtrlLeft}, CR{kbCtrlRight},
    SCR{kbCtrlRight, Sh}, CtrlA{kbCtrlA}, CtrlC{kbCtrlC}, CtrlV{kbCtrlV}, CtrlX{kbCtrlX};
K Ch(char c) { return K{uint8_t(c)}; }

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    testing::Values(
        KeyCase{"insert in the middle", "abcd", 1, {Home, Right, Right, Ch('X')}, "abXcd", 3, -1, -1, 1},
        KeyCase{"overwrite in the middle", "abcd", 0, {Home, Right, Ch('X')}, "aXcd", 2, -1, -1, 1},
        KeyCase{"overwrite at the end inserts", "ab", 0, {Ch('c')}, "abc", 3, -1, -1, 1},
        KeyCase{"insert into a full text does nothing", "0123456789", 1, {Home, Ch('X')}, "0123456789", 0, -1, -1, 0},
        KeyCase{"overwrite inside a full text", "0123456789", 0, {Home, Ch('X')}, "X123456789", 1, -1, -1, 1},
        KeyCase{"overwrite at the end of a full text", "0123456789", 0, {Ch('X')}, "0123456789", 10, -1, -1, 0},
        KeyCase{"Shift-Right selects one character", "abcd", 1, {Home, SRight}, "abcd", 1, 0, 1, 0},
        KeyCase{"back to the anchor: an empty selection", "abcd", 1, {Home, SRight, SLeft}, "abcd", 0, 0, 0, 0},
        KeyCase{"typed into an empty selection: at the anchor", "abcd", 1, {Home, SRight, SLeft, Ch('X')}, "Xabcd",
                1, -1, -1, 1},
        KeyCase{"a typed character replaces the selection", "abcd", 1, {Home, SRight, SRight, Ch('X')}, "Xcd", 1,
                -1, -1, 1},
        KeyCase{"the selection is replaced in overwrite mode too", "abcd", 0, {Home, SRight, SRight, Ch('X')},
                "Xcd", 1, -1, -1, 1},
        KeyCase{"Right drops the selection and moves", "abcd", 1, {Home, SRight, SRight, Right}, "abcd", 3, -1, -1,
                0},
        KeyCase{"Left drops the selection and moves", "abcd", 1, {SLeft, Left}, "abcd", 2, -1, -1, 0},
        KeyCase{"Backspace with a selection: the character before the caret", "abcd", 1, {SLeft, BS}, "abd", 2, -1,
                -1, 1},
        KeyCase{"Backspace at the start", "abcd", 1, {Home, BS}, "abcd", 0, -1, -1, 0},
        KeyCase{"Backspace at the end", "abcd", 1, {BS}, "abc", 3, -1, -1, 1},
        KeyCase{"Delete at the start", "abcd", 1, {Home, Del}, "bcd", 0, -1, -1, 1},
        KeyCase{"Delete at the end", "abcd", 1, {Del}, "abcd", 4, -1, -1, 0},
        KeyCase{"Delete with a selection: the character at the caret", "abcd", 1, {Home, SRight, Del}, "acd", 1,
                -1, -1, 1},
        KeyCase{"Ctrl-Right stops after the blank", "ab cd", 1, {Home, CR}, "ab cd", 3, -1, -1, 0},
        KeyCase{"a second Ctrl-Right stops at the end", "ab cd", 1, {Home, CR, CR}, "ab cd", 5, -1, -1, 0},
        KeyCase{"Ctrl-Left stops at the start of a word", "ab cd", 1, {CL}, "ab cd", 3, -1, -1, 0},
        KeyCase{"a second Ctrl-Left stops at the start", "ab cd", 1, {CL, CL}, "ab cd", 0, -1, -1, 0},
        KeyCase{"Shift-Ctrl-Right selects the word and its blank", "ab cd", 1, {Home, SCR}, "ab cd", 3, 0, 3, 0},
        KeyCase{"Shift-Home selects back to the start", "abcd", 1, {SHome}, "abcd", 0, 0, 4, 0},
        KeyCase{"Shift-End selects to the end", "abcd", 1, {Home, SEnd}, "abcd", 4, 0, 4, 0},
        KeyCase{"Home", "abcd", 1, {Home}, "abcd", 0, -1, -1, 0},
        KeyCase{"End after Home", "abcd", 1, {Home, End}, "abcd", 4, -1, -1, 0},
        KeyCase{"Right at the end moves nothing", "abcd", 1, {Right}, "abcd", 4, -1, -1, 0},
        KeyCase{"Left at the start moves nothing", "abcd", 1, {Home, Left}, "abcd", 0, -1, -1, 0},
        KeyCase{"the code page's upper half is typed", "abcd", 1, {Ch('\x82'), Ch('\xE1'), Ch('\xFF')},
                "abcd\x82\xE1\xFF", 7, -1, -1, 3},
        KeyCase{"0x7F is typed", "abcd", 1, {Ch('\x7F')}, "abcd\x7F", 5, -1, -1, 1},
        KeyCase{"Ctrl letters other than A, C, V and X type nothing", "abcd", 1, {K{0x0002}, K{kbCtrlZ}}, "abcd",
                4, -1, -1, 0},
        KeyCase{"Ctrl+A selects the whole text", "abcd", 1, {Home, CtrlA}, "abcd", 4, 0, 4, 0},
        KeyCase{"Ctrl+A then a letter leaves the letter", "abcd", 1, {Home, Right, CtrlA, Ch('x')}, "x", 1, -1, -1,
                1},
        KeyCase{"Ctrl+A on an empty text: an empty selection", "", 1, {CtrlA}, "", 0, 0, 0, 0},
        KeyCase{"copy all, End, paste: the text twice", "abcd", 1, {Home, SEnd, CtrlC, End, CtrlV}, "abcdabcd", 8,
                -1, -1, 1},
        KeyCase{"End at the end drops the selection", "abcd", 1, {Home, SEnd, End}, "abcd", 4, -1, -1, 0},
        KeyCase{"Right at the end drops the selection", "abcd", 1, {Home, SEnd, Right}, "abcd", 4, -1, -1, 0},
        KeyCase{"Ctrl-Right at the end drops the selection", "abcd", 1, {Home, SEnd, CR}, "abcd", 4, -1, -1, 0},
        KeyCase{"Home at the start drops the selection", "abcd", 1, {SHome, Home}, "abcd", 0, -1, -1, 0},
        KeyCase{"Left at the start drops the selection", "abcd", 1, {SHome, Left}, "abcd", 0, -1, -1, 0},
        KeyCase{"Ctrl-Left at the start drops the selection", "abcd", 1, {SHome, CL}, "abcd", 0, -1, -1, 0},
        KeyCase{"a letter after End at the end is added, not put over", "abcd", 1, {CtrlA, End, Ch('x')}, "abcdx",
                5, -1, -1, 1},
        KeyCase{"Shift-End at the end keeps the selection", "abcd", 1, {Home, SEnd, SEnd}, "abcd", 4, 0, 4, 0},
        KeyCase{"cut, then paste at the end", "abcd", 1, {Home, SRight, SRight, CtrlX, End, CtrlV}, "cdab", 4, -1,
                -1, 2},
        KeyCase{"copy, then paste over a selection", "abcd", 1, {Home, SRight, CtrlC, End, SLeft, CtrlV}, "abca",
                4, -1, -1, 1},
        KeyCase{"a paste that would pass the length does nothing", "0123456789", 1, {Home, SRight, CtrlC, End, CtrlV},
                "0123456789", 10, -1, -1, 0},
        KeyCase{"cut without a selection does nothing", "abcd", 1, {CtrlX}, "abcd", 4, -1, -1, 0}));

TEST_F(EditLineTest, KeysConsumedAndKeysThatTravelOn) {
    TEditLine* line = AddLine();
    SetText(line, "ab");
    for (uint16_t key : {kbEnter, kbEsc, kbUp, kbDown, uint16_t(0x1F), uint16_t(0x0002), kbF3})
        EXPECT_EQ(line->HandleKey(key, 0), 0) << std::hex << key;
    // Consumed even when nothing changes.
    for (uint16_t key : {kbHome, kbHome, kbLeft, kbCtrlLeft, kbBackspace, kbCtrlC, uint16_t('q')})
        EXPECT_EQ(line->HandleKey(key, 0), 1) << std::hex << key;
    // Without the focus the line takes no key.
    AddFocusTaker();
    EXPECT_EQ(line->HandleKey('x', 0), 0);
    EXPECT_STREQ(line->text, "qab");
}

TEST_F(EditLineTest, EnterReachesTheOkButtonWhileALineHasTheFocus) {
    window->Add(new TOkButton(20, 150));
    TEditLine* line = AddLine();
    ASSERT_TRUE(line->IsFocused());
    Key(kbEnter);
    EXPECT_EQ(shell->Count(cmOK), 1);
}

// ---------------------------------------------------------------------------------------------------------
// The number lines' validators

struct ValidCase {
    const char* what;
    int kind;  // -1: real line, else the integer kind
    const char* start;
    std::vector<K> keys;
    const char* text;
    int changes;
};

void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.what; }

class ValidTable : public EditLineTest, public testing::WithParamInterface<ValidCase> {};

TEST_P(ValidTable, RefusedCharactersKeepTheOldText) {
    const ValidCase& c = GetParam();
    TEditLine* line = c.kind < 0 ? static_cast<TEditLine*>(Add<TEditReal>(int16_t(20), int16_t(20), int16_t(150),
                                                                          int16_t(1)))
                                 : Add<TEditInteger>(int16_t(20), int16_t(20), int16_t(150), uint16_t(c.kind),
                                                     int16_t(1));
    line->ReplaceText(c.start);
    line->ResetView();
    Settle();
    shell->commands.clear();
    Press(c.keys);
    EXPECT_STREQ(line->text, c.text);
    EXPECT_EQ(Changes(), c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ValidTable,
    testing::Values(ValidCase{"real: a letter", -1, "1,5", {Ch('a')}, "1,5", 0},
                    ValidCase{"real: a point becomes the separator", -1, "1", {Ch('.')}, "1,", 1},
                    ValidCase{"real: the separator", -1, "1", {Ch(',')}, "1,", 1},
                    ValidCase{"real: e becomes E", -1, "1", {Ch('e')}, "1E", 1},
                    ValidCase{"real: an exponent with its sign", -1, "1,5", {Ch('E'), Ch('-'), Ch('7')}, "1,5E-7", 3},
                    ValidCase{"real: a second separator", -1, "1,5", {Ch('.')}, "1,5", 0},
                    ValidCase{"real: a separator in the exponent", -1, "1E5", {Ch(',')}, "1E5", 0},
                    ValidCase{"real: a second E", -1, "1E5", {Ch('e')}, "1E5", 0},
                    ValidCase{"real: a sign after digits", -1, "12", {Ch('-')}, "12", 0},
                    ValidCase{"real: a sign first", -1, "12", {Home, Ch('-')}, "-12", 1},
                    ValidCase{"real: a lone sign, separator or E", -1, "", {Ch('-'), BS, Ch(','), BS, Ch('E')}, "E", 5},
                    ValidCase{"real: a blank", -1, "1", {Ch(' ')}, "1", 0},
                    ValidCase{"real: overwriting a digit with a letter", -1, "15", {Home, Ch('x')}, "15", 0},
                    ValidCase{"real: accented letters", -1, "1", {Ch('\x82'), Ch('\x89'), Ch('\xE1')}, "1", 0},
                    ValidCase{"integer: accented letters", ikSigned16, "1", {Ch('\x81'), Ch('\xF8')}, "1", 0},
                    ValidCase{"integer: a letter", ikSigned16, "12", {Ch('a')}, "12", 0},
                    ValidCase{"integer: a point", ikSigned16, "12", {Ch('.')}, "12", 0},
                    ValidCase{"integer: an E", ikSigned32, "12", {Ch('E')}, "12", 0},
                    ValidCase{"integer: a sign after digits", ikSigned16, "12", {Ch('-')}, "12", 0},
                    ValidCase{"integer: a sign first", ikSigned16, "12", {Home, Ch('-')}, "-12", 1},
                    ValidCase{"integer: two signs", ikSigned16, "-", {Ch('+')}, "-", 0},
                    ValidCase{"integer: signs on an unsigned kind too", ikUnsigned8, "", {Ch('-'), Ch('5')}, "-5", 2}));

TEST_F(EditLineTest, APasteOnlyIsJudgedAsAWholeText) {
    auto* integer = Add<TEditInteger>(int16_t(20), int16_t(20), int16_t(150), uint16_t(ikSigned32), int16_t(1));
    integer->ReplaceText("0");
    SetClipboard(new TClipText("1a"));
    Press(CtrlV);
    EXPECT_STREQ(integer->text, "0");
    SetClipboard(new TClipText("-23"));
    Press(CtrlV);
    EXPECT_STREQ(integer->text, "-230");
    // Characters the keys would refuse or change come in as they stand, when the whole is valid.
    auto* real = Add<TEditReal>(int16_t(20), int16_t(60), int16_t(150), int16_t(1));
    SetClipboard(new TClipText("1.5"));
    Press(CtrlV);
    EXPECT_STREQ(real->text, "");
    SetClipboard(new TClipText("1,5e"));
    Press(CtrlV);
    EXPECT_STREQ(real->text, "");
    SetClipboard(new TClipText("1,5E"));
    Press(CtrlV);
    EXPECT_STREQ(real->text, "1,5E");
}

// ---------------------------------------------------------------------------------------------------------
// Data records

TEST_F(EditLineTest, TextRecordIsAFieldOfExactlyMaxLengthPlusOne) {
    TEditLine* line = AddLine(5);
    EXPECT_EQ(line->DataSize(), 6);
    SetText(line, "ab");
    std::vector<uint8_t> record(7, 0xEE);
    line->GetData(record.data());
    EXPECT_EQ(record, Bytes({'a', 'b', 0, 0, 0, 0, 0xEE}));
    // A field without a terminator is cut at maxLength characters.
    const std::vector<uint8_t> full(6, 'x');
    line->SetData(full.data());
    EXPECT_STREQ(line->text, "xxxxx");
    EXPECT_EQ(line->cursor, 5);
    // A shorter text leaves no bytes of the longer one in the record.
    SetText(line, "q");
    line->GetData(record.data());
    EXPECT_EQ(record, Bytes({'q', 0, 0, 0, 0, 0, 0xEE}));
}

struct IntRecordCase {
    uint16_t kind;
    std::vector<uint8_t> record;
    const char* text;
};

TEST_F(EditLineTest, EveryIntegerKindsRecordAtItsLimits) {
    const IntRecordCase cases[] = {
        {ikSigned8, Bytes({0x80}), "-128"},
        {ikSigned8, Bytes({0x7F}), "127"},
        {ikSigned8, Bytes({0xFF}), "-1"},
        {ikUnsigned8, Bytes({0x00}), "0"},
        {ikUnsigned8, Bytes({0xFF}), "255"},
        {ikSigned16, Bytes({0x00, 0x80}), "-32768"},
        {ikSigned16, Bytes({0xFF, 0x7F}), "32767"},
        {ikUnsigned16, Bytes({0xFF, 0xFF}), "65535"},
        {ikUnsigned16, Bytes({0x34, 0x12}), "4660"},
        {ikSigned32, Bytes({0x00, 0x00, 0x00, 0x80}), "-2147483648"},
        {ikSigned32, Bytes({0xFF, 0xFF, 0xFF, 0x7F}), "2147483647"},
        {ikUnsigned32, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), "4294967295"},
        {ikUnsigned32, Bytes({0x00, 0x00, 0x00, 0x00}), "0"},
    };
    for (const IntRecordCase& c : cases) {
        auto* line = Add<TEditInteger>(int16_t(20), int16_t(20), int16_t(150), c.kind, int16_t(1));
        EXPECT_EQ(line->DataSize(), int32_t(c.record.size())) << c.text;
        line->SetData(c.record.data());
        EXPECT_STREQ(line->text, c.text);
        EXPECT_EQ(line->cursor, int(std::strlen(c.text)));
        std::vector<uint8_t> back(c.record.size() + 1, 0xEE);
        line->GetData(back.data());
        EXPECT_EQ(back.back(), 0xEE) << "wrote past its field: " << c.text;
        back.pop_back();
        EXPECT_EQ(back, c.record) << c.text;
        delete line;
    }
}

TEST_F(EditLineTest, IntegerTextsAreHeldInTheirKindsRange) {
    const struct {
        uint16_t kind;
        const char* text;
        std::vector<uint8_t> record;
    } cases[] = {
        // Past either end of the kind: that end, never the low bytes (300 was 44, 70000 was 4464).
        {ikUnsigned8, "300", Bytes({0xFF})},
        {ikUnsigned8, "-1", Bytes({0x00})},
        {ikSigned8, "-129", Bytes({0x80})},
        {ikSigned8, "128", Bytes({0x7F})},
        {ikSigned16, "99999", Bytes({0xFF, 0x7F})},
        {ikSigned16, "70000", Bytes({0xFF, 0x7F})},
        {ikSigned16, "-99999", Bytes({0x00, 0x80})},
        {ikUnsigned16, "-1", Bytes({0x00, 0x00})},
        {ikUnsigned16, "65536", Bytes({0xFF, 0xFF})},
        {ikUnsigned32, "-1", Bytes({0x00, 0x00, 0x00, 0x00})},
        {ikUnsigned32, "4294967296", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {ikSigned32, "4294967295", Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
        {ikSigned32, "-2147483649", Bytes({0x00, 0x00, 0x00, 0x80})},
        {ikSigned32, "99999999999", Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
        // Far past 64 bits too: no wrap on the way in.
        {ikSigned32, "-99999999999999999999999999999999999999", Bytes({0x00, 0x00, 0x00, 0x80})},
        {ikUnsigned32, "99999999999999999999999999999999999999", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        // Within the range: the number itself.
        {ikSigned16, "-32768", Bytes({0x00, 0x80})},
        {ikUnsigned8, "255", Bytes({0xFF})},
        {ikSigned32, "+7", Bytes({7, 0, 0, 0})},
        {ikSigned16, "", Bytes({0, 0})},  // no number: 0
        {ikSigned16, "-", Bytes({0, 0})},
    };
    for (const auto& c : cases) {
        auto* line = Add<TEditInteger>(int16_t(20), int16_t(20), int16_t(150), c.kind, int16_t(1));
        line->ReplaceText(c.text);
        std::vector<uint8_t> back(c.record.size(), 0xEE);
        line->GetData(back.data());
        EXPECT_EQ(back, c.record) << c.text << " in kind " << c.kind;
        delete line;
    }
    // An unknown kind is taken as the default, two signed bytes.
    TEditInteger odd(0, 0, 100, 9, 0);
    EXPECT_EQ(odd.DataSize(), 2);
    EXPECT_EQ(odd.intKind, ikSigned16);
}

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
std::vector<uint8_t> RealRecord(float f) {
    const uint32_t b = Bits(f);
    return Bytes({int(b & 0xFF), int(b >> 8 & 0xFF), int(b >> 16 & 0xFF), int(b >> 24)});
}
float FromRecord(const std::vector<uint8_t>& r) {
    const uint32_t b = uint32_t(r[0]) | uint32_t(r[1]) << 8 | uint32_t(r[2]) << 16 | uint32_t(r[3]) << 24;
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

TEST_F(EditLineTest, RealRecordsShowTheSeparatorAndAnUpperCaseE) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{1.5f, "1,5"}, {0.5f, "0,5"}, {1e20f, "1E+20"}, {-2.5e-7f, "-2,5E-07"}, {123456.f, "123456"},
                 {0.0f, "0"}};
    for (const auto& c : cases) {
        auto* line = Add<TEditReal>(int16_t(20), int16_t(20), int16_t(150), int16_t(1));
        EXPECT_EQ(line->DataSize(), 4);
        line->SetData(RealRecord(c.value).data());
        EXPECT_STREQ(line->text, c.text);
        EXPECT_EQ(line->cursor, int(std::strlen(c.text)));
        std::vector<uint8_t> back(5, 0xEE);
        line->GetData(back.data());
        EXPECT_EQ(back[4], 0xEE);
        back.pop_back();
        EXPECT_EQ(FromRecord(back), c.value) << c.text;
        delete line;
    }
    // The text %g writes for 1E20 can still be edited: the key is taken and the record follows.
    auto* line = Add<TEditReal>(int16_t(20), int16_t(20), int16_t(150), int16_t(1));
    line->SetData(RealRecord(1e20f).data());
    Settle();
    Press(BS);
    EXPECT_STREQ(line->text, "1E+2");
    Type("5");
    EXPECT_STREQ(line->text, "1E+25");
    std::vector<uint8_t> back(4);
    line->GetData(back.data());
    EXPECT_EQ(FromRecord(back), 1e25f);
}

TEST_F(EditLineTest, RealTextsWithoutANumberOrOutOfRange) {
    auto* line = Add<TEditReal>(int16_t(20), int16_t(20), int16_t(150), int16_t(1));
    const struct {
        const char* text;
        float value;
    } cases[] = {{"", 0.0f},          {"-", 0.0f},        {",", 0.0f},         {"E", 0.0f},    {"1E", 1.0f},
                 {"-,5", -0.5f},      {"+2,25E3", 2250.f}, {"1E50", FLT_MAX},  {"-1E50", -FLT_MAX},
                 {"1E-50", 0.0f},     {",E5", 0.0f}};
    for (const auto& c : cases) {
        line->ReplaceText(c.text);
        std::vector<uint8_t> back(4, 0xEE);
        line->GetData(back.data());
        EXPECT_EQ(FromRecord(back), c.value) << c.text;
    }
    // A longer line can hold a number too small without an exponent, or too large with a negative one:
    // each is out of a real's range on its own side.
    line->SetMaxLength(EditMaxLength);
    const std::string zeros(50, '0');
    const struct {
        std::string text;
        float value;
    } longer[] = {{"," + zeros + "1", 0.0f},         {"-," + zeros + "1", 0.0f},
                  {"1" + zeros + "E-5", FLT_MAX},    {"-1" + zeros + "E-5", -FLT_MAX},
                  {"," + zeros + "1E+2", 0.0f},      {"1" + zeros + "E-20", 1e30f},
                  {"1E-1" + zeros, 0.0f},           {"1E1" + zeros, FLT_MAX}};
    for (const auto& c : longer) {
        line->ReplaceText(c.text.c_str());
        ASSERT_EQ(line->text, c.text);
        std::vector<uint8_t> back(4, 0xEE);
        line->GetData(back.data());
        EXPECT_EQ(FromRecord(back), c.value) << c.text;
    }
    // A record that holds no finite number shows no text, which reads back as 0.
    for (uint32_t bits : {0x7FC00000u, 0x7F800000u, 0xFF800000u}) {
        const std::vector<uint8_t> record = Bytes({int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF),
                                                   int(bits >> 24)});
        line->SetData(record.data());
        EXPECT_STREQ(line->text, "") << std::hex << bits;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Clipboard

TEST_F(EditLineTest, CutInOneLinePasteInAnother) {
    TEditLine* first = AddLine(20, 200, 5, 20);
    TEditLine* second = AddLine(20, 200, 5, 60);
    SetText(first, "Hello world");
    SetText(second, "");
    first->Select();
    Settle();
    Press({Home, SCR, CtrlX});
    EXPECT_STREQ(first->text, "world");
    ASSERT_EQ(ClipboardKind(), 1);
    EXPECT_STREQ(static_cast<TClipText*>(GetClipboard())->text, "Hello ");
    second->Select();
    Settle();
    Press({CtrlV, CtrlV});
    EXPECT_STREQ(second->text, "Hello Hello ");
    EXPECT_EQ(second->cursor, 12);
    // Copy changes nothing of the line; the copy outlives it.
    Press({SHome, CtrlC});
    EXPECT_STREQ(second->text, "Hello Hello ");
    delete second;
    EXPECT_STREQ(static_cast<TClipText*>(GetClipboard())->text, "Hello Hello ");
    // Copy without a selection leaves the clipboard as it is.
    first->Select();
    Settle();
    Press(CtrlC);
    EXPECT_STREQ(static_cast<TClipText*>(GetClipboard())->text, "Hello Hello ");
}

// A selection whose ends met (Shift+Right, then Shift+Left) holds nothing: Copy and Cut leave the clipboard
// as it is, and Cut changes nothing of the line. Before, both emptied the clipboard.
TEST_F(EditLineTest, CopyAndCutOfAnEmptySelectionLeaveTheClipboardAlone) {
    struct Case {
        const char* what;
        std::vector<K> keys;
    };
    const Case cases[] = {
        {"Copy", {SRight, SLeft, CtrlC}},
        {"Cut", {SRight, SLeft, CtrlX}},
        {"Copy then Cut", {End, SLeft, SRight, CtrlC, CtrlX}},
    };
    for (const Case& c : cases) {
        TEditLine* line = AddLine(20);
        SetText(line, "Hello world");
        Press({Home, Right, Right});
        SetClipboard(new TClipText("kept"));
        const int changes = Changes();
        Press(c.keys);
        ASSERT_EQ(line->selStart, line->selEnd) << c.what;  // the selection exists and is empty
        ASSERT_GE(line->selStart, 0) << c.what;
        ASSERT_EQ(ClipboardKind(), 1) << c.what;
        EXPECT_STREQ(static_cast<TClipText*>(GetClipboard())->text, "kept") << c.what;
        EXPECT_STREQ(line->text, "Hello world") << c.what;
        EXPECT_EQ(Changes(), changes) << c.what;
        // Pasting gives back what the clipboard held before.
        Press(CtrlV);
        EXPECT_STREQ(line->text, c.keys.front().key == kbEnd ? "Hello worldkept" : "Hekeptllo world") << c.what;
        delete line;
        Settle();
    }
}

TEST_F(EditLineTest, APastedTextOfAnyBytesIsTakenOrRefusedWhole) {
    TEditLine* line = AddLine(8);
    std::string any;
    for (int c = 1; c < 256; c += 37) any.push_back(char(c));  // controls and the upper half among them
    SetClipboard(new TClipText(any.c_str()));
    Press(CtrlV);
    EXPECT_EQ(std::string(line->text), any);
    Settle();  // drawn without harm
    // Longer than the line: nothing at all.
    SetText(line, "");
    SetClipboard(new TClipText(std::string(5000, 'z').c_str()));
    Press(CtrlV);
    EXPECT_STREQ(line->text, "");
}

// Cut and copy put the text on the desktop's clipboard too, as UTF-8; the line's record stays in code page 437.
TEST_F(EditLineTest, CutAndCopyPutTheTextOnTheDesktopClipboardAsUtf8) {
    TEditLine* line = AddLine(20);
    SetText(line, "Zo\x89 M\x81ller \x01");
    Press({Home, SCR, CtrlC});
    EXPECT_EQ(HeadlessClipboard(), "Zo\xC3\xAB ");
    Press({End, SHome, CtrlX});
    EXPECT_EQ(HeadlessClipboard(), "Zo\xC3\xAB M\xC3\xBCller \xE2\x98\xBA") << "byte 1 is the face it shows";
    EXPECT_STREQ(static_cast<TClipText*>(GetClipboard())->text, "Zo\x89 M\x81ller \x01");
    // Pasted back from there, it comes as it went.
    Press(CtrlV);
    EXPECT_STREQ(line->text, "Zo\x89 M\x81ller \x01");
}

// What another program put on the desktop's clipboard is pasted in code page 437, '?' for what the code
// page lacks; the line judges the whole. While the desktop's clipboard holds the line's own copy, the
// library's clipboard is what a paste takes.
TEST_F(EditLineTest, APasteTakesWhatAnotherProgramPutOnTheDesktopClipboard) {
    struct Case {
        const char* what;
        int kind;              // -1: a text line, else the integer kind
        const char* desktop;   // UTF-8, set by another program after the copy of "ab"; null: left as it is
        const char* library;   // put in the library's clipboard after the copy; null: the copy stays
        const char* text;      // after the paste at the end of "ab" (of "1" in an integer line)
    };
    const Case cases[] = {
        {"another program's text", -1, "Zo\xC3\xAB", nullptr, "abZo\x89"},
        {"a character the code page lacks", -1, "1\xE2\x82\xAC" "2", nullptr, "ab1?2"},
        {"bytes that are no UTF-8", -1, "x\xFF\xC3", nullptr, "abx??"},
        {"a new line and a tab", -1, "a\tb\n", nullptr, "aba?b?"},
        {"the desktop's text before the library's", -1, "d", "lib", "abd"},
        {"the line's own copy still there: the library's", -1, nullptr, "lib", "ablib"},
        {"an empty desktop clipboard: the library's", -1, "", "lib", "ablib"},
        {"the integer line takes digits", ikSigned16, "23", nullptr, "123"},
        {"the integer line refuses a letter among them", ikSigned16, "2\xC3\xAB", nullptr, "1"},
        {"the integer line refuses a '?' for a character", ikSigned16, "2\xE2\x82\xAC", nullptr, "1"},
    };
    for (const Case& c : cases) {
        TEditLine* line = c.kind < 0 ? AddLine(20)
                                     : Add<TEditInteger>(int16_t(20), int16_t(20), int16_t(150), uint16_t(c.kind),
                                                         int16_t(1));
        line->ReplaceText("ab");
        Press({End, SHome, CtrlC, End});
        ASSERT_EQ(HeadlessClipboard(), "ab") << c.what;
        if (c.kind >= 0) {
            line->ReplaceText("1");
            Press(End);
        }
        if (c.desktop) HeadlessSetClipboard(c.desktop);
        if (c.library) SetClipboard(new TClipText(c.library));
        Press(CtrlV);
        EXPECT_STREQ(line->text, c.text) << c.what;
        delete line;
        Settle();
    }
}

// ---------------------------------------------------------------------------------------------------------
// The view

TEST_F(EditLineTest, ALongTextScrollsInStepsAndShowsTheWholeTail) {
    const char* const text = "abcdefghijklmnopqrstuvwxyz0123";
    TEditLine* line = Add<TEditLine>(int16_t(20), int16_t(20), int16_t(80), int16_t(40), int16_t(5), int16_t(1));
    SetText(line, text);
    Settle();
    const int room = line->fieldWidth - 4;
    const int first = line->firstVisible;
    ASSERT_GT(first, 0);
    EXPECT_EQ(first % 5, 0);
    EXPECT_LE(Width(text + first), room);       // the whole tail shows
    EXPECT_GT(Width(text + first - 5), room);  // one step less would not
    // What shows is the tail from the first visible character: as a line holding only the tail shows it.
    TEditLine* tail = Add<TEditLine>(int16_t(20), int16_t(60), int16_t(80), int16_t(40), int16_t(5), int16_t(1));
    SetText(tail, text + first);
    AddFocusTaker();
    EXPECT_EQ(tail->firstVisible, 0);
    EXPECT_EQ(FieldPicture(line), FieldPicture(tail));
    // Left past the first visible character: back one step.
    line->Select();
    Settle();
    while (line->cursor > first) Press(Left);
    EXPECT_EQ(line->firstVisible, first);
    Press(Left);
    EXPECT_EQ(line->firstVisible, first - 5);
    // Home goes down in steps until the view starts at the caret: at 0.
    Press(Home);
    EXPECT_EQ(line->firstVisible, 0);
    SetText(tail, text);
    tail->Select();
    Settle();
    Press(Home);
    AddFocusTaker();  // no caret in either picture
    EXPECT_EQ(tail->firstVisible, 0);
    EXPECT_EQ(FieldPicture(line), FieldPicture(tail));
}

TEST_F(EditLineTest, SizesOutOfTheirRangeAreClamped) {
    // A step of 0 or less would never move the view: it is 1.
    for (int16_t step : {int16_t(0), int16_t(-3)}) {
        TEditLine* line = Add<TEditLine>(int16_t(20), int16_t(20), int16_t(60), int16_t(40), step, int16_t(1));
        EXPECT_EQ(line->scrollStep, 1);
        SetText(line, "abcdefghijklmnopqrstuvwxyz");
        const int room = line->fieldWidth - 4;
        EXPECT_LE(Width(line->text + line->firstVisible), room);
        EXPECT_GT(Width(line->text + line->firstVisible - 1), room);
        delete line;
    }
    // A length above 127 would turn negative in its byte: 127. Below 0: 0, a line that holds nothing.
    TEditLine* big = Add<TEditLine>(int16_t(20), int16_t(20), int16_t(60), int16_t(200), int16_t(5), int16_t(1));
    EXPECT_EQ(big->maxLength, 127);
    EXPECT_EQ(big->DataSize(), 128);
    SetText(big, std::string(300, 'w'));
    EXPECT_EQ(big->TextLength(), 127);
    delete big;
    TEditLine* none = Add<TEditLine>(int16_t(20), int16_t(20), int16_t(60), int16_t(-5), int16_t(5), int16_t(1));
    EXPECT_EQ(none->maxLength, 0);
    EXPECT_EQ(none->DataSize(), 1);
    Type("abc");
    SetClipboard(new TClipText("x"));
    Press(CtrlV);
    EXPECT_STREQ(none->text, "");
}

TEST_F(EditLineTest, AStepWiderThanTheViewStillShowsTheCaret) {
    // Room for a few characters and a step of 20: stepping forward from the start would jump past the caret.
    TEditLine* line = Add<TEditLine>(int16_t(20), int16_t(20), int16_t(30), int16_t(40), int16_t(20), int16_t(1));
    SetText(line, "abcdefghijklmnopqrstuvwxyz0123");
    Press(Home);
    for (int i = 1; i <= 8; ++i) {
        Press(Right);
        EXPECT_LE(line->firstVisible, line->cursor) << i;
        EXPECT_LE(line->cursor, line->firstVisible + line->visibleCount) << i;
    }
    // The caret stands inside the field: its bar is the only black in the field's first text column run.
    const int x = 1 + Width(std::string(line->text + line->firstVisible, size_t(line->cursor - line->firstVisible)).c_str());
    EXPECT_LE(x + 1, line->fieldWidth - 1);
    EXPECT_EQ(FieldPixel(line, x, 0), RgbBlack);
    EXPECT_EQ(FieldPixel(line, x + 1, line->fieldHeight - 1), RgbBlack);
}

// A validator of its own that turns a character into the terminator.
class TCuttingLine : public TEditLine {
public:
    using TEditLine::TEditLine;
    int16_t IsValidChar(char& ch) override {
        if (ch == 'z') ch = '\0';
        return 1;
    }
};

TEST_F(EditLineTest, ACharacterTurnedIntoTheTerminatorIsRefused) {
    auto* line = Add<TCuttingLine>(int16_t(20), int16_t(20), int16_t(150), int16_t(10), int16_t(5), int16_t(1));
    SetText(line, "abc");
    Press(Home);
    Type("z");
    EXPECT_STREQ(line->text, "abc");
    EXPECT_EQ(line->cursor, 0);
}

TEST_F(EditLineTest, ReplacingTheTextDropsTheSelection) {
    TEditLine* line = AddLine(20);
    SetText(line, "abcdefghij");
    Press({Home, SEnd});
    ASSERT_EQ(line->selEnd, 10);
    const std::string before = ClipboardKind() == 1 ? static_cast<TClipText*>(GetClipboard())->text : "";
    SetText(line, "ab");
    EXPECT_EQ(line->selStart, -1);
    EXPECT_EQ(line->cursor, 2);
    // Nothing is left to cut, and drawing reads only the new text.
    Press(CtrlX);
    EXPECT_STREQ(line->text, "ab");
    EXPECT_EQ(ClipboardKind() == 1 ? static_cast<TClipText*>(GetClipboard())->text : "", before);
    Settle();
    // Nor does a drag start from the long text's anchor: a press on the line, then the text replaced while
    // the button is still held, then a move.
    const TPoint p = ScreenOf(line);
    SetText(line, "abcdefghij");
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    MoveTo(p.x + 4 + Width("abcdefgh") + 1, p.y + 10);
    LeftDown();
    ASSERT_EQ(line->anchor, 8);
    SetText(line, "ab");
    MoveTo(p.x + 4 + Width("a") + 1, p.y + 10);
    EXPECT_EQ(line->selStart, 1);
    EXPECT_EQ(line->selEnd, 2);
    LeftUp();
}

// ---------------------------------------------------------------------------------------------------------
// Mouse

TEST_F(EditLineTest, PressPlacesTheCaretDoubleClickSelectsAllDragSelects) {
    TEditLine* line = AddLine(20);
    AddFocusTaker();
    SetText(line, "abcdef");
    const TPoint p = ScreenOf(line);
    // On the boundary after "ab": the caret goes there, and the press gives the line the focus.
    ClickAt(p.x + 4 + Width("ab") + 1, p.y + 10);
    EXPECT_TRUE(line->IsFocused());
    EXPECT_EQ(line->cursor, 2);
    EXPECT_EQ(line->selStart, -1);
    // Left of the text's start: the first visible character.
    ClickAt(p.x + 2, p.y + 10);
    EXPECT_EQ(line->cursor, 0);
    // Two presses close together: everything, the caret at the end; a typed character replaces it.
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    MoveTo(p.x + 30, p.y + 10);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    Settle();
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 6);
    EXPECT_EQ(line->cursor, 6);
    Type("Z");
    EXPECT_STREQ(line->text, "Z");
    // A drag from after "a" to after "abcd" selects "bcd".
    SetText(line, "abcdef");
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    QueueDrag(TPoint(int16_t(p.x + 4 + Width("a") + 1), int16_t(p.y + 10)),
              TPoint(int16_t(p.x + 4 + Width("abcd") + 1), int16_t(p.y + 10)));
    Settle();
    EXPECT_EQ(line->selStart, 1);
    EXPECT_EQ(line->selEnd, 4);
    EXPECT_EQ(line->cursor, 4);
    // A move without the button held changes nothing.
    MoveTo(p.x + 4, p.y + 10);
    EXPECT_EQ(line->selEnd, 4);
}

// The mouse reaches a line only where it shows and only from a press it got itself: a double click on a
// window over the line, or a drag begun elsewhere and moved over it, leaves its text, selection and focus.
TEST_F(EditLineTest, AHiddenLineOrOneAPressDidNotStartOnHearsNoClickOrDrag) {
    TEditLine* line = AddLine(20);
    TZone* taker = AddFocusTaker();
    SetText(line, "abcdef");
    const TPoint p = ScreenOf(line);
    const TPoint over(int16_t(p.x + 30), int16_t(p.y + 10));
    // A drag from the window's empty part (below the line) onto the line.
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    QueueDrag(TPoint(over.x, int16_t(p.y + 60)), over);
    Settle();
    EXPECT_TRUE(taker->IsFocused());
    EXPECT_EQ(line->selStart, -1);
    // A window over the whole line: a double click there, a drag there, and keys.
    TWindow* front = new TWindow(110, 90, 250, 60);
    desktop->Add(front);
    Settle();
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    MoveTo(over.x, over.y);
    for (int press = 0; press < 2; ++press) {
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    }
    Settle();
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    QueueDrag(over, TPoint(int16_t(over.x + 40), over.y));
    Settle();
    Type("Z");
    EXPECT_EQ(line->selStart, -1);
    EXPECT_FALSE(line->GetState(sfSelected));
    EXPECT_STREQ(line->text, "abcdef");
    // Uncovered again, its own press and drag still select.
    delete front;
    Settle();
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    QueueDrag(TPoint(int16_t(p.x + 4 + Width("a") + 1), over.y), TPoint(int16_t(p.x + 4 + Width("abcd") + 1), over.y));
    Settle();
    EXPECT_EQ(line->selStart, 1);
    EXPECT_EQ(line->selEnd, 4);
}

// A line taller than its text paints all of its field: under the text too, where old characters and carets
// would otherwise stay.
TEST_F(EditLineTest, ALineTallerThanItsTextPaintsUnderTheText) {
    TEditLine* line = AddLine(20);
    line->Locate(20, 20, 200, 60);
    line->Resized();
    window->UpdateRegions();
    SetText(line, "MMMM");
    const TPoint p = ScreenOf(line);
    const int under = line->fieldY + 1 + SystemFont->TextHeight(nullptr);  // the first row below the text
    ASSERT_LT(under + 4, line->fieldY + line->fieldHeight - 2);
    // Old pixels under the text, then the line repainted, and the same text redrawn at a key.
    GrResetClipBox();
    GrFilledBox(p.x + 4, p.y + under, p.x + 10, p.y + under + 4, LibraryColors[lcBlack]);
    line->InvalidateAll();
    Settle();
    EXPECT_EQ(Pixel(p.x + 6, p.y + under + 2), LibraryRGB(lcWhite));
    GrFilledBox(p.x + 4, p.y + under, p.x + 10, p.y + under + 4, LibraryColors[lcBlack]);
    Press(K{kbEnd});
    Press(K{kbLeft, Sh});
    EXPECT_EQ(Pixel(p.x + 6, p.y + under + 2), LibraryRGB(lcWhite));
}

TEST_F(EditLineTest, TheSelectionIsDrawnInvertedTheRestNormally) {
    TEditLine* line = AddLine(20);
    SetText(line, "MMMM");
    Press({Home, SRight, SRight});
    Settle();
    AddFocusTaker();  // no caret in the picture
    const int w = Width("MM");
    // Black behind the selected "MM", white behind the rest; the field after the text is white.
    int blackIn = 0, whiteIn = 0;
    for (int x = 2; x < 2 + w; ++x) blackIn += FieldPixel(line, x, 1) == RgbBlack;
    for (int x = 2 + w; x < 2 + 2 * w; ++x) whiteIn += FieldPixel(line, x, 1) == RgbWhite;
    EXPECT_EQ(blackIn, w);
    EXPECT_EQ(whiteIn, w);
    EXPECT_EQ(FieldPixel(line, 2 + 2 * w + 5, 8), RgbWhite);
    // Margins in the field's colour, the sunken bevel around.
    EXPECT_EQ(FieldPixel(line, 0, 8), RgbWhite);
    EXPECT_EQ(FieldPixel(line, line->fieldWidth - 1, 8), RgbWhite);
    EXPECT_EQ(FieldPixel(line, 30, line->fieldHeight - 1), RgbWhite);
    const TPoint p = ScreenOf(line);
    EXPECT_EQ(Pixel(p.x, p.y + 5), RgbDarkGrey);
    EXPECT_EQ(Pixel(p.x + 1, p.y + 5), RgbBlack);
}

// ---------------------------------------------------------------------------------------------------------
// The caret

TEST_F(EditLineTest, TheCaretIsABarInInsertModeABoxInOverwriteModeAndGoesWithTheFocus) {
    TEditLine* line = AddLine(20);
    SetText(line, "");
    Settle();
    // Insert mode: columns 1 and 2 of the field inverted, the whole field high.
    for (int y = 0; y < line->fieldHeight; ++y) {
        EXPECT_EQ(FieldPixel(line, 1, y), RgbBlack) << y;
        EXPECT_EQ(FieldPixel(line, 2, y), RgbBlack) << y;
    }
    EXPECT_EQ(FieldPixel(line, 0, 8), RgbWhite);
    EXPECT_EQ(FieldPixel(line, 3, 8), RgbWhite);
    // The Insert key: the bar goes, a box around the place of the next character comes ('E' wide at the end).
    Key(KitKeyFromKey(kbInsert));
    ASSERT_EQ(InsertMode, 0);
    const int right = 1 + SystemFont->CharWidth('E') + 1;
    EXPECT_EQ(FieldPixel(line, 1, 8), RgbBlack);
    EXPECT_EQ(FieldPixel(line, 2, 8), RgbWhite);
    EXPECT_EQ(FieldPixel(line, right, 8), RgbBlack);
    EXPECT_EQ(FieldPixel(line, right - 1, 0), RgbBlack);
    EXPECT_EQ(FieldPixel(line, right - 1, line->fieldHeight - 1), RgbBlack);
    EXPECT_EQ(FieldPixel(line, right + 1, 8), RgbWhite);
    // Drawn again in the paint pass, the caret is the same.
    const std::vector<uint32_t> shown = FieldPicture(line);
    desktop->InvalidateAll();
    Settle();
    EXPECT_EQ(FieldPicture(line), shown);
    Key(KitKeyFromKey(kbInsert));
    EXPECT_EQ(FieldPixel(line, 2, 8), RgbBlack);
    // Drawn outside the paint pass, and shown at the next poll all the same (the Insert key's own turn
    // ended without one: the key was used up by the mode switch).
    Turn();
    const TPoint p = ScreenOf(line);
    const size_t at = size_t(p.y + line->fieldY + 8) * size_t(GrMaxX() + 1) + size_t(p.x + line->fieldX + 2);
    ASSERT_GT(HeadlessShownRGB().size(), at);
    EXPECT_EQ(HeadlessShownRGB()[at] & 0xFFFFFF, RgbBlack);
    // Losing the focus removes it, and nothing of it stays.
    AddFocusTaker();
    for (int y = 0; y < line->fieldHeight; ++y) EXPECT_EQ(FieldPixel(line, 1, y), RgbWhite) << y;
    for (int y = 0; y < line->fieldHeight; ++y) EXPECT_EQ(FieldPixel(line, right, y), RgbWhite) << y;
}

TEST_F(EditLineTest, TypingInACoveredLineNeverDrawsOverTheWindowAbove) {
    TEditLine* line = AddLine(40, 200);  // on the screen from x 120 to 319
    // A window over the line's right part; the line's window takes the selection back without coming up.
    TWindow* above = new TWindow(220, 90, 150, 60);
    desktop->Add(above);
    window->Select();
    Settle();
    ASSERT_TRUE(line->IsFocused());
    ASSERT_EQ(::LastSibling(window), above);
    const std::vector<uint32_t> before = HeadlessScreenRGB(false);
    auto aboveUnchanged = [&]() -> std::string {
        const std::vector<uint32_t> now = HeadlessScreenRGB(false);
        for (int y = 90; y < 150; ++y)
            for (int x = 220; x < 370; ++x) {
                const size_t i = size_t(y) * size_t(GrMaxX() + 1) + size_t(x);
                if (now[i] != before[i]) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return "";
    };
    // Long enough to run under the window, caret there too; then moves, a selection and deletions.
    Type("abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(aboveUnchanged(), "");
    Press({Home, SEnd, End, BS, Home, SRight, Del});
    EXPECT_EQ(aboveUnchanged(), "");
    // The part that shows did change: the text is there.
    EXPECT_NE(HeadlessScreenRGB(false), before);
    // Once the window goes, the line as it is now.
    const std::vector<uint32_t> visible = [&] {
        std::vector<uint32_t> v;
        const TPoint p = ScreenOf(line);
        for (int x = p.x; x < 220; ++x) v.push_back(Pixel(x, p.y + 10));
        return v;
    }();
    delete above;
    Settle();
    const TPoint p = ScreenOf(line);
    for (int x = p.x; x < 220; ++x) EXPECT_EQ(Pixel(x, p.y + 10), visible[size_t(x - p.x)]) << x;
}

TEST_F(EditLineTest, DrawingOutsideThePaintPassLeavesTheDrawingStateAsItWas) {
    TEditLine* line = AddLine(20);
    SetText(line, "abc");
    Settle();
    GrSetClipBox(10, 11, 12, 13);
    SystemFont->SetBackground(GrNOCOLOR);
    line->ToggleCursor();
    line->ShowText();
    line->ToggleCursor();
    int x1, y1, x2, y2;
    GrGetClipBox(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(y1, 11);
    EXPECT_EQ(x2, 12);
    EXPECT_EQ(y2, 13);
    EXPECT_EQ(SystemFont->textOption.bgColor, GrNOCOLOR);
    EXPECT_EQ(line->writeMode, GrWRITE);
    EXPECT_EQ(line->drawDepth, 0);
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
}

// ---------------------------------------------------------------------------------------------------------
// Lines the loader builds

TEST_F(EditLineTest, ALoadedLineHasItsBuffersAndTakesKeys) {
    // The loader's form on its own: a record, a key and drawing do not follow a null pointer.
    TEditLine* bare = new TEditLine();
    ASSERT_NE(bare->text, nullptr);
    EXPECT_EQ(bare->maxLength, EditDefaultLength);
    bare->Locate(20, 100, 150, 22);
    bare->Resized();
    window->Add(bare);
    SetText(bare, "bare");
    Type("!");
    EXPECT_STREQ(bare->text, "bare!");
    Settle();
    delete bare;

    ScratchFolder folder("editline");
    const std::string path = folder.File("line.stream");
    {
        TZone root(0, 0, 300, 200);
        TEditLine* stored = new TEditLine(20, 20, 150, 10, 5, 1);
        root.Add(stored);
        SetText(stored, "not stored");
        root.Add(new TEditInteger(20, 60, 100, ikUnsigned8, 1));
        TStream out(path.c_str(), smWrite);
        root.Store(out);
    }
    ASSERT_EQ(ErrorCode, 0);
    TStream in(path.c_str(), smRead);
    TZone* root = dynamic_cast<TZone*>(LoadObject(in));
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_NE(root, nullptr);
    TEditLine* line = dynamic_cast<TEditLine*>(root->firstChild);
    ASSERT_NE(line, nullptr);
    TEditInteger* integer = dynamic_cast<TEditInteger*>(root->firstChild->next);
    ASSERT_NE(integer, nullptr);
    // Only the zone comes back: its place and its frame, not the text or the length.
    EXPECT_STREQ(line->text, "");
    EXPECT_EQ(line->bounds, TRect(20, 20, 169, 41));
    EXPECT_EQ(line->fieldWidth, 146);
    EXPECT_EQ(line->maxLength, EditDefaultLength);
    line->SetMaxLength(10);
    EXPECT_EQ(line->DataSize(), 11);
    // Nor the integer kind: the loaded line is of the default kind until its owner gives it its own.
    EXPECT_EQ(integer->intKind, ikSigned16);
    EXPECT_EQ(integer->DataSize(), 2);
    integer->ReplaceText("300");
    integer->SetKind(ikUnsigned8);
    EXPECT_EQ(integer->DataSize(), 1);
    EXPECT_EQ(integer->Value(), 255);
    EXPECT_STREQ(integer->text, "300");  // the text stays as it is
    integer->SetKind(77);
    EXPECT_EQ(integer->intKind, ikSigned16);
    root->Locate(0, 0, 300, 200);
    root->options |= ofSelectable;
    window->Add(root);
    line->Select();
    Settle();
    Type("loaded");
    EXPECT_STREQ(line->text, "loaded");
    Settle();
}

}  // namespace
