/// \file
/// The dialog: a standard window with a title bar and no frame extras that ends its own modal run as soon as
/// one of the four dialog commands (cmOK, cmCancel, cmYes, cmNo) reaches it. TApp::ExecView runs it: the
/// gadgets take their values from a data record, the run ends, the values go back into the record on cmOK.
///
/// The data record is the gadgets' parts end to end, in the order they were added (a group's boxes inside
/// its part), with no gaps; DataSize is its length. Each gadget's part, numbers little-endian:
///
///     gadget                          part
///     TGroupBox (check or radio)      2 bytes: the group's value (the check boxes' bits, or the chosen
///                                     radio box's number), then its children's parts
///     TCheckBox, TRadioBox            nothing: the value is their group's
///     TEditLine (maxLength)           maxLength + 1 bytes: the text, ended by a zero
///     TEditInteger by kind            1 byte (ikSigned8, ikUnsigned8), 2 (ikSigned16, ikUnsigned16),
///                                     4 (ikSigned32, ikUnsigned32)
///     TEditReal                       4 bytes: a float
///     TIntegerLift                    nothing: the number is its edit line's
///     TListBox (extras/listbox.h)     4 bytes: the selected item's index (int32_t, -1 for none)
///     TColorEdit (the whole dialog)   6 bytes: red, green, blue, hue, saturation, value
///     buttons, static texts, gauges,  nothing
///     lifts, scrollers, the title bar
///
/// The typed forms (TApp::ExecView(zone, record), TZone::SetRecord and GetRecord) check sizeof the record
/// against DataSize, padding included: a group of check boxes and an edit line of 20 characters make 2 + 21
/// bytes, but struct { uint16_t style; char name[21]; } is 24 with the byte the compiler pads it with, and
/// ExecView of it ends the program naming both sizes. Lay the struct out so that nothing pads it (here an
/// edit line of 21 characters and name[22]), or pass a uint8_t array of DataSize bytes.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "core/event.h"
#include "frames/stdwindow.h"

namespace kavro {

/// A window for a modal dialog: it ends its run when one of the dialog commands (OK, Cancel, Yes, No) reaches it.
/// Build it, add its gadgets, and hand it to TApp::ExecView with its data record (dialog.h says how the
/// record is laid out); ExecView runs it, destroys it and returns the command that ended it.
class TDialog : public TStdWindow {
public:
    KAVRO_CLASS_MEMBERS(TDialog);

    /// A default standard window (the form the class register and the loader use).
    TDialog();
    /// A standard window with window options 0: it cannot be resized or closed from its frame.
    ///@{
    TDialog(int16_t x, int16_t y, int16_t width, int16_t height, const char* title);
    TDialog(const TRect& rect, const char* title);
    ///@}
    ~TDialog() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The standard window's handling, then the four dialog commands: the command becomes endState.
    int16_t HandleEvent(TEvent& event) override;

    TDialog(const TDialog&) = delete;
    TDialog& operator=(const TDialog&) = delete;
};

}  // namespace kavro
