#include "gadgets/editline.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/atom.h"
#include "core/basic.h"
#include "core/errors.h"
#include "core/stream.h"
#include "core/utils.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"
#include "kit/kit.h"
#include "platform/numtext.h"
#include "windows/visible.h"

namespace kavro {

namespace {

// Plain ASCII test that ignores the locale and takes a negative char without harm, unlike isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of text, but counted no further than limit.
size_t BoundedLength(const char* text, size_t limit) {
    // The limit is tested before the byte is read, so text needs no terminator within the first
    // limit bytes.
    size_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

// Library colour index i as a colour value; an index out of range is taken as black.
GrColor ColourValue(uint16_t i) { return LibraryColors[i < LibraryColorCount ? int(i) : int(lcBlack)]; }

// Four bytes of a record, little-endian, and back.
uint32_t ReadLE(const uint8_t* at, int bytes) {
    // Takes one to four bytes and starts with the highest: 34 12 (hex) with bytes = 2 gives 0x12,
    // then 0x1234. Bytes not read leave zeros on top, so a signed value still needs its sign
    // extended by the caller.
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | at[i];
    return v;
}

// Bits above the given width are dropped: 0x12345678 with bytes = 2 is stored as 78 56 (hex).
void WriteLE(uint8_t* at, int bytes, uint32_t v) {
    for (int i = 0; i < bytes; ++i) at[i] = uint8_t(v >> (8 * i));
}

}  // namespace

void FormatReal(float value, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    // No infinity or NaN: a line could not be edited from such a text, so they show as no number.
    if (!std::isfinite(value)) return;
    char number[32];
    const std::to_chars_result written =
        PlatformRealToChars(number, number + sizeof number - 1, value, 6);
    *written.ptr = '\0';
    for (char* c = number; *c; ++c) {
        if (*c == 'e') *c = 'E';  // the 'e' %g writes is a letter the line refuses
    }
    if (char* point = std::strchr(number, '.')) *point = DecimalSeparator;
    std::snprintf(buffer, size, "%s", number);
}

int64_t ReadInteger(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    // Held at the limit before it is multiplied: 10 times the limit would not fit in 64 bits.
    while (IsDigit(*p)) {
        const int digit = *p++ - '0';
        value = value > (IntegerReadLimit - digit) / 10 ? IntegerReadLimit : value * 10 + digit;
    }
    return negative ? -value : value;
}

// ---------------------------------------------------------------------------------------------------------
// TEditLine: construction and buffers

KAVRO_CLASS(TEditLine);

TEditLine::TEditLine() : TZone() {
    InitEditLine(EditDefaultLength, EditDefaultStep, 0);
    Resized();
}

TEditLine::TEditLine(int16_t x, int16_t y, int16_t width, int16_t maxLength_, int16_t scrollStep_,
                     int16_t framed)
    : TZone() {
    InitEditLine(maxLength_, scrollStep_, framed);
    Locate(x, y, width, framed ? EditFramedHeight : EditPlainHeight);
    Resized();
}

// The height of rect is not used; the framed flag alone picks one of the two fixed heights.
TEditLine::TEditLine(const TRect& rect, int16_t maxLength_, int16_t scrollStep_, int16_t framed)
    : TEditLine(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), maxLength_, scrollStep_, framed) {}

TEditLine::~TEditLine() { FreeBuffers(); }

void TEditLine::InitEditLine(int16_t length, int16_t step, int16_t framed) {
    text = candidate = scratch = nullptr;
    // Both are signed bytes: a length above 127 would turn negative, a step below 1 would never scroll.
    maxLength = int8_t(std::clamp<int16_t>(length, 0, EditMaxLength));
    scrollStep = int8_t(std::clamp<int16_t>(step, 1, EditMaxLength));
    visibleCount = 0;
    firstVisible = 0;
    cursor = 0;
    fieldWidth = fieldHeight = fieldX = fieldY = 0;
    fieldColour = lcWhite;
    textColour = lcBlack;
    selStart = selEnd = -1;
    anchor = 0;
    options |= ofSelectable;
    if (framed) options |= ofFramed;
    cursorShape = csBeam;
    AllocateBuffers();
}

// All three buffers or none: when one allocation fails the others are released too, so a test of
// text alone answers for the whole set. calloc leaves them as empty strings.
void TEditLine::AllocateBuffers() {
    // One byte more than maxLength for the terminator, so a length of 0 still gets a valid empty
    // string.
    const size_t size = size_t(maxLength) + 1;
    text = static_cast<char*>(std::calloc(size, 1));
    candidate = static_cast<char*>(std::calloc(size, 1));
    scratch = static_cast<char*>(std::calloc(size + 11, 1));
    if (!text || !candidate || !scratch) {
        // Without its buffers the line shows nothing and takes no key; every operation checks for them.
        FreeBuffers();
        ErrorCode = errOutOfMemory;
    }
}

void TEditLine::FreeBuffers() {
    FreeAndNull(text);
    FreeAndNull(candidate);
    FreeAndNull(scratch);
}

void TEditLine::SetMaxLength(int16_t length) {
    ToggleCursor();
    FreeBuffers();
    maxLength = int8_t(std::clamp<int16_t>(length, 0, EditMaxLength));
    AllocateBuffers();
    firstVisible = cursor = 0;
    visibleCount = 0;
    selStart = selEnd = -1;
    anchor = 0;
    ToggleCursor();
    InvalidateAll();
}

TAtom* TEditLine::Build() { return new TEditLine(); }

// The field rectangle is derived from bounds and the ofFramed option, so it is worked out again
// after the base class has read its part. The line's text is not read here.
void TEditLine::Load(TStream& stream) {
    TZone::Load(stream);
    PlaceField();
}

// Fits easily, as the text never exceeds EditMaxLength; a line without buffers counts as empty.
int16_t TEditLine::TextLength() const { return text ? int16_t(std::strlen(text)) : 0; }

void TEditLine::ReplaceText(const char* source) {
    if (!text) return;
    // Through candidate first: the source may be one of the line's own buffers, and removing the caret
    // measures text in scratch.
    const size_t n = source ? BoundedLength(source, size_t(maxLength)) : 0;
    if (n) std::memmove(candidate, source, n);
    candidate[n] = '\0';
    ToggleCursor();
    std::strncpy(text, candidate, size_t(maxLength) + 1);  // zero-padded: a record never shows old bytes
    const int16_t length = TextLength();
    selStart = selEnd = -1;
    cursor = int8_t(std::clamp<int16_t>(cursor, 0, length));
    firstVisible = int8_t(std::clamp<int16_t>(firstVisible, 0, cursor));
    anchor = std::clamp<int16_t>(anchor, 0, length);
    AdjustScroll();
    ShowText();
    ToggleCursor();
}

// ---------------------------------------------------------------------------------------------------------
// Data record

void TEditLine::SetData(const void* record) {
    if (!record) return;
    const uint8_t* at = static_cast<const uint8_t*>(record);
    // The record may be unterminated, so the fixed number of bytes is copied into candidate and
    // closed there before ReplaceText measures it.
    if (candidate) {
        std::memcpy(candidate, at, size_t(maxLength) + 1);
        candidate[maxLength] = '\0';  // a field without a terminator is cut at maxLength characters
        ReplaceText(candidate);
        ResetView();
    }
    // The base part starts right after the fixed text field, however short the text is. GetData
    // and DataSize count on the same layout.
    TObject::SetData(at + maxLength + 1);
}

// Fills the full maxLength + 1 bytes even without buffers, so what follows in the record keeps its
// offset.
void TEditLine::GetData(void* record) {
    if (!record) return;
    uint8_t* at = static_cast<uint8_t*>(record);
    if (text)
        std::memcpy(at, text, size_t(maxLength) + 1);
    else
        std::memset(at, 0, size_t(maxLength) + 1);
    TObject::GetData(at + maxLength + 1);
}

// With maxLength 20 the text takes 21 bytes, whatever its current length, and the base part is
// added to that.
int32_t TEditLine::DataSize() { return int32_t(maxLength) + 1 + TObject::DataSize(); }

// ---------------------------------------------------------------------------------------------------------
// Measuring and the view

int16_t TEditLine::PieceWidth(int16_t from, int16_t count) {
    // The caller must keep from + count within the text. Without a font each piece measures 0, so
    // FitCount then lets the whole rest fit.
    if (!scratch || !SystemFont || count <= 0) return 0;
    // Overwrites scratch; a string kept there does not survive a measurement.
    std::memcpy(scratch, text + from, size_t(count));
    scratch[count] = '\0';
    return SystemFont->TextWidth(scratch);
}

// Returns how many characters from position from fit into width pixels; 0 at the end of the text
// or when not even one fits.
int16_t TEditLine::FitCount(int16_t from, int16_t width) {
    const int16_t rest = int16_t(TextLength() - from);
    if (rest <= 0 || width < 0) return 0;
    // Widths grow with the count: the longest prefix that fits is found by halving.
    int16_t low = 0, high = rest;
    // Each round keeps low at a count that fits. mid is rounded up so that the range shrinks: with
    // low 3 and high 4 it is 4, whereas rounding down would give 3 again and loop forever.
    while (low < high) {
        const int16_t mid = int16_t((low + high + 1) / 2);
        if (PieceWidth(from, mid) <= width)
            low = mid;
        else
            high = int16_t(mid - 1);
    }
    return low;
}

int16_t TEditLine::AdjustScroll() {
    if (!text) return 0;
    const int16_t length = TextLength();
    const int16_t old = firstVisible;
    const int16_t step = scrollStep > 0 ? scrollStep : 1;
    cursor = int8_t(std::clamp<int16_t>(cursor, 0, length));
    if (length == 0) {
        firstVisible = 0;
        visibleCount = 0;
        return old != 0 ? 1 : 0;
    }
    int16_t first = std::clamp<int16_t>(firstVisible, 0, length);
    while (first > cursor) first = first > step ? int16_t(first - step) : 0;
    const int16_t room = int16_t(fieldWidth - EditTextMargins);
    int16_t count = FitCount(first, room);
    if (cursor == length) {
        while (length - first > count) {
            first = int16_t(first + step < length ? first + step : length);
            count = FitCount(first, room);
        }
    } else {
        while (first + count < cursor) {
            first = int16_t(first + step < length ? first + step : length);
            count = FitCount(first, room);
        }
        // A step wider than the view can jump past the caret; the view always holds it.
        if (first > cursor) {
            first = cursor;
            count = FitCount(first, room);
        }
    }
    firstVisible = int8_t(first);
    visibleCount = uint8_t(count);
    return firstVisible != old ? 1 : 0;
}

// Puts the caret at the end of the text without a selection. AdjustScroll starts from 0, so a text
// that fits is shown from its first character.
void TEditLine::ResetView() {
    ToggleCursor();
    selStart = selEnd = -1;
    firstVisible = 0;
    cursor = int8_t(TextLength());
    anchor = cursor;
    AdjustScroll();
    ToggleCursor();
    InvalidateAll();
}

void TEditLine::SetSelection(int16_t a, int16_t b) {
    const int16_t length = TextLength();
    a = std::clamp<int16_t>(a, 0, length);
    b = std::clamp<int16_t>(b, 0, length);
    selStart = a < b ? a : b;
    selEnd = a < b ? b : a;
}

// Redraws the text, so the callers here take the caret off first; an XOR figure painted over would
// come back wrong at the next toggle.
void TEditLine::ClearSelection() {
    if (selStart < 0) return;
    selStart = selEnd = -1;
    ShowText();
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

void TEditLine::PlaceField() {
    if (HasOption(ofFramed)) {
        fieldX = fieldY = 2;
        fieldWidth = int16_t(RectWidth(bounds) - 4);
        fieldHeight = int16_t(RectHeight(bounds) - 4);
    } else {
        fieldX = fieldY = 0;
        fieldWidth = int16_t(RectWidth(bounds));
        fieldHeight = int16_t(RectHeight(bounds));
    }
}

// A narrower field can leave the caret outside the view, so the scroll position is worked out anew
// from the new fieldWidth.
void TEditLine::Resized() {
    PlaceField();
    ToggleCursor();
    if (AdjustScroll()) ShowText();
    ToggleCursor();
}

void TEditLine::DrawTextPart() {
    if (!text || !SystemFont) return;
    const int16_t length = TextLength();
    const int16_t first = std::clamp<int16_t>(firstVisible, 0, length);
    const int16_t end = std::clamp<int16_t>(first + visibleCount, first, length);
    int16_t a = end, b = end;
    if (selStart >= 0) {
        a = std::clamp<int16_t>(selStart, first, end);
        b = std::clamp<int16_t>(selEnd, a, end);
    }
    int16_t x = EditTextLeft;
    auto piece = [&](int16_t from, int16_t to, bool inverted) {
        if (to <= from) return;
        std::memcpy(scratch, text + from, size_t(to - from));
        scratch[to - from] = '\0';
        SetColour(int16_t(inverted ? fieldColour : textColour));
        SystemFont->SetBackground(ColourValue(inverted ? textColour : fieldColour));
        DrawText(int16_t(fieldX + x), int16_t(fieldY + EditTextTop), scratch, SystemFont);
        x = int16_t(x + SystemFont->TextWidth(scratch));
    };
    piece(first, a, false);
    piece(a, b, true);
    piece(b, end, false);
    SystemFont->SetBackground(GrNOCOLOR);
    // The rest of the text's place is the field's too: right of the text down to the bottom margin, and
    // under the text when the field is taller than the font (or old carets and characters stay there).
    const int16_t lastColumn = int16_t(fieldWidth - 1 - EditRightMargin);
    const int16_t top = int16_t(fieldY + EditTextTop);
    const int16_t bottom = int16_t(fieldY + fieldHeight - 1 - EditBottomMargin);
    SetColour(int16_t(fieldColour));
    if (x <= lastColumn) FilledBox(int16_t(fieldX + x), top, int16_t(fieldX + lastColumn), bottom);
    const int16_t under = int16_t(top + SystemFont->TextHeight(nullptr));
    if (x > EditTextLeft && under <= bottom)
        FilledBox(int16_t(fieldX + EditTextLeft), under, int16_t(fieldX + (x <= lastColumn ? x - 1 : lastColumn)),
                  bottom);
}

void TEditLine::ShowText() {
    if (!text) return;
    visibleCount = uint8_t(
        FitCount(std::clamp<int16_t>(firstVisible, 0, TextLength()), int16_t(fieldWidth - EditTextMargins)));
    // Straight onto the screen, but only where the line shows: never over a window that covers it.
    const TRect field(fieldX, fieldY, int16_t(fieldX + fieldWidth - 1), int16_t(fieldY + fieldHeight - 1));
    DrawVisible(this, field, [this] { DrawTextPart(); });
}

// Draws in XOR mode, so a second call with the same text, caret, view and insert mode removes the
// figure. Any change of these between the two calls must be matched by a toggle before it.
void TEditLine::DrawCaret() {
    if (!text) return;
    const int16_t length = TextLength();
    const int16_t x =
        int16_t(PieceWidth(firstVisible, int16_t(cursor > firstVisible ? cursor - firstVisible : 0)) + 1);
    // The write mode is set back to 0 at the end, as later drawing would otherwise be XORed too.
    SetWriteMode(1);
    // The XOR of the two colours turns the field's colour into the text's and back.
    SetColourValue(ColourValue(fieldColour) ^ ColourValue(textColour));
    int16_t right = int16_t(fieldX + x + 1);
    if (!InsertMode && SystemFont) {
        // In overwrite mode a box around the character that the next one replaces.
        const char under = cursor < length ? text[cursor] : 'E';
        right = int16_t(fieldX + x + SystemFont->CharWidth(under) + 1);
    }
    Box(int16_t(fieldX + x), fieldY, right, int16_t(fieldY + fieldHeight - 1));
    SetWriteMode(0);
}

void TEditLine::ToggleCursor() {
    // The caret is there exactly while the line has the focus, so every toggle of a pair sees the same
    // answer and the XOR figure never stays behind.
    if (!text || !GetState(sfVisible) || !IsFocused()) return;
    DrawVisible(this, TRect(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1)),
                [this] { DrawCaret(); });
}

void TEditLine::Draw(const TRect&) {
    if (!text) return;
    SetColour(int16_t(fieldColour));
    const int16_t right = int16_t(fieldX + fieldWidth - 1);
    const int16_t bottom = int16_t(fieldY + fieldHeight - 1);
    FilledBox(fieldX, fieldY, int16_t(fieldX + 1), bottom);
    FilledBox(int16_t(right - 1), fieldY, right, bottom);
    HLine(fieldX, fieldY, right);
    FilledBox(fieldX, int16_t(bottom - 1), right, bottom);
    if (HasOption(ofFramed)) BevelAll(1);
    visibleCount = uint8_t(
        FitCount(std::clamp<int16_t>(firstVisible, 0, TextLength()), int16_t(fieldWidth - EditTextMargins)));
    DrawTextPart();
    if (IsFocused()) DrawCaret();
}

// ---------------------------------------------------------------------------------------------------------
// Events

int16_t TEditLine::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    switch (event.type) {
    case evCommand:
        // Selection and deselection show and remove the caret; the insert-mode switch comes once before
        // and once after the flip, removing the old shape and drawing the new one.
        if ((event.command == cmSelected || event.command == cmDeselected || event.command == cmInsertMode) &&
            IsFocused())
            ToggleCursor();
        return 0;
    case evLeftDown:
        return MouseDown(event.where, event.buttons);
    case evDoubleClick:
        return DoubleClick(event.where, event.buttons);
    case evMouseMove:
        return MouseMove(event.where, event.buttons);
    case evLeftUp:
        pressHeld = false;  // not consumed: the release is everyone's
        return 0;
    default:
        return 0;
    }
}

