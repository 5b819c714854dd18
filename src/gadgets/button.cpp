#include "gadgets/button.h"

#include <cstring>
#include <cstdlib>

#include "core/atom.h"
#include "core/basic.h"
#include "core/errors.h"
#include "core/stream.h"
#include "core/utils.h"
#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "graphics/drawstate.h"
#include "graphics/fonts.h"
#include "shell/shell.h"

namespace kavro {

// ---------------------------------------------------------------------------------------------------------
// TButton

KAVRO_CLASS(TButton);

TButton::TButton() : TZone() {
    InitButton(0, 0, 0);
}

TButton::TButton(int16_t x, int16_t y, int16_t width, int16_t height, int32_t command_, uint16_t hotKey_,
                 uint16_t style_)
    : TZone(x, y, width, height) {
    InitButton(command_, hotKey_, style_);
}

TButton::TButton(const TRect& rect, int32_t command_, uint16_t hotKey_, uint16_t style_)
    : TButton(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), command_, hotKey_,
              style_) {}

TButton::~TButton() {
    // A repeat still waiting in the shell's one delayed slot names this button: it must not be delivered
    // after the button is gone, where another object could come to live at the same address.
    if (DelayedCommand == cmRepeat && DelayedObject == this) DelayedCommand = 0;
}

void TButton::InitButton(int32_t command_, uint16_t hotKey_, uint16_t style_) {
    command = command_;
    hotKey = hotKey_;
    if (style_ & bsDisabled) {
        SetState(sfDisabled);
        style_ = uint16_t(style_ & ~bsDisabled);
    }
    style = style_;
    options |= ofSelectable | ofUnfocusedKeys;
    DeriveOwnArea();
}

void TButton::DeriveOwnArea() {
    ownArea = TRect(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
}

TAtom* TButton::Build() { return new TButton(); }

// The command is a full 32-bit value: four bytes, little-endian.
static void WriteLong(TStream& stream, int32_t value) {
    uint32_t v = uint32_t(value);
    uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    stream.Write(bytes, 4);
}

static void ReadLong(TStream& stream, int32_t& value) {
    if (ErrorCode != 0) return;
    uint8_t bytes[4] = {0, 0, 0, 0};
    stream.Read(bytes, 4);
    if (ErrorCode != 0) return;
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24);
}

void TButton::Store(TStream& stream) {
    TZone::Store(stream);
    WriteLong(stream, command);
    WriteInt(stream, hotKey);
    WriteInt(stream, style);
}

void TButton::Load(TStream& stream) {
    TZone::Load(stream);
    ReadLong(stream, command);
    ReadInt(stream, hotKey);
    ReadInt(stream, style);
    DeriveOwnArea();
}

void TButton::ArmRepeat(int32_t delay) {
    // The shell is the root of the tree the button lives in; a button outside such a tree cannot repeat,
    // just as its posted commands are lost.
    for (TAtom* atom = parent; atom; atom = atom->parent) {
        if (TShell* shell = dynamic_cast<TShell*>(atom)) {
            // The shell fires a delayed command only once strictly more than its delay has passed; the
            // repeat's figures are the time from the press to the click, so one hundredth less is asked.
            shell->PostDelayed(cmRepeat, delay - 1, this);
            return;
        }
    }
}

int16_t TButton::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    switch (event.type) {
    case evCommand:
        if (event.command == cmSelected || event.command == cmDeselected) {
            // Draw or remove the focus mark; the selection event travels on.
            if (IsFocused()) InvalidateAll();
            return 0;
        }
        if (event.command == cmRepeat) {
            if (event.object != this) return 0;
            // Once a repeat finds the button up or the pointer outside, it is not armed again.
            if (GetState(sfPressed) && GetState(sfMouseIn)) {
                Click();
                ArmRepeat(ButtonRepeatNext);
            }
            return 1;
        }
        return 0;
    case evDoubleClick:
        // The shell makes the second of two quick presses a double click; a button has no use
        // for one and takes it as the press it is, or fast clicks on an arrow would lose every other step.
        // Unlike a plain press, the front window does not stop a double click, so only the zone the
        // pointer is over takes it: a button covered by another window must not go down.
        if (MouseOverZone != this) return 0;
        [[fallthrough]];
    case evLeftDown:
        if (GetState(sfDisabled) || !GetState(sfMouseIn)) return 0;
        SetState(sfPressed);
        Invalidate(ownArea);
        if (style & bsClickOnPress) Click();
        if (style & bsRepeat) ArmRepeat(ButtonRepeatFirst);
        return 1;
    case evLeftUp:
        if (!GetState(sfPressed)) return 0;
        ClearState(sfPressed);
        Invalidate(ownArea);
        if (GetState(sfMouseIn) && !(style & bsClickOnPress)) Click();
        return 1;
    default:
        return 0;
    }
}

