// The gallery's application: every gadget of the toolkit as a user meets it. The menu bar's "Gadgets"
// pull-down opens them; "Dialog..." (F2) runs a modal dialog with a static text, a group of check boxes, a
// group of radio boxes, OK and Cancel, and after OK a window on the desktop shows the values that came back.
// Each run's result and the values go to the trace, so that a script can tell what the dialog answered. "Text
// view..." (F4) and "Performance..." (F5) open the scrolling windows of views.h; the tools are in toolsdemo.h;
// "About..." (F1, in "Help") in about.h; the list box and the message boxes of the extras (started before the
// gallery's own class, so that theirs keep their fixed ids) in extrasdemo.h.
#pragma once
#include <cstdio>
#include <cstring>

#include "about.h"
#include "app/app.h"
#include "choices.h"
#include "editlines.h"
#include "extras/extras.h"
#include "extrasdemo.h"
#include "core/basic.h"
#include "core/trace.h"
#include "frames/dialog.h"
#include "frames/menu.h"
#include "frames/stdwindow.h"
#include "gadgets/boxes.h"
#include "gadgets/button.h"
#include "gadgets/statictext.h"
#include "toolsdemo.h"
#include "views.h"
#include "windows/desktop.h"

using namespace kavro;

// The names the gallery gives itself, before its application is made.
inline void NameGallery() {
    ShortVersion = "Gallery";
    LongVersion = "Gallery, every gadget of the KAVRO windowing toolkit as a user meets it";
}

const int16_t cmGalleryDialog = 5001;
const int16_t cmGalleryTextView = 5004;
const int16_t cmGalleryPerformance = 5005;

const uint16_t StyleBold = 0x01, StyleItalic = 0x02, StyleUnderlined = 0x04;
const char* const SizeNames[] = {"Small", "Medium", "Large"};

class TChoicesDialog : public TDialog {
public:
    TChoicesDialog() : TDialog(140, 100, 360, 236, "Dialog") {
        Add(new TStaticText(15, 32, 330, 20, "Choose a style and a size, then OK."));

        TGroupBox* style = new TGroupBox(15, 60, 160, 112, "Style");
        TCheckBox* bold = new TCheckBox(14, 24, 136, bsAnyCase, StyleBold, "&Bold");
        style->Add(bold);
        style->Add(new TCheckBox(14, 52, 136, bsAnyCase, StyleItalic, "&Italic"));
        style->Add(new TCheckBox(14, 80, 136, bsAnyCase, StyleUnderlined, "&Underlined"));
        bold->Select();
        Add(style);

        size = new TGroupBox(185, 60, 160, 112, "Size");
        size->Add(new TRadioBox(14, 24, 136, bsAnyCase, 0, "&Small"));
        size->Add(new TRadioBox(14, 52, 136, bsAnyCase, 1, "&Medium"));
        size->Add(new TRadioBox(14, 80, 136, bsAnyCase, 2, "&Large"));
        Add(size);

        Add(new TOkButton(95, 190));
        Add(new TCancelButton(185, 190));
        // The focus starts on the first group (Add selected each new gadget in turn).
        style->Select();
    }

    // The record's values, then the chosen size is also the size box that Tab comes to.
    void SetData(const void* record) override {
        TDialog::SetData(record);
        for (TAtom* a = size->firstChild; a; a = a->next) {
            TRadioBox* box = dynamic_cast<TRadioBox*>(a);
            if (box && box->choiceValue == size->value) box->Select();
        }
    }

private:
    TGroupBox* size = nullptr;  // a child of the dialog
};

// Names the style bits in buffer, such as "Bold + Italic", or "Plain" for none.
inline void StyleText(uint16_t style, char* buffer, size_t size) {
    buffer[0] = '\0';
    const struct {
        uint16_t bit;
        const char* name;
    } names[] = {{StyleBold, "Bold"}, {StyleItalic, "Italic"}, {StyleUnderlined, "Underlined"}};
    for (const auto& n : names) {
        if (!(style & n.bit)) continue;
        if (buffer[0]) std::strncat(buffer, " + ", size - std::strlen(buffer) - 1);
        std::strncat(buffer, n.name, size - std::strlen(buffer) - 1);
    }
    if (!buffer[0]) std::snprintf(buffer, size, "Plain");
}

// Shows the values the last dialog gave back after OK.
class TValuesWindow : public TStdWindow {
public:
    TValuesWindow() : TStdWindow(140, 352, 360, 96, "Values after OK", wfCloseBox) {}

    void Show(const TChoices& choices) {
        // The old lines go, each taking its picture with it; the window is painted again with the new ones.
        for (TAtom* a = firstChild; a;) {
            TAtom* following = a->next;
            if (dynamic_cast<TStaticText*>(a)) delete a;
            a = following;
        }
        char style[64], line[96];
        StyleText(choices.style, style, sizeof style);
        std::snprintf(line, sizeof line, "Style: %s", style);
        Add(new TStaticText(15, 34, 330, 20, line));
        std::snprintf(line, sizeof line, "Size: %s", choices.size < 3 ? SizeNames[choices.size] : "?");
        Add(new TStaticText(15, 58, 330, 20, line));
        InvalidateAll();
    }
};

class TGalleryApp : public TApp {
public:
    explicit TGalleryApp(const char* programName) : TApp() {
        Init(programName);
        StartExtras();
        RegisterGalleryClasses();
    }
    // The command window reads the log only to paint: the log may close before the windows go.
    ~TGalleryApp() override { CloseToolsDemo(); }

