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
    /// The zone's part, then command (4 bytes), hotKey and style (16-bit numbers each).
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// A left press over the enabled button holds it down (and Clicks at once with bsClickOnPress); the
    /// release over it Clicks; cmRepeat repeats a held bsRepeat button. The focus mark follows cmSelected
    /// and cmDeselected.
    int16_t HandleEvent(TEvent& event) override;
    /// Tab and Shift+Tab first; then Space or Enter on the focused button, and the hot key from anywhere
    /// (in either case with bsAnyCase, only with Shift held with bsShiftHotKey), show it down and Click.
    int16_t HandleKey(uint16_t key, uint16_t shift) override;
    /// The mid-grey face, the frame (DrawFrame), what is on the face (DrawFace), and the focus mark.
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
    /// The caption is copied; the icon passes to the button. Either may be null. When the caption has a
    /// '&', the letter after it becomes the hot key in place of the hotKey argument; hotKey counts only
    /// for a caption without one.
    ///@{
    TStdButton(int16_t x, int16_t y, int16_t width, int16_t height, int32_t command, uint16_t hotKey,
               uint16_t style, const char* caption, TScreenBitmap* icon);
    TStdButton(const TRect& rect, int32_t command, uint16_t hotKey, uint16_t style, const char* caption,
               TScreenBitmap* icon);
    ///@}
    ~TStdButton() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The button's part, then the caption ('&' included) as a counted text, one byte 1 or 0 for the icon,
    /// and the icon itself when there is one.
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// The icon and the caption, its hot letter underlined, moved down and right by offset while pressed.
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

/// The Yes button of a question: posts cmYes. Its hot letter is a capital Y only (no bsAnyCase): a
/// lower-case y leaves it.
class TYesButton : public TStdButton {
public:
    TYesButton(int16_t x, int16_t y);  ///< the button at (x, y), PresetButtonWidth by PresetButtonHeight
    ~TYesButton() override;  ///< destroys the object with its children and what it owns
};

/// The No button of a question: posts cmNo. Its hot letter is a capital N only (no bsAnyCase): a
/// lower-case n leaves it.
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