int16_t TButton::HandleKey(uint16_t key, uint16_t shift) {
    if (TZone::HandleKey(key, shift)) return 1;
    if (GetState(sfDisabled)) return 0;
    uint16_t k = key;
    uint16_t hot = hotKey;
    // Both sides in one case: a hot letter taken from a lower-case caption answers to either key.
    if (style & bsAnyCase) {
        KeyToUpper(k);
        KeyToUpper(hot);
    }
    if (GetState(sfSelected) && k == kbSpace) {
        Flash();
        return 1;
    }
    // Enter on the focused button works that button: with the focus on Cancel, Enter must not reach the
    // OK button's hot key and accept the dialog. Elsewhere Enter still goes on to the default button.
    if (k == kbEnter && IsFocused()) {
        Flash();
        return 1;
    }
    // A zero hot key means the button has none; it must not answer a key code of 0.
    if (hot == 0 || k != hot) return 0;
    // The Shift keys are read live: the flags that came with the event may be stale.
    if ((style & bsShiftHotKey) && !(ShiftState() & kbShift)) return 0;
    Flash();
    return 1;
}

void TButton::Flash() {
    SetState(sfPressed);
    Invalidate(ownArea);
    Update();
    // Show the down picture now: nothing else presents it before the wait is over.
    GrPresent();
    WaitHundredths(ButtonFlashTime);
    ClearState(sfPressed);
    Invalidate(ownArea);
    Update();
    Click();
}

void TButton::Click() { PostCommand(command, this); }

int16_t TButton::DrawFrame() { return Bevel(GetState(sfPressed) ? 1 : 0, 0, 0, ownArea.b.x, ownArea.b.y); }

void TButton::DrawFace(int16_t) {}

void TButton::Draw(const TRect&) {
    int16_t right = int16_t(RectWidth(bounds) - 1);
    int16_t bottom = int16_t(RectHeight(bounds) - 1);
    SetColour(lcMidGrey);
    FilledBox(0, 0, right, bottom);
    int16_t offset = DrawFrame();
    // The caption is black whether the button is up or down; the bevel leaves another colour current.
    SetColour(lcBlack);
    {
        TDrawScope face(this);  // a disabled button's face alone is engraved
        if (GetState(sfDisabled) && SystemFont) SystemFont->SetEngraved(1);
        DrawFace(offset);
    }
    if (IsFocused()) {
        SetColour(lcDarkGrey);
        Box(int16_t(4 + offset), int16_t(4 + offset), int16_t(right - 4 + offset), int16_t(bottom - 4 + offset));
    }
}

// ---------------------------------------------------------------------------------------------------------
// TStdButton

KAVRO_CLASS(TStdButton);

TStdButton::TStdButton() : TButton() {
    InitStdButton(nullptr, nullptr);
}

TStdButton::TStdButton(int16_t x, int16_t y, int16_t width, int16_t height, int32_t command_, uint16_t hotKey_,
                       uint16_t style_, const char* caption_, TScreenBitmap* icon_)
    : TButton(x, y, width, height, command_, hotKey_, style_) {
    InitStdButton(caption_, icon_);
    LayoutCaption();
}

TStdButton::TStdButton(const TRect& rect, int32_t command_, uint16_t hotKey_, uint16_t style_,
                       const char* caption_, TScreenBitmap* icon_)
    : TStdButton(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), command_, hotKey_,
                 style_, caption_, icon_) {}

void TStdButton::InitStdButton(const char* caption_, TScreenBitmap* icon_) {
    shownCaption = nullptr;
    caption = CopyText(caption_);
    icon = icon_;
    textX = textY = iconX = iconY = 0;
}

void TStdButton::FreeCaptions() {
    FreeAndNull(shownCaption);
    FreeAndNull(caption);
}

TStdButton::~TStdButton() {
    FreeCaptions();
    delete icon;
    icon = nullptr;
}

TAtom* TStdButton::Build() { return new TStdButton(); }

void TStdButton::LayoutCaption() {
    int32_t w = RectWidth(bounds);
    int32_t h = RectHeight(bounds);
    int32_t avail = w - 8;
    if (icon) {
        int32_t iw = icon->width;
        int32_t ih = icon->height;
        iconX = int16_t(caption ? w - 5 - iw : (w - 3 - iw) / 2 + 1);
        iconY = int16_t((h - 3 - ih) / 2 + 1);
        avail -= iw + 4;
    }
    FreeAndNull(shownCaption);
    if (!caption) return;
    int size = int(std::strlen(caption)) + 1;
    shownCaption = static_cast<char*>(std::malloc(size_t(size)));
    if (!shownCaption) return;
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    if (SystemFont) {
        SystemFont->FitMnemonicText(int16_t(avail), caption, shownCaption, size);
        textWidth = SystemFont->MnemonicTextWidth(shownCaption);
        textHeight = SystemFont->TextHeight(shownCaption);
    } else {
        std::strcpy(shownCaption, caption);
    }
    textX = int16_t((avail - textWidth) / 2 + 4);
    textY = int16_t((h - textHeight) / 2);
    // The hot letter is the one after the first '&'. Taken unsigned, so that a letter from the upper half
    // of the code page gives the key code that key really produces.
    const char* amp = std::strchr(shownCaption, '&');
    if (amp && amp[1]) hotKey = uint8_t(amp[1]);
}

