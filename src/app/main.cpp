// Quindle, the sample application: a desktop with a menu bar whose only entry is "&Quit".
#include "app/app.h"
#include "core/basic.h"

class TSampleApp : public TApp {
public:
    explicit TSampleApp(const char* programName) : TApp(programName) {}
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