int16_t TEditLine::HandleKey(uint16_t key, uint16_t shift) {
    if (TZone::HandleKey(key, shift)) return 1;
    if (!IsFocused() || !text) return 0;
    const int16_t extend = (shift & kbShift) ? 1 : 0;
    switch (key) {
    case 0x0001: SelectAll(); return 1;  // Ctrl+A
    case kbCtrlC: Copy(); return 1;
    case kbBackspace: DeleteLeft(); return 1;
    case kbCtrlV: Paste(); return 1;
    case kbCtrlX: Cut(); return 1;
    case kbHome: MoveHome(extend); return 1;
    case kbLeft: MoveLeft(extend); return 1;
    case kbRight: MoveRight(extend); return 1;
    case kbEnd: MoveEnd(extend); return 1;
    case kbDelete: DeleteRight(); return 1;
    case kbCtrlLeft: WordLeft(extend); return 1;
    case kbCtrlRight: WordRight(extend); return 1;
    default: break;
    }
    // Printable characters of the whole code page: its upper half holds the accented letters.
    if (key >= 0x20 && key <= 0xFF) {
        TypeChar(char(key));
        return 1;
    }
    return 0;
}

int16_t TEditLine::CaretAt(int16_t screenX, int16_t room) {
    TPoint corner = bounds.a;
    MakeGlobal(bounds.a, corner);
    const int16_t rel = int16_t(screenX - (corner.x + EditPointerInset));
    const int16_t first = std::clamp<int16_t>(firstVisible, 0, TextLength());
    if (rel < 0) return first;
    int16_t count = FitCount(first, room);
    while (count > 0 && PieceWidth(first, count) > rel) --count;
    return int16_t(first + count);
}

