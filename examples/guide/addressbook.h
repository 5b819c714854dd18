// An address book, written from the guide alone as its check: a window with the list of people; Person, New
// (F5) and Edit (F6, or Enter and a double click in the list) run a dialog with every data gadget over the
// person's record; Delete (F8) asks first; File, Save (F2) and Open (F3) store the people to a file and load
// them back through the file dialog, each person an object of the program's own class.
#pragma once
#include <kavro/kavro.h>

#include <cstdint>

const int16_t cmNewPerson = 6701;
const int16_t cmEditPerson = 6702;
const int16_t cmDeletePerson = 6703;
const int16_t cmSaveBook = 6704;
const int16_t cmOpenBook = 6705;

// The person dialog's record, in the order its data gadgets are added.
struct TPersonRecord {
    uint16_t groups;    // check boxes
    uint16_t contact;   // radio boxes
    char name[32];      // edit line of 31 characters
    float stars;        // real line
    int32_t birthYear;  // integer line, ikSigned32
};
static_assert(sizeof(TPersonRecord) == 44, "the record has no padding");

// One person; the book is a person with no record of its own and the people as its children.
class TPerson : public TAtom {
public:
    KAVRO_CLASS_MEMBERS(TPerson);
    TPersonRecord record{};
    TPerson() = default;
    TAtom* Build() override;
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
};

class TPersonDialog : public TDialog {
public:
    TPersonDialog() : TDialog(100, 60, 420, 260, "Person") {
        TGroupBox* groups = new TGroupBox(15, 32, 190, 96, "Groups");
        groups->Add(new TCheckBox(12, 22, 160, bsAnyCase, 1, "&Friends"));
        groups->Add(new TCheckBox(12, 44, 160, bsAnyCase, 2, "&Work"));
        groups->Add(new TCheckBox(12, 66, 160, bsAnyCase, 4, "F&amily"));
        Add(groups);
        TGroupBox* contact = new TGroupBox(215, 32, 190, 96, "Contact");
        contact->Add(new TRadioBox(12, 22, 160, bsAnyCase, 0, "&Phone"));
        contact->Add(new TRadioBox(12, 44, 160, bsAnyCase, 1, "&Mail"));
        contact->Add(new TRadioBox(12, 66, 160, bsAnyCase, 2, "&Letter"));
        Add(contact);
        Add(new TStaticText(15, 142, 60, 20, "Name:"));
        name = new TEditLine(80, 140, 325, 31, 5, 1);
        Add(name);
        Add(new TStaticText(15, 172, 60, 20, "Stars:"));
        Add(new TEditReal(80, 170, 80, 1));
        Add(new TStaticText(180, 172, 60, 20, "Born:"));
        TEditInteger* year = new TEditInteger(240, 170, 70, ikSigned32, 1);
        Add(year);
        Add(new TIntegerLift(year, 1900, 2030));
        Add(new TOkButton(120, 215));
        Add(new TCancelButton(220, 215));
        name->Select();
    }
    TEditLine* name;  // a child of the dialog
};

class TBookWindow : public TStdWindow {
public:
    TListBox* list;
    TBookWindow() : TStdWindow(150, 40, 300, 300, "Address book", wfCorners) {
        list = new TListBox(15, 32, 270, 255);
        list->options |= gfGrowRight | gfGrowBottom;
        Add(list);
    }
};

class TBookApp : public TApp {
public:
    TPerson* people = nullptr;      // the book, the application's own: its children are the people
    TBookWindow* window = nullptr;  // on the desktop, which owns it
    char path[256] = "book.adr";

    explicit TBookApp(const char* programName) : TApp() {
        ShortVersion = "Book";
        Init(programName);
        StartExtras();
        RegisterClass(new TPerson, TPerson::ClassId);
        people = new TPerson;
        window = new TBookWindow;
        Desktop->Add(window);
    }
    ~TBookApp() override { delete people; }
    void CreateMenu(TMenu* menu) override {
        TMenu* file = new TMenu("File", 0);
        file->Add(new TMenuChoice("&Open...", kbF3, cmOpenBook, 0, 0));
        file->Add(new TMenuChoice("&Save...", kbF2, cmSaveBook, 0, 0));
        menu->Add(new TMenuChoice("&File", file, 0));
        TMenu* person = new TMenu("Person", 0);
        person->Add(new TMenuChoice("&New...", kbF5, cmNewPerson, 0, 0));
        person->Add(new TMenuChoice("&Edit...", kbF6, cmEditPerson, 0, 0));
        person->Add(new TMenuChoice("&Delete", kbF8, cmDeletePerson, 0, 0));
        menu->Add(new TMenuChoice("&Person", person, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    // The person at the list's index n, or null.
    TPerson* Nth(int32_t n) {
        int32_t i = 0;
        for (TAtom* a = people->firstChild; a; a = a->next, ++i)
            if (i == n) return dynamic_cast<TPerson*>(a);
        return nullptr;
    }
    // The list shows the people's names anew.
    void Refill() {
        window->list->Clear();
        for (TAtom* a = people->firstChild; a; a = a->next)
            window->list->AddItem(static_cast<TPerson*>(a)->record.name);
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evCommand) return 0;
        switch (event.command) {
        case cmNewPerson: {
            TPersonRecord r{0, 0, "", 0.0f, 1990};
            if (ExecView(new TPersonDialog(), r) == cmOK) {
                TPerson* p = new TPerson;
                p->record = r;
                people->Add(p);
                Refill();
            }
            return 1;
        }
        case cmEditPerson:
        case cmListChosen: {  // Enter or a double click in the list
            TPerson* p = Nth(window->list->Selected());
            if (p && ExecView(new TPersonDialog(), p->record) == cmOK) Refill();
            return 1;
        }
        case cmDeletePerson: {
            TPerson* p = Nth(window->list->Selected());
            if (p && MessageBox("Delete this person?", mbYesNo) == cmYes) {
                delete p;
                Refill();
            }
            return 1;
        }
        case cmSaveBook: {
            if (FileDialog("Save", nullptr, "*.adr", path, int32_t(sizeof path), fdSave) != cmOK) return 1;
            TStream out(path, smWrite);
            people->Store(out);
            out.Close();
            if (ErrorCode) MessageBox("Cannot save.", mbOK | mbError);
            ErrorCode = 0;
            return 1;
        }
        case cmOpenBook: {
            if (FileDialog("Open", nullptr, "*.adr", path, int32_t(sizeof path), fdOpen) != cmOK) return 1;
            TStream in(path, smRead);
            TAtom* tree = LoadObject(in);
            in.Close();
            TPerson* loaded = dynamic_cast<TPerson*>(tree);
            if (!loaded) {
                delete tree;
                MessageBox("Cannot open.", mbOK | mbError);
                ErrorCode = 0;
                return 1;
            }
            delete people;
            people = loaded;
            Refill();
            return 1;
        }
        default:
            return 0;
        }
    }
};
