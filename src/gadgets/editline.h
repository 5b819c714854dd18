/// \file
/// Edit lines: TEditLine, the one-line text editor of dialogs (insert and overwrite typing, a selection by
/// mouse and keys, cut, copy and paste through the clipboard and the desktop's, a view that scrolls in
/// steps), and the two number lines derived from it, TEditReal (a 4-byte real) and TEditInteger (an integer
/// of 1, 2 or 4 bytes).
///
/// Every change is first built as a candidate text that IsValidText judges. Editing draws at once, outside
/// the paint pass, through the portion of the line the user sees (windows/visible.h); the caret is an XOR
/// figure, so drawing it twice removes it, and it is shown only while the line has the focus.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/event.h"
#include "core/geometry.h"
#include "graphics/zone.h"

namespace kavro {

class TStream;

/// Most characters a line may hold: its sizes are signed bytes.
constexpr int16_t EditMaxLength = 127;
/// The loader's lines and the number lines: 40 characters, scrolled by 5.
///@{
constexpr int16_t EditDefaultLength = 40;
constexpr int16_t EditDefaultStep = 5;
///@}
/// Heights the constructors give, with and without the sunken frame.
///@{
constexpr int16_t EditFramedHeight = 22;
constexpr int16_t EditPlainHeight = 18;
///@}
/// The text field's inside, in pixels: the text starts EditTextLeft columns right of the field's left edge and
/// EditTextTop rows below its top; two margin columns on each side and two margin rows at the bottom are the
/// field's colour, so the text has the field's width less EditTextMargins to fit in.
///@{
constexpr int16_t EditTextLeft = 2;
constexpr int16_t EditTextTop = 1;
constexpr int16_t EditTextMargins = 4;
constexpr int16_t EditRightMargin = 2;
constexpr int16_t EditBottomMargin = 2;
///@}
/// The mouse: the pointer's x is measured from the zone's left edge plus EditPointerInset (where a framed
/// line's text starts), and the caret found against a room narrower than the field by EditPressMargins for a
/// press and by EditTextMargins for a drag.
///@{
constexpr int16_t EditPointerInset = 4;
constexpr int16_t EditPressMargins = 8;
///@}

/// A one-line text field that the user types into: the text gadget of dialogs.
/// Every change is first built as a candidate text that IsValidText judges, so a line that takes only some
/// texts overrides IsValidText. In a dialog's record its part is maxLength + 1 bytes: the text and a zero.
class TEditLine : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TEditLine);

    char* text;          ///< maxLength + 1 bytes (malloc block, owned): the text, zero-terminated
    char* candidate;     ///< maxLength + 1 bytes: the text as the edit being tried would leave it
    /// \cond internal
    char* scratch;       ///< maxLength + 12 bytes: pieces being drawn or measured, clipboard assembly
    /// \endcond
    int8_t maxLength;    ///< 0 to 127
    uint8_t visibleCount;  ///< characters shown from firstVisible on
    int8_t firstVisible;   ///< first character shown
    int8_t cursor;         ///< the caret stands before this character, 0 to the length
    int8_t scrollStep;     ///< characters the view jumps, at least 1
    /// The text field, placed by Resized.
    ///@{
    int16_t fieldWidth, fieldHeight;
    ///@}
    /// The text field's top-left corner in the line's local coordinates.
    ///@{
    int16_t fieldX, fieldY;
    ///@}
    uint16_t fieldColour;  ///< library colour of the field (white)
    uint16_t textColour;   ///< library colour of the text (black)
    /// Characters selStart .. selEnd-1; selStart -1: none (an empty one exists).
    ///@{
    int16_t selStart, selEnd;
    ///@}
    int16_t anchor;            ///< the end of the selection that stays while it is extended

    /// The loader's form: 40 characters, steps of 5, not framed, buffers ready and the text empty.
    TEditLine();
    /// 22 high when framed, 18 otherwise. maxLength is cut to 0..127 and scrollStep raised to at least 1.
    TEditLine(int16_t x, int16_t y, int16_t width, int16_t maxLength, int16_t scrollStep, int16_t framed);
    /// Only the rectangle's top-left corner and width are used.
    TEditLine(const TRect& rect, int16_t maxLength, int16_t scrollStep, int16_t framed);
    ~TEditLine() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The zone's part only; a loaded line gets its field placed for the loaded size.
    void Load(TStream& stream) override;
    /// The caret on selection, deselection and the insert-mode switch; the mouse.
    int16_t HandleEvent(TEvent& event) override;
    /// The editing keys while the line has the focus; Enter, Esc, Up and Down travel on.
    int16_t HandleKey(uint16_t key, uint16_t shift) override;
    /// The record: the text in a field of exactly maxLength + 1 bytes (cut at maxLength without a
    /// terminator), then the children's records.
    ///@{
    void SetData(const void* record) override;
    void GetData(void* record) override;
    int32_t DataSize() override;
    ///@}
    /// Margins, frame, text, and the caret while focused.
    void Draw(const TRect& clip) override;
    /// Places the field: inside the frame, or the whole zone.
    void Resized() override;

    /// The caret to the pointer; consumed while the mouse is inside.
    virtual int16_t MouseDown(const TPoint& where, uint16_t buttons);
    /// Selects the whole text.
    virtual int16_t DoubleClick(const TPoint& where, uint16_t buttons);
    /// With the left button held: extends the selection from the anchor to the pointer. Never consumed.
    virtual int16_t MouseMove(const TPoint& where, uint16_t buttons);
    /// Judges a typed character, and may change it; 0 refuses it.
    virtual int16_t IsValidChar(char& ch);
    /// Judges candidate; 0 refuses the change.
    virtual int16_t IsValidText();
    /// After each accepted change: posts cmEditChanged with the line as its source.
    virtual void Changed();

    /// Draws the text of the field now.
    void ShowText();
    /// Draws or removes the caret now (nothing while the line is not focused).
    void ToggleCursor();
    /// Brings the caret into view in whole steps; nonzero when the view moved.
    int16_t AdjustScroll();
    /// Caret to the end, view from the start, no selection, the line repainted.
    void ResetView();
    /// Drops the selection, if any, and shows the text without it.
    void ClearSelection();
    /// Selects the whole text, the caret at its end (a double click, Ctrl+A).
    void SelectAll();

    /// Editing: each builds a candidate and, if it is accepted, shows the result and calls Changed.
    ///@{
    void TypeChar(char ch);
    void InsertChar(char ch);
    void OverwriteChar(char ch);
    void ReplaceSelection(char ch);
    void DeleteLeft();
    void DeleteRight();
    void Cut();
    void Copy();
    void Paste();
    ///@}
    /// Caret moves; with extend the selection grows from the anchor.
    ///@{
    void MoveLeft(int16_t extend);
    void MoveRight(int16_t extend);
    void WordLeft(int16_t extend);
    void WordRight(int16_t extend);
    void MoveHome(int16_t extend);
    void MoveEnd(int16_t extend);
    ///@}

    /// Characters in the text.
    int16_t TextLength() const;
    /// Puts a text in place of the old one as it stands (cut at maxLength, judged by nothing), with no
    /// selection and the caret kept where it can stay, and shows it. Null empties the text.
    void ReplaceText(const char* source);
    /// New buffers for another length (0..127), the text empty: how a loaded line is given its size.
    void SetMaxLength(int16_t length);

    TEditLine(const TEditLine&) = delete;
    TEditLine& operator=(const TEditLine&) = delete;