void TStdButton::DrawFace(int16_t offset) {
    if (shownCaption && SystemFont) DrawMnemonicText(int16_t(textX + offset), int16_t(textY + offset), shownCaption, SystemFont);
    if (icon) icon->CopyToScreen(int16_t(origin.x + iconX + offset), int16_t(origin.y + iconY + offset));
}

void TStdButton::Store(TStream& stream) {
    TButton::Store(stream);
    WriteString(stream, caption);
    uint8_t hasIcon = icon ? 1 : 0;
    stream.Write(&hasIcon, 1);
    if (icon) icon->Store(stream);
}

void TStdButton::Load(TStream& stream) {
    TButton::Load(stream);
    FreeCaptions();
    delete icon;
    icon = nullptr;
    ReadString(stream, caption);
    uint8_t hasIcon = 0;
    stream.Read(&hasIcon, 1);
    if (ErrorCode == 0 && hasIcon == 1) {
        TAtom* object = LoadObject(stream);
        icon = dynamic_cast<TScreenBitmap*>(object);
        // Something else than a picture in the icon's place is a damaged stream: drop it.
        if (!icon && object) {
            delete object;
            if (ErrorCode == 0) ErrorCode = errBadObjectStream;
        }
    } else if (ErrorCode == 0 && hasIcon != 0) {
        ErrorCode = errBadObjectStream;
    }
    LayoutCaption();
}

// ---------------------------------------------------------------------------------------------------------
// Preset buttons and their icons

static const int8_t ReturnArrowPixels[11 * 16] = {
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 1,
    2, 2, 2, 2, 0, 0, 2, 2, 2, 2, 0, 2, 2, 2, 2, 3,
    2, 2, 2, 0, 1, 0, 2, 2, 2, 2, 0, 2, 2, 2, 2, 3,
    2, 2, 0, 1, 2, 1, 0, 0, 0, 0, 0, 2, 2, 2, 2, 3,
    2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3,
    0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3,
    2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3,
    2, 2, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    2, 2, 2, 0, 1, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 0, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
};

static const int8_t CrossPixels[12 * 13] = {
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 1, 2,
    0, 0, 0, 2, 2, 2, 2, 2, 2, 0, 1, 2, 0,
    0, 2, 1, 0, 2, 2, 2, 2, 0, 1, 2, 3, 2,
    2, 3, 2, 1, 0, 2, 2, 0, 1, 2, 3, 2, 2,
    2, 2, 3, 2, 1, 0, 0, 1, 2, 3, 2, 2, 2,
    2, 2, 2, 3, 2, 1, 0, 2, 3, 2, 2, 2, 2,
    2, 2, 2, 2, 3, 2, 1, 0, 2, 2, 2, 2, 2,
    2, 2, 2, 0, 1, 3, 2, 1, 0, 2, 2, 2, 2,
    2, 2, 0, 1, 2, 3, 3, 2, 1, 0, 2, 2, 2,
    2, 0, 1, 2, 3, 2, 2, 3, 2, 1, 0, 2, 2,
    2, 1, 2, 3, 2, 2, 2, 2, 3, 2, 1, 0, 2,
    2, 2, 3, 2, 2, 2, 2, 2, 2, 3, 3, 3, 2,
};

TScreenBitmap* CreateReturnArrowIcon() { return new TSysIcone(16, 11, ReturnArrowPixels); }
TScreenBitmap* CreateCrossIcon() { return new TSysIcone(13, 12, CrossPixels); }

TOkButton::TOkButton(int16_t x, int16_t y)
    : TStdButton(x, y, PresetButtonWidth, PresetButtonHeight, cmOK, kbEnter, 0, "OK", CreateReturnArrowIcon()) {}
TOkButton::~TOkButton() {}

TCancelButton::TCancelButton(int16_t x, int16_t y)
    : TStdButton(x, y, PresetButtonWidth, PresetButtonHeight, cmCancel, kbEsc, 0, "Cancel", CreateCrossIcon()) {}
TCancelButton::~TCancelButton() {}

TYesButton::TYesButton(int16_t x, int16_t y)
    : TStdButton(x, y, PresetButtonWidth, PresetButtonHeight, cmYes, 0, 0, "&Yes", nullptr) {}
TYesButton::~TYesButton() {}

TNoButton::TNoButton(int16_t x, int16_t y)
    : TStdButton(x, y, PresetButtonWidth, PresetButtonHeight, cmNo, 0, 0, "&No", nullptr) {}
TNoButton::~TNoButton() {}

}  // namespace kavro