int16_t TEditLine::MouseDown(const TPoint& where, uint16_t) {
    pressHeld = false;
    if (!GetState(sfMouseIn) || !text) return 0;
    pressHeld = true;
    if (!GetState(sfSelected)) Select();  // its cmSelected shows the caret
    ToggleCursor();
    ClearSelection();
    cursor = int8_t(CaretAt(where.x, int16_t(fieldWidth - EditPressMargins)));
    anchor = cursor;
    ToggleCursor();
    return 1;
}

int16_t TEditLine::DoubleClick(const TPoint&, uint16_t) {
    pressHeld = false;
    if (!GetState(sfMouseIn) || !text) return 0;
    pressHeld = true;
    if (!GetState(sfSelected)) Select();
    SelectAll();
    return 1;
}

void TEditLine::SelectAll() {
    if (!text) return;
    ToggleCursor();
    const int16_t length = TextLength();
    selStart = 0;
    anchor = 0;
    selEnd = length;
    cursor = int8_t(length);
    AdjustScroll();
    ShowText();
    ToggleCursor();
}

int16_t TEditLine::MouseMove(const TPoint& where, uint16_t buttons) {
    if (!(buttons & 1)) pressHeld = false;
    if (!pressHeld || !GetState(sfMouseIn) || !text) return 0;
    if (!GetState(sfSelected)) Select();
    ToggleCursor();
    const int16_t caret = CaretAt(where.x, int16_t(fieldWidth - EditTextMargins));
    if (caret != cursor) {
        cursor = int8_t(caret);
        SetSelection(cursor, anchor);
        ShowText();
    }
    ToggleCursor();
    return 0;
}

