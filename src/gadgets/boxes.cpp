#include "gadgets/boxes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/atom.h"
#include "core/errors.h"
#include "core/stream.h"
#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"

namespace kavro {

KAVRO_CLASS(TGroupBox);
KAVRO_CLASS(TItemBox);
KAVRO_CLASS(TCheckBox);
KAVRO_CLASS(TRadioBox);

namespace {

const int8_t CheckMarkPixels[9 * 10] = {
    2, 2, 2, 2, 2, 2, 2, 2, 3,
    2, 2, 2, 2, 2, 2, 2, 3, 0,
    4, 0, 2, 2, 2, 2, 4, 0, 1,
    4, 0, 2, 2, 2, 4, 0, 1, 2,
    4, 0, 2, 2, 4, 0, 1, 2, 2,
    4, 0, 1, 4, 0, 1, 2, 2, 2,
    4, 1, 4, 0, 1, 2, 2, 2, 2,
    4, 4, 0, 1, 2, 2, 2, 2, 2,
    4, 0, 1, 2, 2, 2, 2, 2, 2,
    0, 1, 2, 2, 2, 2, 2, 2, 2,
};

const int8_t RaisedCirclePixels[16 * 16] = {
    2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2,
    2, 2, 2, 4, 4, 2, 2, 2, 2, 2, 2, 4, 4, 2, 2, 2,
    2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2,
    2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2,
    2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2,
    4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0,
    4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0,
    4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0,
    4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0,
    4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0,
    4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0,
    2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 2,
    2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 2,
    2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 0, 2, 2,
    2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 2, 2, 2,
    2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2,
};

const int8_t SunkenCirclePixels[16 * 16] = {
    2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2,
    2, 2, 2, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
    2, 2, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2,
    2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2,
    2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2,
    0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4,
    0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4,
    0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4,
    0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4,
    0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4,
    0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4,
    2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2,
    2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2,
    2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2, 2,
    2, 2, 2, 4, 4, 2, 2, 2, 2, 2, 2, 4, 4, 2, 2, 2,
    2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2,
};

const int8_t DotPixels[9 * 9] = {
    2, 2, 4, 4, 4, 4, 4, 2, 2,
    2, 4, 4, 4, 4, 4, 4, 4, 2,
    4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4,
    2, 4, 4, 4, 4, 4, 4, 4, 2,
    2, 2, 4, 4, 4, 4, 4, 2, 2,
};

// Where the check mark and the dot sit in the square, before the pressed offset.
const int16_t MarkInset = 3;

// Whether the box shows its mark for the group value: a check box while any of its bits is set, a radio
// box while the value is its number.
bool Marked(TAtom* atom, uint16_t value) {
    if (TCheckBox* check = AtomCast<TCheckBox>(atom)) return (value & check->mask) != 0;
    if (TRadioBox* radio = AtomCast<TRadioBox>(atom)) return value == radio->choiceValue;
    return false;
}

// Sets the group's value and redraws the square of every box of the group whose mark that changes: boxes
// whose masks share bits, or a check box and a radio box of a mixed group, change together.
void ChangeGroupValue(TGroupBox* group, uint16_t value) {
    const uint16_t old = group->value;
    group->value = value;
    for (TAtom* a = group->firstChild; a; a = a->next) {
        if (Marked(a, old) == Marked(a, value)) continue;
        if (TItemBox* box = AtomCast<TItemBox>(a)) box->InvalidateSquare();
    }
}

// The next (or previous) sibling that can take the selection, with wrap-around; the box itself when none
// of the others can.
TObject* NeighbourToSelect(TObject* from, bool forward) {
    TAtom* a = from;
    do {
        if (forward)
            a = a->next ? a->next : kavro::FirstSibling(a);
        else
            a = a->previous ? a->previous : kavro::LastSibling(a);
        TObject* o = AsObject(a);
        if (o && o->HasOption(ofSelectable) && !o->GetState(sfDisabled)) return o;
    } while (a != from);
    return nullptr;
}

// A malloc copy of text cut to width by the mnemonic fitting rule; null for no text or no memory.
char* FittedLabel(const char* text, int16_t width) {
    if (!text) return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (!copy) return nullptr;
    if (SystemFont)
        SystemFont->FitMnemonicText(width, text, copy, int(size));
    else
        std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TGroupBox

TGroupBox::TGroupBox() : TZone() { InitGroupBox(nullptr); }

TGroupBox::TGroupBox(int16_t x, int16_t y, int16_t width, int16_t height, const char* title_)
    : TZone(x, y, width, height) {
    InitGroupBox(title_);
}

TGroupBox::TGroupBox(const TRect& rect, const char* title_)
    : TGroupBox(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), title_) {}

void TGroupBox::InitGroupBox(const char* title_) {
    title = nullptr;
    value = 0;
    // Tab can stop on the group, and its boxes hear the keys while the group has the focus.
    options |= ofSelectable | ofUnfocusedKeys;
    MakeTitle(title_);
}

void TGroupBox::SetTitle(const char* title_) {
    char* old = title;
    title = nullptr;
    MakeTitle(title_);
    std::free(old);
    // The title stands on the band above the groove's inside; the boxes below keep their pixels.
    const int32_t textHeight = SystemFont ? SystemFont->TextHeight(" ") : 0;
    InvalidateRect(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(std::max<int32_t>(7, textHeight - 1)));
}

void TGroupBox::MakeTitle(const char* title_) {
    if (title_) {
        const size_t size = std::strlen(title_) + 3;
        title = static_cast<char*>(std::malloc(size));
        if (title) std::snprintf(title, size, " %s ", title_);
    }
}

TGroupBox::~TGroupBox() { FreeAndNull(title); }

TAtom* TGroupBox::Build() { return new TGroupBox(); }

void TGroupBox::Store(TStream& stream) {
    TZone::Store(stream);
    WriteString(stream, title);
}

void TGroupBox::Load(TStream& stream) {
    TZone::Load(stream);
    FreeAndNull(title);
    ReadString(stream, title);
}

int32_t TGroupBox::DataSize() { return TZone::DataSize() + 2; }

void TGroupBox::SetData(const void* record) {
    const uint8_t* at = static_cast<const uint8_t*>(record);
    // The children's records follow the value: at offset 0 they would overwrite it.
    TZone::SetData(at + 2);
    std::memcpy(&value, at, sizeof value);
    InvalidateAll();
}

void TGroupBox::GetData(void* record) {
    uint8_t* at = static_cast<uint8_t*>(record);
    TZone::GetData(at + 2);
    std::memcpy(at, &value, sizeof value);
}

void TGroupBox::Draw(const TRect&) {
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    if (w + h == 0) return;
    SetColour(lcMidGrey);
    FilledBox(0, 0, int16_t(w - 1), 5);
    FilledBox(2, 8, int16_t(w - 3), int16_t(h - 3));
    // The groove: dark above and left of light, two pixels wide on every side.
    SetColour(lcDarkGrey);
    HLine(0, 6, int16_t(w - 1));
    VLine(0, 7, int16_t(h - 1));
    HLine(2, int16_t(h - 2), int16_t(w - 2));
    VLine(int16_t(w - 2), 8, int16_t(h - 3));
    SetColour(lcLightGrey);
    HLine(1, 7, int16_t(w - 1));
    VLine(1, 8, int16_t(h - 1));
    HLine(2, int16_t(h - 1), int16_t(w - 1));
    VLine(int16_t(w - 1), 8, int16_t(h - 2));
    if (title && SystemFont) {
        // The title's own background breaks the groove's top edge.
        SetColour(lcBlack);
        SystemFont->SetBackgroundIndex(lcMidGrey);
        DrawText(10, 0, title, SystemFont);
        SystemFont->SetBackground(GrNOCOLOR);
    }
}

// ---------------------------------------------------------------------------------------------------------
// TItemBox

TItemBox::TItemBox() : TButton() {
    InitItemBox(0, nullptr);
}

TItemBox::TItemBox(int16_t x, int16_t y, int16_t width, uint16_t style_, const char* label_)
    : TButton(x, y, width, ItemBoxSize, 0, 0, style_) {
    InitItemBox(width, label_);
}

TItemBox::TItemBox(const TRect& rect, uint16_t style_, const char* label_)
    : TItemBox(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), style_, label_) {}

void TItemBox::InitItemBox(int16_t width, const char* label_) {
    // The button's set-up took the whole box; only the square goes down and up.
    ownArea = TRect(0, 0, ItemBoxSize - 1, ItemBoxSize - 1);
    label = FittedLabel(label_, int16_t(width - ItemBoxLabelX));
    // Taken unsigned, as the buttons take their hot letter: a letter of the code page's upper half then
    // gives the key code that key produces.
    const char* amp = label ? std::strchr(label, '&') : nullptr;
    hotKey = (amp && amp[1]) ? uint8_t(amp[1]) : 0;
}

TItemBox::~TItemBox() { FreeAndNull(label); }

TAtom* TItemBox::Build() { return new TItemBox(); }

void TItemBox::Store(TStream& stream) {
    TButton::Store(stream);
    WriteString(stream, label);
}

void TItemBox::Load(TStream& stream) {
    TButton::Load(stream);
    FreeAndNull(label);
    ReadString(stream, label);
    ownArea = TRect(0, 0, ItemBoxSize - 1, ItemBoxSize - 1);
}

TGroupBox* TItemBox::Group() const { return AtomCast<TGroupBox>(parent); }

void TItemBox::InvalidateSquare() { InvalidateRect(0, 0, ItemBoxSize - 1, ItemBoxSize - 1); }

int16_t TItemBox::HandleEvent(TEvent& event) {
    const uint32_t type = event.type;
    if (!TButton::HandleEvent(event)) return 0;
    // A press on the box selects it and its group, so that the next Space works the box clicked, not
    // another. The walk stops at the first zone already selected: the window took the press first.
    if ((type == evLeftDown || type == evDoubleClick) && GetState(sfPressed)) {
        for (TObject* o = this; o && o->HasOption(ofSelectable) && !o->GetState(sfSelected); o = o->Parent())
            o->Select();
    }
    return 1;
}

int16_t TItemBox::HandleKey(uint16_t key, uint16_t shift) {
    // Tab leaves the group as a whole: the group box's own handling moves the selection on.
    if (key == kbTab || key == kbShiftTab) return 0;
    // A box has no use for Enter: it goes on to the dialog's default button, even from a focused box.
    if (key == kbEnter) return 0;
    // Space and the arrows belong to the group that has the focus. Offered as unfocused keys,
    // they would otherwise work or move the boxes of a group the user is not on: the selected box of an
    // unfocused group, or the box heard first, while the focus is on a disabled gadget or an edit line.
    if (key == kbSpace || key == kbUp || key == kbDown) {
        TObject* group = Parent();
        if (!(group ? group->IsFocused() : IsFocused())) return 0;
    }
    if (TButton::HandleKey(key, shift)) return 1;
    if (GetState(sfDisabled)) return 0;
    if (key == kbSpace) {
        Flash();
        return 1;
    }
    if (key == kbUp || key == kbDown) {
        if (TObject* o = NeighbourToSelect(this, key == kbDown)) o->Select();
        return 1;
    }
    return 0;
}

void TItemBox::Draw(const TRect&) {
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    SetColour(lcMidGrey);
    FilledBox(0, 0, int16_t(w - 1), int16_t(h - 1));
    // The frame of the square alone: ownArea is the square.
    const int16_t offset = DrawFrame();
    const bool engraved = GetState(sfDisabled) && SystemFont;
    if (engraved)
        SystemFont->SetEngraved(1);
    else
        SetColour(lcBlack);
    if (label && SystemFont) DrawMnemonicText(ItemBoxLabelX, 1, label, SystemFont);
    if (engraved) SystemFont->SetEngraved(0);
    DrawFace(offset);
    if (IsFocused()) DrawFocus(offset);
}

void TItemBox::DrawFocus(int16_t) {
    SetColour(lcDarkGrey);
    Box(ItemBoxLabelX - 2, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
}

// ---------------------------------------------------------------------------------------------------------
// TCheckBox

TCheckBox::TCheckBox() : TItemBox(), mask(0) {
    checkMark = new TSysIcone(9, 10, CheckMarkPixels);
}

TCheckBox::TCheckBox(int16_t x, int16_t y, int16_t width, uint16_t style_, uint16_t mask_, const char* label_)
    : TItemBox(x, y, width, style_, label_), mask(mask_) {
    checkMark = new TSysIcone(9, 10, CheckMarkPixels);
}

TCheckBox::~TCheckBox() {
    delete checkMark;
    checkMark = nullptr;
}

TAtom* TCheckBox::Build() { return new TCheckBox(); }

void TCheckBox::Store(TStream& stream) {
    TItemBox::Store(stream);
    WriteInt(stream, mask);
}

void TCheckBox::Load(TStream& stream) {
    TItemBox::Load(stream);
    ReadInt(stream, mask);
}

void TCheckBox::DrawFace(int16_t offset) {
    TGroupBox* group = Group();
    if (!group || !(group->value & mask)) return;
    checkMark->CopyToScreen(int16_t(origin.x + MarkInset + offset), int16_t(origin.y + MarkInset + offset));
}

void TCheckBox::Click() {
    TGroupBox* group = Group();
    if (!group) return;
    ChangeGroupValue(group, uint16_t(group->value ^ mask));
    InvalidateSquare();
}

// ---------------------------------------------------------------------------------------------------------
// TRadioBox

TRadioBox::TRadioBox() : TItemBox(), choiceValue(0) {
    CreatePictures();
}

TRadioBox::TRadioBox(int16_t x, int16_t y, int16_t width, uint16_t style_, uint16_t choiceValue_,
                     const char* label_)
    : TItemBox(x, y, width, style_, label_), choiceValue(choiceValue_) {
    CreatePictures();
}

void TRadioBox::CreatePictures() {
    sunkenCircle = new TSysIcone(ItemBoxSize, ItemBoxSize, SunkenCirclePixels);
    raisedCircle = new TSysIcone(ItemBoxSize, ItemBoxSize, RaisedCirclePixels);
    dot = new TSysIcone(9, 9, DotPixels);
}

TRadioBox::~TRadioBox() {
    delete sunkenCircle;
    delete raisedCircle;
    delete dot;
    sunkenCircle = raisedCircle = dot = nullptr;
}

TAtom* TRadioBox::Build() { return new TRadioBox(); }

void TRadioBox::Store(TStream& stream) {
    TItemBox::Store(stream);
    WriteInt(stream, choiceValue);
}

void TRadioBox::Load(TStream& stream) {
    TItemBox::Load(stream);
    ReadInt(stream, choiceValue);
}

int16_t TRadioBox::DrawFrame() {
    const bool down = GetState(sfPressed) != 0;
    (down ? sunkenCircle : raisedCircle)->CopyToScreen(origin.x, origin.y);
    return down ? 1 : 0;
}

void TRadioBox::DrawFace(int16_t offset) {
    TGroupBox* group = Group();
    if (!group || group->value != choiceValue) return;
    dot->CopyToScreen(int16_t(origin.x + MarkInset + offset), int16_t(origin.y + MarkInset + offset));
}

void TRadioBox::Click() {
    TGroupBox* group = Group();
    // The chosen box clicked again changes nothing and redraws nothing.
    if (!group || group->value == choiceValue) return;
    // The box losing the mark and this one redraw their squares.
    ChangeGroupValue(group, choiceValue);
}

// ---------------------------------------------------------------------------------------------------------
// The boxes module

void BoxesStart() {}

void BoxesClose() {}

}  // namespace kavro
