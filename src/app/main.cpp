// Quindle, the sample application: a desktop with a menu bar whose only entry is "&Quit".
#include "app/app.h"
#include "core/basic.h"
#include "frames/menu.h"

using namespace kavro;

class TSampleApp : public TApp {
public:
    TSampleApp() : TApp() {}
    // Init runs here rather than in TApp's constructor, so that this class's overrides are in force.
    explicit TSampleApp(const char* programName) : TApp() { Init(programName); }
    ~TSampleApp() override {}

    TAtom* Build() override { return new TSampleApp(); }
    void CreateMenu(TMenu* menu) override {
        if (menu) menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
};

int main(int argc, char** argv) {
    (void)argc;
    ShortVersion = "Quindle";
    LongVersion = "Quindle, the sample application of the KAVRO windowing toolkit";
    TApp* app = new TSampleApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