// An override may rewrite the character through the reference; TypeChar goes on with the changed
// one.
int16_t TEditLine::IsValidChar(char&) { return 1; }

// An override must judge candidate, not text: the edit is not yet in place when this is asked.
int16_t TEditLine::IsValidText() { return 1; }

void TEditLine::Changed() { PostCommand(cmEditChanged, this); }

// ---------------------------------------------------------------------------------------------------------
// Editing

void TEditLine::Commit(int16_t newCursor, bool adjust) {
    ToggleCursor();
    selStart = selEnd = -1;  // ShowText below draws the text without it
    std::strncpy(text, candidate, size_t(maxLength) + 1);
    cursor = int8_t(std::clamp<int16_t>(newCursor, 0, TextLength()));
    // The anchor of an older press must not point past the new text.
    anchor = cursor;
    if (adjust) AdjustScroll();
    firstVisible = int8_t(std::clamp<int16_t>(firstVisible, 0, cursor));
    ShowText();
    ToggleCursor();
    Changed();
}

void TEditLine::TypeChar(char ch) {
    if (!text) return;
    // A validator that turns the character into the terminator would cut the text short.
    if (!IsValidChar(ch) || ch == '\0') return;
    // A selection is replaced in either mode. At the end of the text there is nothing to
    // overwrite, so overwrite mode inserts there too.
    if (selStart >= 0)
        ReplaceSelection(ch);
    else if (cursor >= TextLength() || InsertMode)
        InsertChar(ch);
    else
        OverwriteChar(ch);
}