private:
    void InitEditLine(int16_t length, int16_t step, int16_t framed);
    void AllocateBuffers();
    void FreeBuffers();
    void PlaceField();
    /// Longest prefix of text[from..] whose width is at most width.
    int16_t FitCount(int16_t from, int16_t width);
    /// Width of text[from .. from+count).
    int16_t PieceWidth(int16_t from, int16_t count);
    /// The drawing of ShowText and of the caret, under the clip box in force.
    ///@{
    void DrawTextPart();
    void DrawCaret();
    ///@}
    /// The caret from a screen x, measured against the given room.
    int16_t CaretAt(int16_t screenX, int16_t room);
    /// The accepted candidate becomes the text: the common steps of every edit.
    void Commit(int16_t newCursor, bool adjust);
    /// The caret moves' common steps; target is where the caret goes.
    void MoveCaret(int16_t target, int16_t extend);
    /// A caret move that cannot be made: the selection goes all the same without extend.
    void StayPut(int16_t extend);
    /// The selection becomes the characters between a and b (either order), both held to the text.
    void SetSelection(int16_t a, int16_t b);

    /// The left press now held went to this line: only then does a move with the button down drag its
    /// selection (a press begun elsewhere and moved over the line leaves it alone).
    bool pressHeld = false;
};

/// An edit line for a real number (a 4-byte float).
class TEditReal : public TEditLine {
public:
    KAVRO_CLASS_MEMBERS(TEditReal);

