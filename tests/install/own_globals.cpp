// An application with names of its own at global scope that the toolkit has too (Setup, Desktop, Clipboard,
// Application), built on <kavro/kavro.h>, which brings the toolkit's names to global scope. Both are declared
// and both work; where both are seen, a plain use of such a name is ambiguous (built with -DPLAIN_DESKTOP this
// file must not compile), so the program says which one it means.
#include <kavro/kavro.h>

#include <cstdio>

int setups = 0;
void Setup() { setups++; }
int Desktop = 0;                   // the windows this program opened
TObject* Clipboard = nullptr;      // what it keeps for itself
const char* Application = "names";

class TNamesApp : public TApp {
public:
    explicit TNamesApp(const char* programName) : TApp() {
        ShortVersion = "Own";
        LongVersion = "Own names, beside the toolkit's";
        Init(programName);
    }
    void CreateMenu(TMenu* menu) override { menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0)); }
};

int main(int, char** argv) {
    ::Setup();
    TApp* app = new TNamesApp(argv[0]);
    TStdWindow* window = new TStdWindow(100, 120, 300, 120, ::Application, wfCloseBox);
    kavro::Desktop->Add(window);
#ifdef PLAIN_DESKTOP
    Desktop++;
#endif
    ::Desktop++;
    ::Clipboard = window;
    const bool toolkits = kavro::Application == app && kavro::Clipboard == nullptr && kavro::Setup.screenWidth > 0;
    app->Run();
    delete app;
    std::printf("own names: setups %d, windows %d, toolkit's names %s\n", setups, ::Desktop,
                toolkits ? "apart" : "mixed up");
    return setups == 1 && ::Desktop == 1 && toolkits ? 0 : 1;
}
