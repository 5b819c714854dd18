/*
 * Turns a menu command into one call of a helper and reports the outcome to the trace. The message
 * boxes and the file dialog hand their answer back as a return value, so the helper traces it
 * before the command counts as handled. The list window instead stays on the desktop and hears
 * from its list later, through command events. No pointer to that window is kept here: it is
 * looked up among the desktop's children on each request.
 */
#include "extrasdemo.h"

#include <cstdio>
#include <string>

#include "core/trace.h"
#include "extras/filedialog.h"
#include "extras/listbox.h"
#include "extras/messagebox.h"
#include "frames/stdwindow.h"
#include "gadgets/statictext.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

const char* const Towns[] = {"Aberdeen", "Bergen", "Cork", "Dijon", "Essen", "Faro", "Graz", "Haarlem"};

// The list and, under it, the selected entry, kept up to date from the list's own notices.
class TListWindow : public TStdWindow {
public:
    TListWindow() : TStdWindow(120, 70, 300, 300, "List box", wfCloseBox) {
        list = new TListBox(10, 32, 280, 226);
        char text[48];
        for (int32_t i = 0; i < GalleryListEntries; ++i) {
            // The towns repeat every eight entries while the number runs on from 1: i = 9 gives
            // "Bergen 0010", and the last, i = 2999, "Haarlem 3000".
            std::snprintf(text, sizeof text, "%s %04ld", Towns[i % 8], long(i + 1));
            list->AddItem(text);
        }
        Add(list);
        shown = new TStaticText(10, 266, 280, 20, "Nothing selected");
        Add(shown);
        list->Select();
    }

    int16_t HandleEvent(TEvent& event) override {
        if (TStdWindow::HandleEvent(event)) return 1;
        // The sender is compared as well as the type, so the same commands from another object are
        // left unhandled.
        if (event.type != evCommand || event.object != list) return 0;
        if (event.command == cmListSelected) {
            char text[64];
            const int32_t at = list->Selected();
            // A negative index means no selection; it must not reach ItemText, though the trace
            // below still gets it.
            if (at < 0)
                std::snprintf(text, sizeof text, "Nothing selected");
            else
                std::snprintf(text, sizeof text, "Selected: %s", list->ItemText(at));
            shown->SetText(text);
            Trace("gallery list selected %ld\n", long(at));
            return 1;
        }
        if (event.command == cmListChosen) {
            Trace("gallery list chose %ld\n", long(list->Selected()));
            return 1;
        }
        return 0;
    }

private:
    TListBox* list = nullptr;        // children of the window
    TStaticText* shown = nullptr;
};

void ShowList() {
    if (!Desktop) return;
    // A window already open is raised, not doubled, so its list keeps its entries.
    for (TAtom* a = Desktop->firstChild; a; a = a->next) {
        if (TListWindow* window = dynamic_cast<TListWindow*>(a)) {
            window->BringToFront();
            return;
        }
    }
    Desktop->Add(new TListWindow());
    Trace("gallery list box of %ld entries\n", long(GalleryListEntries));
}

void Ask(const char* text, uint16_t buttons) {
    const int32_t answer = MessageBox(text, buttons);
    Trace("gallery message box ended %ld\n", long(answer));
}

// The file dialog over the current folder, then the path chosen (as the code page shows it; the trace
// has its real bytes).
void ChooseFile() {
    char path[1024] = "";
    const int32_t answer = FileDialog("Open a file", nullptr, "*.txt;*.log", path, int32_t(sizeof path), fdOpen);
    // The path is used only after cmOK; any other answer is traced as a number.
    if (answer != cmOK) {
        Trace("gallery file dialog ended %ld\n", long(answer));
        return;
    }
    Trace("gallery file chosen %s\n", path);
    const std::string text = "The file chosen:\n" + TFileDialog::Shown(path);
    MessageBox(text.c_str(), mbOK);
}

}  // namespace

int16_t HandleExtrasCommand(TEvent& event) {
    if (event.type != evCommand) return 0;
    switch (event.command) {
        case cmGalleryListBox: ShowList(); return 1;
        case cmGalleryMessage:
            Ask("The address book was saved.", mbOK);
            return 1;
        case cmGalleryQuestion:
            Ask("Add the new entry to the address book?", mbYesNo);
            return 1;
        case cmGalleryWarning:
            Ask("The entry will be removed from the address book, and its notes with it.", mbOKCancel | mbWarning);
            return 1;
        case cmGalleryError:
            Ask("The address book could not be written: the disk is full. Save the changes elsewhere?",
                mbYesNoCancel | mbError);
            return 1;
        case cmGalleryFile: ChooseFile(); return 1;
        // Zero lets the application offer the event to the tools' handler next.
        default: return 0;
    }
}
