// Hello, the application template: a desktop whose menu bar has a "File" pull-down with "Greet" (F3),
// which opens a window that says hello, and "Quit" (Alt+Q).
#pragma once
#include <kavro/kavro.h>

const int16_t cmGreet = 4001;

class THelloApp : public TApp {
public:
    // Init runs here and not in TApp's constructor, so that this class's CreateMenu is the one called.
    explicit THelloApp(const char* programName) : TApp() {
        ShortVersion = "Hello";  // the menu bar's title
        LongVersion = "Hello, the KAVRO application template";
        Init(programName);
    }

    void CreateMenu(TMenu* menu) override;
    int16_t HandleEvent(TEvent& event) override;

    int greetings = 0;  // windows opened by Greet
};