    TEditReal();  ///< the default form, which the class register and the loader build
    /// A real line at (x, y) of its parent, width pixels wide (or in rect), with the sunken frame when framed.
    ///@{
    TEditReal(int16_t x, int16_t y, int16_t width, int16_t framed);
    TEditReal(const TRect& rect, int16_t framed);
    ///@}
    ~TEditReal() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The record is a 4-byte real, little-endian.
    ///@{
    void SetData(const void* record) override;
    void GetData(void* record) override;
    int32_t DataSize() override;
    ///@}
    /// Digits and signs; ',' and '.' become the decimal separator, 'e' becomes 'E'.
    int16_t IsValidChar(char& ch) override;
    /// [sign] digits [separator digits] [E [sign] digits], every run of digits possibly empty.
    int16_t IsValidText() override;

    /// The real the text stands for: 0 when it holds no number, the largest real for one too large.
    float Value();
};

/// Integer kinds: width and signedness of a TEditInteger's record.
enum : uint16_t {
    ikSigned8 = 0,     ///< -128 to 127, one byte
    ikUnsigned8 = 1,   ///< 0 to 255, one byte
    ikSigned16 = 2,    ///< -32768 to 32767, two bytes
    ikUnsigned16 = 3,  ///< 0 to 65535, two bytes
    ikSigned32 = 4,    ///< a signed 32-bit number, four bytes
    ikUnsigned32 = 5,  ///< an unsigned 32-bit number, four bytes
};

/// An edit line for a whole number, of one of six integer kinds.
class TEditInteger : public TEditLine {
public:
    KAVRO_CLASS_MEMBERS(TEditInteger);

    /// ik...; an unknown kind is taken as ikSigned16. The kind is not stored: a loaded line is ikSigned16
    /// until its owner gives it its kind again with SetKind.
    uint16_t intKind;

    /// The loader's form: ikSigned16.
    ///@{
    TEditInteger();
    TEditInteger(int16_t x, int16_t y, int16_t width, uint16_t intKind, int16_t framed);
    TEditInteger(const TRect& rect, uint16_t intKind, int16_t framed);
    ///@}
    ~TEditInteger() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The record: the number held in the kind's range (a number past either end gives that end), in 1, 2
    /// or 4 bytes, little-endian.
    ///@{
    void SetData(const void* record) override;
    void GetData(void* record) override;
    int32_t DataSize() override;
    ///@}
    /// Digits and signs only, for the unsigned kinds too.
    int16_t IsValidChar(char& ch) override;
    /// [sign] digits.
    int16_t IsValidText() override;

    /// Gives the line another kind (an unknown one is taken as ikSigned16); the text stays as it is.
    void SetKind(uint16_t kind);
    /// The number the text stands for, held in the kind's range: what GetData writes.
    int64_t Value();
    /// A number held in the kind's range.
    int64_t ClampToKind(int64_t value) const;
};

/// The real as a real line shows it: six significant digits in the shorter of the fixed and exponent styles
/// (as printf's %g has them in the C locale), an upper-case 'E', the decimal separator for the point; no
/// text for an infinity or a NaN. Independent of the locale.
void FormatReal(float value, char* buffer, size_t size);

/// The number at the start of text, as a decimal integer reader does it: blanks skipped, an optional sign,
/// the digits; the rest ignored. A text with no digits gives 0. Magnitudes past IntegerReadLimit give that
/// limit: far past every integer kind, so the number never wraps and a step by one cannot overflow.
/// Independent of the locale.
///@{
constexpr int64_t IntegerReadLimit = int64_t(1) << 62;
int64_t ReadInteger(const char* text);
///@}

}  // namespace kavro
