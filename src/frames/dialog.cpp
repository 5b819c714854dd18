#include "frames/dialog.h"

#include "core/atom.h"

namespace kavro {

KAVRO_CLASS(TDialog);

namespace {

bool IsDialogCommand(int32_t command) {
    return command == cmOK || command == cmCancel || command == cmYes || command == cmNo;
}

}  // namespace

TDialog::TDialog() : TStdWindow() {}

TDialog::TDialog(int16_t x, int16_t y, int16_t width, int16_t height, const char* title)
    : TStdWindow(x, y, width, height, title, 0) {}

TDialog::TDialog(const TRect& rect, const char* title) : TStdWindow(rect, title, 0) {}

TDialog::~TDialog() {}

TAtom* TDialog::Build() { return new TDialog(); }

int16_t TDialog::HandleEvent(TEvent& event) {
    if (TStdWindow::HandleEvent(event)) return 1;
    // Whichever child posted it: a dialog that is not run modally only records the command.
    if (event.type == evCommand && IsDialogCommand(event.command)) {
        // The command itself is the result, and a later one overwrites it.
        endState = event.command;
        return 1;
    }
    return 0;
}

}  // namespace kavro
