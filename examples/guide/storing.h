// Storing and loading object trees, with a class of the application's own in the register: a note is an
// atom with a text and a priority; the application keeps a tree of notes (the book and its children),
// stores it to a file with F2 and loads it back with F3, showing how many notes came back.
#pragma once
#include <kavro/kavro.h>

#include <cstdio>

#include "note.h"

const int16_t cmStoreNotes = 6501;
const int16_t cmLoadNotes = 6502;

class TStoringApp : public TApp {
public:
    TNote* book = nullptr;  // the application's own tree: the book and its notes as children
    int loaded = -1;        // notes that the last load brought back; -1: none yet

    explicit TStoringApp(const char* programName) : TApp() {
        ShortVersion = "Storing";
        Init(programName);  // opens the register with the toolkit's classes
        RegisterClass(new TNote, TNote::ClassId);  // the first free id after them
        book = new TNote("Notes", 0);
        book->Add(new TNote("Buy bread", 2, 20270104));
        book->Add(new TNote("Call Ann", 1));
    }
    ~TStoringApp() override { delete book; }
    void CreateMenu(TMenu* menu) override {
        menu->Add(new TMenuChoice("&Store", kbF2, cmStoreNotes, 0, 0));
        menu->Add(new TMenuChoice("&Load", kbF3, cmLoadNotes, 0, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evCommand) return 0;
        if (event.command == cmStoreNotes) {
            TStream out("notes.kav", smWrite);
            book->Store(out);  // the whole tree, children first
            out.Close();
            Report(ErrorCode == 0 ? "Stored." : "The notes cannot be stored.");
            ErrorCode = 0;
            return 1;
        }
        if (event.command == cmLoadNotes) {
            TStream in("notes.kav", smRead);
            TAtom* tree = LoadObject(in);  // null, with ErrorCode set, for a stream it cannot read
            in.Close();
            TNote* notes = dynamic_cast<TNote*>(tree);
            if (!notes) {
                delete tree;
                Report("The notes cannot be loaded.");
                ErrorCode = 0;
                return 1;
            }
            delete book;
            book = notes;
            loaded = 0;
            for (TAtom* a = book->firstChild; a; a = a->next) ++loaded;
            char line[48];
            std::snprintf(line, sizeof line, "Loaded %d notes.", loaded);
            Report(line);
            return 1;
        }
        return 0;
    }

private:
    void Report(const char* words) {
        TStdWindow* window = new TStdWindow(150, 150, 300, 90, "Notes", wfCloseBox);
        window->Add(new TStaticText(20, 45, 260, 20, words));
        Desktop->Add(window);
    }
};