    void CreateMenu(TMenu* menu) override {
        if (!menu) return;
        TMenu* gadgets = new TMenu("Gadgets", 0);
        gadgets->Add(new TMenuChoice("&Dialog...", kbF2, cmGalleryDialog, 0, 0));
        gadgets->Add(new TMenuChoice("&Edit lines...", kbF3, cmGalleryEditLines, 0, 0));
        gadgets->Add(new TMenuChoice("&Text view...", kbF4, cmGalleryTextView, 0, 0));
        gadgets->Add(new TMenuChoice("&Performance...", kbF5, cmGalleryPerformance, 0, 0));
        gadgets->Add(new TMenuChoice("&Colours...", kbF7, cmGalleryColours, 0, 0));
        menu->Add(new TMenuChoice("&Gadgets", gadgets, 0));
        TMenu* tools = new TMenu("Tools", 0);
        tools->Add(new TMenuChoice("&Commands...", kbF6, cmGalleryCommands, 0, 0));
        tools->Add(new TMenuChoice("Tool &window", kbF8, cmGalleryToolWindow, 0, 0));
        tools->Add(new TMenuChoice("&Remove tool window", kbF9, cmGalleryRemoveTool, 0, 0));
        menu->Add(new TMenuChoice("&Tools", tools, 0));
        TMenu* help = new TMenu("Help", 0);
        help->Add(new TMenuChoice("&About...", kbF1, cmGalleryAbout, 0, 0));
        menu->Add(new TMenuChoice("&Help", help, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
        // Last, so that the entries above stay where they were.
        TMenu* extras = new TMenu("Extras", 0);
        extras->Add(new TMenuChoice("&List box...", 0, cmGalleryListBox, 0, 0));
        extras->Add(new TMenuChoice("&Message...", 0, cmGalleryMessage, 0, 0));
        extras->Add(new TMenuChoice("&Question...", 0, cmGalleryQuestion, 0, 0));
        extras->Add(new TMenuChoice("&Warning...", 0, cmGalleryWarning, 0, 0));
        extras->Add(new TMenuChoice("&Error...", 0, cmGalleryError, 0, 0));
        extras->Add(new TMenuChoice("&File...", 0, cmGalleryFile, 0, 0));
        menu->Add(new TMenuChoice("&Extras", extras, 0));
    }

    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type == evCommand && event.command == cmGalleryDialog) {
            RunDialog();
            return 1;
        }
        if (event.type == evCommand && event.command == cmGalleryEditLines) {
            RunEditLinesDialog(this);
            return 1;
        }
        if (event.type == evCommand && event.command == cmGalleryAbout) {
            RunAboutDialog(this);
            return 1;
        }
        if (event.type == evCommand && event.command == cmGalleryTextView) {
            ShowTextView();
            return 1;
        }
        if (event.type == evCommand && event.command == cmGalleryPerformance) {
            ShowPerformance();
            return 1;
        }
        if (HandleExtrasCommand(event)) return 1;
        return HandleToolsCommand(event);
    }

    // Every turn of the main loop (and of the drags' loops) fetches one event: the performance window
    // shows how many there were in each second.
    void GetEvent(TEvent& event) override {
        TApp::GetEvent(event);
        ++GalleryLoopTurns;
    }

    // The values of the last OK (the gallery's own before the first).
    const TChoices& Choices() const { return choices; }

private:
    TChoices choices{StyleBold, 1};

    void RunDialog() {
        TChoicesDialog* dialog = new TChoicesDialog();
        // ExecView reads and writes DataSize bytes: the record must be exactly that big.
        if (dialog->DataSize() != int32_t(sizeof choices)) {
            Trace("gallery: the dialog's record is %ld bytes, not %ld\n", long(dialog->DataSize()),
                  long(sizeof choices));
            delete dialog;
            return;
        }
        const int32_t result = ExecView(dialog, &choices);
        Trace("gallery dialog ended %ld\n", long(result));
        if (result != cmOK) return;
        Trace("gallery values style %u size %u\n", unsigned(choices.style), unsigned(choices.size));
        if (TValuesWindow* window = ValuesWindow()) window->Show(choices);
    }

    // The window of that class on the desktop, or null.
    template <class T>
    static T* OnDesktop() {
        if (!Desktop) return nullptr;
        for (TAtom* a = Desktop->firstChild; a; a = a->next)
            if (T* w = dynamic_cast<T*>(a)) return w;
        return nullptr;
    }

    // Opens the text view, or brings it to the front and paints it whole; the trace tells which lines it
    // shows, so that a script knows where it is.
    void ShowTextView() {
        if (!Desktop) return;
        TTextViewWindow* window = OnDesktop<TTextViewWindow>();
        if (!window) {
            Desktop->Add(window = new TTextViewWindow());
        } else {
            window->BringToFront();
        }
        int first = 0, last = 0;
        window->View()->VisibleLines(first, last);
        Trace("gallery text view shows lines %d-%d\n", first, last);
    }

    // Opens the performance window, or brings it to the front; the trace tells what it has shown so far.
    void ShowPerformance() {
        if (!Desktop) return;
        TPerfWindow* window = OnDesktop<TPerfWindow>();
        if (!window) {
            Desktop->Add(window = new TPerfWindow());
        } else {
            window->BringToFront();
        }
        Trace("gallery performance samples %ld last %ld\n", window->SampleCount(), window->LastSample());
    }

    // The values window on the desktop, made when there is none (it may have been closed).
    TValuesWindow* ValuesWindow() {
        if (!Desktop) return nullptr;
        for (TAtom* a = Desktop->firstChild; a; a = a->next)
            if (TValuesWindow* w = dynamic_cast<TValuesWindow*>(a)) return w;
        TValuesWindow* window = new TValuesWindow();
        Desktop->Add(window);
        return window;
    }
};
