// Lists, questions and files: a window with a list of names and a line that follows the selection; Delete
// (F8) asks before it removes the selected name; Save (F2) asks for a file with the file dialog and writes
// the names there, one a line. The extras are started after Init.
#pragma once
#include <kavro/kavro.h>

#include <cstdio>

const int16_t cmDeleteName = 6401;
const int16_t cmSaveNames = 6402;

class TNamesWindow : public TStdWindow {
public:
    TListBox* list;
    TStaticText* chosen;

    TNamesWindow() : TStdWindow(140, 40, 260, 300, "Names", 0) {
        list = new TListBox(15, 32, 230, 200);
        for (const char* name : {"Ann", "Bob", "Carla", "Dan", "Eve", "Frank", "Gina", "Hugo", "Ida", "Jon",
                                 "Kim", "Lea"})
            list->AddItem(name);
        Add(list);
        chosen = new TStaticText(15, 244, 230, 20, "");
        Add(chosen);
        list->Select();
        list->SetSelected(0);
    }
    // The list tells of each new selection with cmListSelected, and of Enter or a double click with
    // cmListChosen; the event's object is the list.
    int16_t HandleEvent(TEvent& event) override {
        if (TStdWindow::HandleEvent(event)) return 1;
        if (event.type != evCommand || event.object != list) return 0;
        if (event.command == cmListSelected || event.command == cmListChosen) {
            const char* name = list->ItemText(list->Selected());
            char line[64];
            std::snprintf(line, sizeof line, "%s %s", event.command == cmListChosen ? "Chosen:" : "Selected:",
                          name ? name : "none");
            chosen->SetText(line);  // copied, and the label repainted
            return 1;
        }
        return 0;
    }
};

class TExtrasApp : public TApp {
public:
    TNamesWindow* names = nullptr;
    char path[256] = "names.txt";

    explicit TExtrasApp(const char* programName) : TApp() {
        ShortVersion = "Extras";
        Init(programName);
        StartExtras();  // the list box's class, before classes of the application's own
        names = new TNamesWindow();
        Desktop->Add(names);
    }
    void CreateMenu(TMenu* menu) override {
        menu->Add(new TMenuChoice("&Save...", kbF2, cmSaveNames, 0, 0));
        menu->Add(new TMenuChoice("&Delete", kbF8, cmDeleteName, 0, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evCommand) return 0;
        TListBox* list = names->list;
        if (event.command == cmDeleteName && list->Selected() >= 0) {
            char question[80];
            std::snprintf(question, sizeof question, "Delete %s?", list->ItemText(list->Selected()));
            if (MessageBox(question, mbYesNo) == cmYes) list->RemoveItem(list->Selected());
            return 1;
        }
        if (event.command == cmSaveNames) {
            // The current folder, its *.txt files; on OK path holds the chosen file's path.
            if (FileDialog("Save names", nullptr, "*.txt", path, int32_t(sizeof path), fdSave) != cmOK) return 1;
            if (std::FILE* file = std::fopen(path, "w")) {
                for (int32_t i = 0; i < list->ItemCount(); ++i) std::fprintf(file, "%s\n", list->ItemText(i));
                std::fclose(file);
            } else {
                MessageBox("The file cannot be written.", mbOK | mbError);
            }
            return 1;
        }
        return 0;
    }
};
