/// \file
/// The message box: a modal question in a dialog sized to its text, answered with one of the dialog commands.
/// The text is wrapped at words (a '\n' starts a new line); the buttons stand in a row under it, the first
/// of them the default for Enter; Esc gives Cancel, or No where there is no Cancel (OK in a box with only
/// OK); each button answers to its hot letter in either case.
#pragma once
#include <cstdint>

#include "core/event.h"
#include "frames/dialog.h"

namespace kavro {

class TButton;

/// The buttons, in the low four bits.
enum : uint16_t {
    mbOK = 0x0000,           ///< OK
    mbOKCancel = 0x0001,     ///< OK, Cancel
    mbYesNo = 0x0002,        ///< Yes, No
    mbYesNoCancel = 0x0003,  ///< Yes, No, Cancel
    mbButtonsMask = 0x000F,  ///< the bits that choose the buttons
    /// The kind, or-ed in: the title "Warning" or "Error" and the system's icon of it; without either the
    /// title is "Message" and there is no icon.
    ///@{
    mbWarning = 0x0100,
    mbError = 0x0200,
    ///@}
};

/// The widest a line of the text is wrapped to, in pixels (less on a narrow screen).
constexpr int16_t MessageTextWidth = 360;

/// A modal question in a dialog sized to its text, answered with one of its buttons.
///
/// The box itself, for a program that places or runs it on its own: built centred on the screen with its
/// text, icon and buttons in place. Not a class of the register: it is stored and loaded as a dialog.
class TMessageBox : public TDialog {
public:
    int32_t lines;            ///< the lines of text shown
    TButton* defaultButton;   ///< the first button, which Enter works
    TButton* escapeButton;    ///< the one Esc works

    /// The box with its text and the buttons (mb... values), centred on the screen.
    TMessageBox(const char* text, uint16_t buttons);
    ~TMessageBox() override;  ///< destroys the object with its children and what it owns

    /// The dialog's handling; then Enter that no button took works the default button, Esc the escape one.
    int16_t HandleEvent(TEvent& event) override;

    /// What Esc answers for the buttons (a set outside the four is taken as mbOK).
    static int32_t EscapeAnswer(uint16_t buttons);

    TMessageBox(const TMessageBox&) = delete;
    TMessageBox& operator=(const TMessageBox&) = delete;

private:
    struct Layout;
    static Layout Measure(const char* text, uint16_t buttons);
    TMessageBox(const Layout& layout, uint16_t buttons);
};

/// Runs the box modal on the desktop's shell and returns cmOK, cmCancel, cmYes or cmNo. A null text is an
/// empty one; buttons outside the four sets are taken as mbOK with a trace line. Where the box cannot run
/// (no desktop) it gives what Esc would, with a trace line.
int32_t MessageBox(const char* text, uint16_t buttons);

}  // namespace kavro
