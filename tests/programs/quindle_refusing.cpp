// Quindle with an application that never lets itself be quit: its menu bar is Quindle's, and every
// request to quit is refused and written to the trace, so scenario tests can see it was asked.
#include "app/app.h"
#include "core/basic.h"
#include "core/trace.h"
#include "frames/menu.h"

using namespace kavro;

class TRefusingApp : public TApp {
public:
    TRefusingApp() : TApp() {}
    explicit TRefusingApp(const char* programName) : TApp() { Init(programName); }
    ~TRefusingApp() override {}

    TAtom* Build() override { return new TRefusingApp(); }
    void CreateMenu(TMenu* menu) override {
        if (menu) menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t CanQuit() override {
        Trace("CanQuit refused\n");
        return 0;
    }
};

int main(int argc, char** argv) {
    (void)argc;
    ShortVersion = "Quindle";
    LongVersion = "Quindle that refuses to quit, a test program of the KAVRO windowing toolkit";
    TApp* app = new TRefusingApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
