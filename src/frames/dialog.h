// The dialog: a standard window with a title bar and no frame extras that ends its own modal run as soon as
// one of the four dialog commands (cmOK, cmCancel, cmYes, cmNo) reaches it. TApp::ExecView runs it: the
// gadgets take their values from a data record, the run ends, the values go back into the record on cmOK.
// The data record is the children's records end to end, in child order.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "core/event.h"
#include "frames/stdwindow.h"

namespace kavro {

class TDialog : public TStdWindow {
public:
    KAVRO_CLASS_MEMBERS(TDialog);

    // A default standard window (the form the class register and the loader use).
    TDialog();
    // A standard window with window options 0: it cannot be resized or closed from its frame.
    TDialog(int16_t x, int16_t y, int16_t width, int16_t height, const char* title);
    TDialog(const TRect& rect, const char* title);
    ~TDialog() override;

    TAtom* Build() override;
    // The standard window's handling, then the four dialog commands: the command becomes endState.
    int16_t HandleEvent(TEvent& event) override;

    TDialog(const TDialog&) = delete;
    TDialog& operator=(const TDialog&) = delete;
};

}  // namespace kavro
