// An application that keeps the toolkit's names in their namespace (KAVRO_NO_GLOBAL_NAMES before the
// include): it names them kavro::..., its own class takes the class macros at global scope, and its own
// Setup, Desktop and Clipboard are used plainly, with nothing of the toolkit's to clash with them.
#define KAVRO_NO_GLOBAL_NAMES
#include <kavro/kavro.h>

#include <cstdio>
#include <cstring>

int Desktop = 0;  // the windows this program opened
void Setup() { Desktop = 0; }
kavro::TObject* Clipboard = nullptr;

class TNote : public kavro::TAtom {
public:
    KAVRO_CLASS_MEMBERS(TNote);
    kavro::TAtom* Build() override { return new TNote; }
};
KAVRO_OWN_CLASS(TNote);

class TNamesApp : public kavro::TApp {
public:
    explicit TNamesApp(const char* programName) : kavro::TApp() {
        kavro::ShortVersion = "Qualified";
        kavro::LongVersion = "Qualified names, beside the toolkit's";
        Init(programName);
    }
    void CreateMenu(kavro::TMenu* menu) override {
        menu->Add(new kavro::TMenuChoice("&Quit", kavro::kbAltQ, int16_t(kavro::cmQuit), 0, 0));
    }
};

int main(int, char** argv) {
    Setup();
    kavro::TApp* app = new TNamesApp(argv[0]);
    kavro::RegisterClass(new TNote, TNote::ClassId);
    kavro::TStdWindow* window = new kavro::TStdWindow(100, 120, 300, 120, "Qualified", kavro::wfCloseBox);
    kavro::Desktop->Add(window);
    Desktop++;
    Clipboard = window;
    // The names a stream and the register keep are the classes' own, without the namespace.
    TNote note;
    const bool names = std::strcmp(note.className, "TNote") == 0 && TNote::ClassId != 0 &&
                       std::strcmp(window->className, "TStdWindow") == 0 && Clipboard == window;
    app->Run();
    delete app;
    std::printf("qualified names: windows %d, class names %s\n", Desktop, names ? "plain" : "qualified");
    return Desktop == 1 && names ? 0 : 1;
}
