// Quindle with more to look at, for headless runs that take shots: a menu bar with a pull-down (hot keys,
// a separator, a disabled entry, a pull-down of its own) and a standard window with all title boxes and
// corners, an OK and a Cancel button and a disabled button. The menu bar's "Ask" entry runs a small modal
// question with Yes and No over the window. The window's commands and the question's answer go to the
// trace, so a script can tell which button or box answered.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "core/basic.h"
#include "core/trace.h"
#include "gadgets/button.h"
#include "frames/dialog.h"
#include "frames/menu.h"
#include "windows/desktop.h"
#include "frames/stdwindow.h"

using namespace kavro;

namespace {

// Commands of the pull-down's entries.
const int16_t cmOpenFile = 4001;
const int16_t cmSaveFile = 4002;
const int16_t cmDeeper = 4003;
// The menu bar's entry that runs the modal question.
const int16_t cmAsk = 4005;
const uint16_t kbAltA = 0x1E00;

class TShowcaseWindow : public TStdWindow {
public:
    TShowcaseWindow(int16_t x, int16_t y) : TStdWindow(x, y, 300, 150, "Showcase window", 0x0F00) {
        Add(new TStdButton(195, 110, 80, 23, 4100, 0, bsDisabled, "&Disabled", nullptr));
        Add(new TCancelButton(105, 110));
        Add(new TOkButton(15, 110));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TStdWindow::HandleEvent(event)) return 1;
        if (event.type == evCommand && (event.command == cmOK || event.command == cmCancel)) {
            char line[64];
            std::snprintf(line, sizeof line, "window command %ld\n", long(event.command));
            Trace("%s", line);
            return 1;
        }
        return 0;
    }
};

// The letter of a PC scan code of the letter rows, named as the keys are labelled on the keyboards the kit
// reads (its scan codes are those of the key's place); 0 for any other code.
char LetterOfScanCode(uint16_t key) {
    static const struct {
        uint16_t first;
        const char* letters;
    } rows[] = {{0x1000, "QWERTYUIOP"}, {0x1E00, "ASDFGHJKL"}, {0x2C00, "ZXCVBNM"}};
    if (key & 0xFF) return 0;
    for (const auto& row : rows) {
        const int index = (key - row.first) >> 8;
        if (key >= row.first && index < int(std::strlen(row.letters))) return row.letters[index];
    }
    return 0;
}

// A question run modally by ExecView: Yes or No ends it with that command. Its buttons answer to the letter
// they underline as the user types it, in either case, and to Alt with it: the preset Yes and No buttons take
// the capital letter only, which a user gets with Shift.
class TAskDialog : public TDialog {
public:
    TAskDialog() : TDialog(230, 160, 220, 100, "Question") {
        Add(new TStdButton(120, 62, 80, 23, cmNo, 0, bsAnyCase, "&No", nullptr));
        Add(new TStdButton(20, 62, 80, 23, cmYes, 0, bsAnyCase, "&Yes", nullptr));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TDialog::HandleEvent(event)) return 1;
        // Alt with a letter (the letter rows give their scan codes only with Alt) that no gadget took:
        // offered again as the letter alone.
        if (event.type == evKeyDown) {
            if (const char letter = LetterOfScanCode(event.key)) {
                TEvent plain = event;
                plain.key = uint16_t(uint8_t(letter));
                OfferToChildren(plain);
                if (plain.type == 0) return 1;
            }
        }
        return 0;
    }
};

class TShowcaseApp : public TApp {
public:
    explicit TShowcaseApp(const char* programName) : TApp() {
        Init(programName);
        if (Desktop) Desktop->Add(new TShowcaseWindow(170, 120));
    }
    ~TShowcaseApp() override {}

    void CreateMenu(TMenu* menu) override {
        if (!menu) return;
        TMenu* deeper = new TMenu("Deeper", 0);
        deeper->Add(new TMenuChoice("&Innermost", 0x4400, cmDeeper, 0, 0));
        TMenu* file = new TMenu("File", 0);
        file->Add(new TMenuChoice("&Open", 0x3D00, cmOpenFile, 0, 0));
        file->Add(new TMenuChoice("&Save", 0x1F00, cmSaveFile, 0, 0));
        file->Add(new TMenuChoice());
        file->Add(new TMenuChoice("&Print", 0x1900, 4004, sfDisabled, 0));
        file->Add(new TMenuChoice("&More", deeper, 0));
        menu->Add(new TMenuChoice("&File", file, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
        menu->Add(new TMenuChoice("&Ask", kbAltA, cmAsk, 0, 0));
    }

    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type == evCommand && event.command == cmAsk) {
            const long answer = long(ExecView(new TAskDialog(), nullptr));
            char line[64];
            std::snprintf(line, sizeof line, "question answered %ld\n", answer);
            Trace("%s", line);
            return 1;
        }
        if (event.type == evCommand) {
            char line[64];
            std::snprintf(line, sizeof line, "application command %ld\n", long(event.command));
            Trace("%s", line);
        }
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    (void)argc;
    ShortVersion = "Quindle";
    LongVersion = "Quindle with a window and a pull-down, a test program of the KAVRO windowing toolkit";
    TApp* app = new TShowcaseApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
