// Hello, the application template: a desktop whose menu bar has a "File" pull-down with "Greet" (F3), which
// opens a window that says hello, "Name" (F4), a dialog that asks whom to greet, and "Quit" (Alt+Q).
// main.cpp runs it; hello_test.cpp tests it.
#pragma once
#include <kavro/kavro.h>  // the whole toolkit; or single headers such as <kavro/app/app.h>

#include <cstdio>

const int16_t cmGreet = 5001;
const int16_t cmName = 5002;

class THelloApp : public TApp {
public:
    int greetings = 0;        // windows opened by Greet
    char name[21] = "world";  // whom Greet greets: the Name dialog's record (frames/dialog.h)

    explicit THelloApp(const char* programName) : TApp() {
        ShortVersion = "Hello";  // the menu bar's title
        LongVersion = "Hello, the KAVRO application template";
        Init(programName);  // modules, desktop, menu bar; here, so that this CreateMenu is called
    }
    void CreateMenu(TMenu* menu) override {
        TMenu* file = new TMenu("File", 0);
        file->Add(new TMenuChoice("&Greet", kbF3, cmGreet, 0, 0));  // text, hot key, command
        file->Add(new TMenuChoice("&Name...", kbF4, cmName, 0, 0));
        menu->Add(new TMenuChoice("&File", file, 0));                // an entry with a pull-down
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type == evCommand && event.command == cmName) {
            TDialog* dialog = new TDialog(170, 150, 300, 130, "Name");
            dialog->Add(new TOkButton(20, 90));
            dialog->Add(new TCancelButton(110, 90));
            dialog->Add(new TEditLine(20, 45, 260, 20, 5, 1));  // 20 characters: its record is 21 bytes
            ExecView(dialog, name);  // filled on OK; a record not of the dialog's size ends the program
            return 1;
        }
        if (event.type != evCommand || event.command != cmGreet) return 0;
        const int16_t offset = int16_t(24 * (greetings++ % 8));  // each window below and right of the last
        TStdWindow* window = new TStdWindow(int16_t(100 + offset), int16_t(120 + offset), 300, 120, "Hello",
                                            wfCloseBox | wfCorners);
        char text[32];
        std::snprintf(text, sizeof text, "Hello, %s!", name);
        window->Add(new TStaticText(20, 50, 260, 20, text));
        Desktop->Add(window);
        return 1;
    }
};
