#include "about.h"

#include "app/app.h"
#include "core/trace.h"
#include "frames/dialog.h"
#include "gadgets/button.h"
#include "gadgets/statictext.h"

using namespace kavro;

namespace {

class TAboutDialog : public TDialog {
public:
    TAboutDialog() : TDialog(170, 150, 300, 170, "About") {
        Add(new TStaticText(20, 36, 260, 20, "KAVRO 2.10, a windowing toolkit"));
        Add(new TStaticText(20, 60, 260, 20, "The gallery: every gadget of the"));
        Add(new TStaticText(20, 80, 260, 20, "toolkit as a user meets it."));
        Add(new TStaticText(20, 104, 260, 20, "OK, Enter or Esc closes this."));
        // The only gadget that takes the focus: Enter presses it.
        Add(new TOkButton(110, 134));
    }

    // With no Cancel button to take it, Esc would be lost: it ends the dialog as Cancel would.
    int16_t HandleKey(uint16_t key, uint16_t shift) override {
        if (TDialog::HandleKey(key, shift)) return 1;
        if (key != kbEsc) return 0;
        PostCommand(cmCancel, this);
        return 1;
    }
};

}  // namespace

void RunAboutDialog(TApp* app) {
    if (!app) return;
    // Nothing to give or take back: the dialog holds no values.
    const int32_t result = app->ExecView(new TAboutDialog(), nullptr);
    Trace("gallery about ended %ld\n", long(result));
}
