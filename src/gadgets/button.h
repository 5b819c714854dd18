/// \file
/// Push buttons: TButton (bevelled face, press/release, repeat, hot keys), TStdButton (caption with a hot
/// letter and an optional icon) and the four preset buttons that end dialogs.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "core/event.h"
#include "graphics/zone.h"

namespace kavro {

class TScreenBitmap;
class TStream;

/// Button style bits.
enum : uint16_t {
    bsDisabled = 0x01,      ///< built disabled (the bit itself is not kept in style)
    bsClickOnPress = 0x02,  ///< Click on the press instead of the release
    bsRepeat = 0x04,        ///< while held: Click again after 30 hundredths, then every 4
    bsAnyCase = 0x08,       ///< 'a'..'z' are taken as 'A'..'Z' before the key is compared
    bsShiftHotKey = 0x10,   ///< the hot key acts only while a Shift key is held
};

/// First repeat and following repeats of a held bsRepeat button, in hundredths of a second.
///@{
constexpr int32_t ButtonRepeatFirst = 30;
constexpr int32_t ButtonRepeatNext = 4;
///@}
/// How long Flash shows the button down, in hundredths of a second.
constexpr int32_t ButtonFlashTime = 10;

/// A push button: a bevelled face that goes down when pressed and posts its command when released.
class TButton : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TButton);

    int32_t command;  ///< posted by Click
    uint16_t hotKey;  ///< event key code, 0 for none
    uint16_t style;   ///< bs... bits
    TRect ownArea;    ///< (0,0)-(width-1,height-1): what goes down and up

    TButton();  ///< the default form, which the class register and the loader build
    /// A button at (x, y) of its parent, width by height (or with rect as its bounds), that posts command;
    /// hotKey (0: none) presses it, style is any of the bs... bits.
    ///@{
    TButton(int16_t x, int16_t y, int16_t width, int16_t height, int32_t command, uint16_t hotKey,
            uint16_t style);
    TButton(const TRect& rect, int32_t command, uint16_t hotKey, uint16_t style);
    ///@}
    ~TButton() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    int16_t HandleEvent(TEvent& event) override;
    int16_t HandleKey(uint16_t key, uint16_t shift) override;
    void Draw(const TRect& clip) override;

    /// Draws the bevel, sunken while pressed; returns the face offset (1 sunken, 0 raised).
    virtual int16_t DrawFrame();
    /// Draws what is on the face, moved by offset. A plain button has an empty face.
    virtual void DrawFace(int16_t offset);
    /// The button's action: posts command as an evCommand with this button as its source.
    virtual void Click();

    /// Shows the button down for a moment (the picture is presented meanwhile), then Clicks.
    void Flash();

protected:
    /// \cond internal
    void InitButton(int32_t command_, uint16_t hotKey_, uint16_t style_);
    void DeriveOwnArea();
    /// \endcond
    /// Puts cmRepeat for this button in the shell's one delayed-command slot, to arrive delay hundredths
    /// from now.
    void ArmRepeat(int32_t delay);
};

/// A push button with a caption (its hot letter underlined) and an optional icon: the usual button.
class TStdButton : public TButton {
public:
    KAVRO_CLASS_MEMBERS(TStdButton);

    char* shownCaption;   ///< caption cut to fit (malloc block, owned)
    char* caption;        ///< the button's own copy, '&' included (malloc block, owned)
    TScreenBitmap* icon;  ///< owned
    /// Where the caption starts on the face.
    ///@{
    int16_t textX, textY;
    ///@}
    /// Where the icon stands on the face.
    ///@{
    int16_t iconX, iconY;
    ///@}

    TStdButton();  ///< the default form, which the class register and the loader build
    /// The caption is copied; the icon passes to the button. Either may be null.
    ///@{
    TStdButton(int16_t x, int16_t y, int16_t width, int16_t height, int32_t command, uint16_t hotKey,
               uint16_t style, const char* caption, TScreenBitmap* icon);
    TStdButton(const TRect& rect, int32_t command, uint16_t hotKey, uint16_t style, const char* caption,
               TScreenBitmap* icon);
    ///@}
    ~TStdButton() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    void DrawFace(int16_t offset) override;

    /// Places the icon and the caption, cuts the caption to the room left and takes its hot letter.
    void LayoutCaption();

    TStdButton(const TStdButton&) = delete;
    TStdButton& operator=(const TStdButton&) = delete;

private:
    void InitStdButton(const char* caption_, TScreenBitmap* icon_);
    void FreeCaptions();
};

/// Preset buttons, 80 by 23. They are stored and loaded as TStdButton.
///@{
constexpr int16_t PresetButtonWidth = 80;
constexpr int16_t PresetButtonHeight = 23;
///@}

/// The OK button of a dialog: posts cmOK; Enter presses it.
class TOkButton : public TStdButton {
public:
    TOkButton(int16_t x, int16_t y);  ///< the button at (x, y), PresetButtonWidth by PresetButtonHeight
    ~TOkButton() override;  ///< destroys the object with its children and what it owns
};

/// The Cancel button of a dialog: posts cmCancel, and Esc presses it.
class TCancelButton : public TStdButton {
public:
    TCancelButton(int16_t x, int16_t y);  ///< the button at (x, y), PresetButtonWidth by PresetButtonHeight
    ~TCancelButton() override;  ///< destroys the object with its children and what it owns
};

/// The Yes button of a question: posts cmYes.
class TYesButton : public TStdButton {
public:
    TYesButton(int16_t x, int16_t y);  ///< the button at (x, y), PresetButtonWidth by PresetButtonHeight
    ~TYesButton() override;  ///< destroys the object with its children and what it owns
};

/// The No button of a question: posts cmNo.
class TNoButton : public TStdButton {
public:
    TNoButton(int16_t x, int16_t y);  ///< the button at (x, y), PresetButtonWidth by PresetButtonHeight
    ~TNoButton() override;  ///< destroys the object with its children and what it owns
};

/// The two preset icons as fresh TSysIcone pictures in the current library colours (the caller owns them).
///@{
TScreenBitmap* CreateReturnArrowIcon();
TScreenBitmap* CreateCrossIcon();
///@}

}  // namespace kavro