void TEditLine::InsertChar(char ch) {
    if (!text) return;
    const int16_t length = TextLength();
    if (length >= maxLength) return;
    std::memcpy(candidate, text, size_t(cursor));
    candidate[cursor] = ch;
    // The extra byte carries the terminator along. Typing 'c' at position 2 of "abd" joins "ab",
    // "c" and "d" and puts the caret at 3.
    std::memcpy(candidate + cursor + 1, text + cursor, size_t(length - cursor) + 1);
    if (IsValidText()) Commit(int16_t(cursor + 1), true);
}

void TEditLine::OverwriteChar(char ch) {
    if (!text) return;
    if (cursor >= TextLength()) {
        InsertChar(ch);
        return;
    }
    std::strcpy(candidate, text);
    candidate[cursor] = ch;
    if (IsValidText()) Commit(int16_t(cursor + 1), true);
}

void TEditLine::ReplaceSelection(char ch) {
    if (!text || selStart < 0) return;
    const int16_t length = TextLength();
    // A selection of one character or more always makes room for the new one; the test matters for
    // an empty selection in a full line.
    if (length - (selEnd - selStart) + 1 > maxLength) return;
    std::memcpy(candidate, text, size_t(selStart));
    candidate[selStart] = ch;
    std::memcpy(candidate + selStart + 1, text + selEnd, size_t(length - selEnd) + 1);
    if (IsValidText()) Commit(int16_t(selStart + 1), true);
}

