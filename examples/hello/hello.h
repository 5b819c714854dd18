// Hello, the application template: a desktop whose menu bar has a "File" pull-down with "Greet" (F3), which
// opens a window that says hello, and "Quit" (Alt+Q). main.cpp runs it; hello_test.cpp tests it.
#pragma once
#include <kavro/kavro.h>  // the whole toolkit; or single headers such as <kavro/app/app.h>

const int16_t cmGreet = 4001;

class THelloApp : public TApp {
public:
    int greetings = 0;  // windows opened by Greet

    explicit THelloApp(const char* programName) : TApp() {
        ShortVersion = "Hello";  // the menu bar's title
        LongVersion = "Hello, the KAVRO application template";
        Init(programName);  // modules, desktop, menu bar; here, so that this CreateMenu is called
    }
    void CreateMenu(TMenu* menu) override {
        TMenu* file = new TMenu("File", 0);
        file->Add(new TMenuChoice("&Greet", kbF3, cmGreet, 0, 0));  // text, hot key, command
        menu->Add(new TMenuChoice("&File", file, 0));                // an entry with a pull-down
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evCommand || event.command != cmGreet) return 0;
        const int16_t offset = int16_t(24 * (greetings++ % 8));  // each window below and right of the last
        TStdWindow* window = new TStdWindow(int16_t(100 + offset), int16_t(120 + offset), 300, 120, "Hello",
                                            wfCloseBox | wfCorners);
        window->Add(new TStaticText(20, 50, 260, 20, "Hello, world!"));
        Desktop->Add(window);
        return 1;
    }
};