void TEditLine::DeleteLeft() {
    if (!text || cursor <= 0) return;
    std::strcpy(candidate, text);
    // Source and target overlap, hence memmove. In "abc" with the caret at 2, "c" and its
    // terminator move to position 1, giving "ac". A validator can refuse this too: a real line
    // keeps the 'E' of "1E-5", since "1-5" is no number.
    std::memmove(candidate + cursor - 1, candidate + cursor, std::strlen(candidate + cursor) + 1);
    if (IsValidText()) Commit(int16_t(cursor - 1), true);
}

void TEditLine::DeleteRight() {
    if (!text || cursor >= TextLength()) return;
    std::strcpy(candidate, text);
    std::memmove(candidate + cursor, candidate + cursor + 1, std::strlen(candidate + cursor + 1) + 1);
    // The caret stays in place and the text only gets shorter, so no scrolling is needed.
    if (IsValidText()) Commit(cursor, false);
}

// An empty selection (the two ends met) has nothing to cut or copy: the clipboard keeps what it holds, and
// Cut changes nothing, posting no cmEditChanged for a text that stayed the same.
void TEditLine::Cut() {
    if (!text || selStart < 0 || selEnd <= selStart) return;
    const int16_t length = TextLength();
    std::memcpy(candidate, text, size_t(selStart));
    std::memcpy(candidate + selStart, text + selEnd, size_t(length - selEnd) + 1);
    if (!IsValidText()) return;
    Copy();
    Commit(selStart, true);
}

// The copy goes to the desktop's clipboard too, for other programs.
void TEditLine::Copy() {
    if (!text || selStart < 0 || selEnd <= selStart) return;
    const size_t n = size_t(selEnd - selStart);
    std::memcpy(scratch, text + selStart, n);
    scratch[n] = '\0';
    SetClipboard(new TClipText(scratch));
    GrSetDesktopClipboard(scratch);
}

// What another program put on the desktop's clipboard since the last copy comes first; otherwise the
// library's clipboard.
void TEditLine::Paste() {
    if (!text) return;
    const char* pasted = GrDesktopClipboardText();
    if (!pasted) {
        if (ClipboardKind() != 1) return;
        pasted = static_cast<TClipText*>(GetClipboard())->text;
    }
    if (!pasted) return;
    const int16_t length = TextLength();
    const int16_t from = selStart >= 0 ? selStart : cursor;
    const int16_t to = selStart >= 0 ? selEnd : cursor;
    // Measured only as far as it could fit, whatever its length.
    const size_t n = BoundedLength(pasted, size_t(maxLength) + 1);
    if (n + size_t(length - (to - from)) > size_t(maxLength)) return;
    std::memcpy(candidate, text, size_t(from));
    std::memcpy(candidate + from, pasted, n);
    std::memcpy(candidate + from + n, text + to, size_t(length - to) + 1);
    if (IsValidText()) Commit(int16_t(from + int16_t(n)), true);
}

void TEditLine::MoveCaret(int16_t target, int16_t extend) {
    ToggleCursor();
    const int16_t oldStart = selStart, oldEnd = selEnd;
    if (extend) {
        if (selStart < 0) anchor = cursor;
    } else if (selStart >= 0) {
        ClearSelection();
    }
    cursor = int8_t(std::clamp<int16_t>(target, 0, TextLength()));
    if (extend) SetSelection(cursor, anchor);
    bool show = extend && (selStart != oldStart || selEnd != oldEnd);
    if (AdjustScroll()) show = true;
    if (show) ShowText();
    ToggleCursor();
}

// A move the caret cannot make still drops the selection when Shift is not held: the next paste or letter
// must not replace text the user no longer takes for selected.
void TEditLine::StayPut(int16_t extend) {
    if (!extend && selStart >= 0) MoveCaret(cursor, 0);
}

void TEditLine::MoveLeft(int16_t extend) {
    if (!text) return;
    if (cursor <= 0) return StayPut(extend);
    MoveCaret(int16_t(cursor - 1), extend);
}

void TEditLine::MoveRight(int16_t extend) {
    if (!text) return;
    if (cursor >= TextLength()) return StayPut(extend);
    MoveCaret(int16_t(cursor + 1), extend);
}

void TEditLine::WordLeft(int16_t extend) {
    if (!text) return;
    if (cursor <= 0) return StayPut(extend);
    int16_t c = int16_t(cursor - 1);
    while (c > 0 && text[c - 1] != ' ') --c;
    MoveCaret(c, extend);
}

void TEditLine::WordRight(int16_t extend) {
    const int16_t length = TextLength();
    if (!text) return;
    if (cursor >= length) return StayPut(extend);
    int16_t c = int16_t(cursor + 1);
    while (c < length && text[c - 1] != ' ') ++c;
    MoveCaret(c, extend);
}

void TEditLine::MoveHome(int16_t extend) {
    if (!text) return;
    if (cursor <= 0) return StayPut(extend);
    MoveCaret(0, extend);
}

void TEditLine::MoveEnd(int16_t extend) {
    const int16_t length = TextLength();
    if (!text) return;
    if (cursor >= length) return StayPut(extend);
    // Used unfocused too (after a real line's SetData): the caret is then not drawn, ToggleCursor sees to it.
    MoveCaret(length, extend);
}

// ---------------------------------------------------------------------------------------------------------
// TEditReal

KAVRO_CLASS(TEditReal);

TEditReal::TEditReal() : TEditLine() {}

TEditReal::TEditReal(int16_t x, int16_t y, int16_t width, int16_t framed)
    : TEditLine(x, y, width, EditDefaultLength, EditDefaultStep, framed) {}

TEditReal::TEditReal(const TRect& rect, int16_t framed)
    : TEditReal(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), framed) {}

TEditReal::~TEditReal() {}

TAtom* TEditReal::Build() { return new TEditReal(); }

// Looks at the character alone; whether it may stand at that place is left to IsValidText. Both
// ',' and '.' are accepted and become DecimalSeparator, and 'e' becomes 'E', the one form
// IsValidText knows.
int16_t TEditReal::IsValidChar(char& ch) {
    if (ch == '+' || ch == '-' || IsDigit(ch)) return 1;
    if (ch == ',' || ch == '.') {
        ch = DecimalSeparator;
        return 1;
    }
    if (ch == 'E' || ch == 'e') {
        ch = 'E';
        return 1;
    }
    return 0;
}

// Sign, digits, separator, digits, then 'E' with sign and digits, each part optional. It has to
// accept half-typed numbers such as "-" or "1E", or they could not be typed one character at a
// time; "1-2" and "1E5" followed by a separator are refused.
int16_t TEditReal::IsValidText() {
    const char* p = candidate;
    if (!p) return 0;
    if (*p == '+' || *p == '-') ++p;
    while (IsDigit(*p)) ++p;
    if (*p == DecimalSeparator) {
        ++p;
        while (IsDigit(*p)) ++p;
    }
    if (*p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        while (IsDigit(*p)) ++p;
    }
    return *p == '\0' ? 1 : 0;
}

float TEditReal::Value() {
    if (!text) return 0.0f;
    // The C reading whatever the locale: the separator becomes a point in a copy of the text.
    char number[EditMaxLength + 2];
    std::snprintf(number, sizeof number, "%s", text);
    if (char* separator = std::strchr(number, DecimalSeparator)) *separator = '.';
    const char* p = number;
    while (*p == ' ') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char* end = number + std::strlen(number);
    float value = 0.0f;
    const std::from_chars_result read = PlatformCharsToReal(p, end, value);
    if (read.ec == std::errc::invalid_argument) return 0.0f;  // no number: a sign, a separator, an 'E'
    if (read.ec == std::errc::result_out_of_range) {
        // Too small reads as 0, too large as the largest real. Which side, the wider reading tells: a long
        // line can write a tiny number without an exponent, or a huge one with a negative exponent.
        double wide = 0.0;
        if (PlatformCharsToReal(p, end, wide).ec == std::errc()) {
            value = std::fabs(wide) > double(FLT_MAX) ? FLT_MAX : 0.0f;
        } else {
            // Out of the wide range too: no line is long enough for its digits alone to get there, so
            // the exponent's sign decides.
            const char* e = static_cast<const char*>(std::memchr(p, 'e', size_t(read.ptr - p)));
            if (!e) e = static_cast<const char*>(std::memchr(p, 'E', size_t(read.ptr - p)));
            value = (e && e[1] == '-') ? 0.0f : FLT_MAX;
        }
    } else if (std::isnan(value)) {
        value = 0.0f;
    } else if (std::isinf(value)) {
        value = FLT_MAX;
    }
    return negative ? -value : value;
}

// The record is just the four little-endian bytes of the float; the base part of a plain line is
// absent here, in GetData and in DataSize. An infinity or NaN leaves the line empty.
void TEditReal::SetData(const void* record) {
    if (!record) return;
    const uint32_t bits = ReadLE(static_cast<const uint8_t*>(record), 4);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    char number[32];
    FormatReal(value, number, sizeof number);
    ReplaceText(number);
    // Caret and view from the start, then to the end of the text.
    ResetView();
}

// Writes what the text says, not the number once set: 1234567 is shown with six digits and comes
// back as 1234570. An empty line gives 0.
void TEditReal::GetData(void* record) {
    if (!record) return;
    const float value = Value();
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteLE(static_cast<uint8_t*>(record), 4, bits);
}

int32_t TEditReal::DataSize() { return 4; }

// ---------------------------------------------------------------------------------------------------------
// TEditInteger

KAVRO_CLASS(TEditInteger);

namespace {

// An unknown kind is treated as signed 16-bit. SetData, GetData and DataSize all go through here,
// so they agree on the record size.
uint16_t KnownKind(uint16_t kind) { return kind <= ikUnsigned32 ? kind : uint16_t(ikSigned16); }

// Relies on the ik... values rising with the width, from one byte to two to four; a new kind must
// keep that order.
int KindBytes(uint16_t kind) { return kind <= ikUnsigned8 ? 1 : kind <= ikUnsigned16 ? 2 : 4; }

// Relies on signed kinds having even values and unsigned ones odd values.
bool KindSigned(uint16_t kind) { return (kind & 1) == 0; }

// The numbers a kind holds: -2^(n-1) .. 2^(n-1)-1 signed, 0 .. 2^n-1 unsigned, for n bits.
int64_t KindLowest(uint16_t kind) { return KindSigned(kind) ? -(int64_t(1) << (8 * KindBytes(kind) - 1)) : 0; }
int64_t KindHighest(uint16_t kind) {
    const int bits = 8 * KindBytes(kind) - (KindSigned(kind) ? 1 : 0);
    return (int64_t(1) << bits) - 1;
}

}  // namespace

TEditInteger::TEditInteger() : TEditLine(), intKind(ikSigned16) {}

TEditInteger::TEditInteger(int16_t x, int16_t y, int16_t width, uint16_t intKind_, int16_t framed)
    : TEditLine(x, y, width, EditDefaultLength, EditDefaultStep, framed), intKind(KnownKind(intKind_)) {}

TEditInteger::TEditInteger(const TRect& rect, uint16_t intKind_, int16_t framed)
    : TEditInteger(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), intKind_, framed) {}

TEditInteger::~TEditInteger() {}

TAtom* TEditInteger::Build() { return new TEditInteger(); }

int16_t TEditInteger::IsValidChar(char& ch) { return (ch == '+' || ch == '-' || IsDigit(ch)) ? 1 : 0; }

// One optional sign, then digits only. An empty text or a lone sign passes, so that a number can
// be started, and GetData stores 0 for it.
int16_t TEditInteger::IsValidText() {
    const char* p = candidate;
    if (!p) return 0;
    if (*p == '+' || *p == '-') ++p;
    while (IsDigit(*p)) ++p;
    return *p == '\0' ? 1 : 0;
}

void TEditInteger::SetData(const void* record) {
    if (!record) return;
    const uint16_t kind = KnownKind(intKind);
    const int bytes = KindBytes(kind);
    uint32_t v = ReadLE(static_cast<const uint8_t*>(record), bytes);
    char number[16];
    if (KindSigned(kind)) {
        // Sign-extended from its width.
        const int shift = 32 - 8 * bytes;
        // The value's top bit is moved to bit 31 and shifted back with its sign: for one byte FE
        // (hex) the shift is 24, 0xFE000000 comes back as -2. Four bytes need no shift.
        const int32_t s = int32_t(v << shift) >> shift;
        std::snprintf(number, sizeof number, "%" PRId32, s);
    } else {
        std::snprintf(number, sizeof number, "%" PRIu32, v);
    }
    ReplaceText(number);
    ResetView();
}

void TEditInteger::GetData(void* record) {
    if (!record) return;
    // Held in the kind's range: the low bytes alone would turn 300 into 44 and 70000 into 4464.
    WriteLE(static_cast<uint8_t*>(record), KindBytes(KnownKind(intKind)), uint32_t(Value()));
}

int32_t TEditInteger::DataSize() { return KindBytes(KnownKind(intKind)); }

void TEditInteger::SetKind(uint16_t kind) { intKind = KnownKind(kind); }

int64_t TEditInteger::ClampToKind(int64_t v) const {
    const uint16_t kind = KnownKind(intKind);
    return std::clamp(v, KindLowest(kind), KindHighest(kind));
}

int64_t TEditInteger::Value() { return ClampToKind(ReadInteger(text)); }

}  // namespace kavro
