#include "hello.h"

void THelloApp::CreateMenu(TMenu* menu) {
    TMenu* file = new TMenu("File", 0);
    file->Add(new TMenuChoice("&Greet", kbF3, cmGreet, 0, 0));  // text, hot key, command
    menu->Add(new TMenuChoice("&File", file, 0));                // an entry with a pull-down
    menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
}

int16_t THelloApp::HandleEvent(TEvent& event) {
    if (TApp::HandleEvent(event)) return 1;
    if (event.type == evCommand && event.command == cmGreet) {
        // Each window a little below and right of the one before.
        const int16_t offset = int16_t(24 * (greetings % 8));
        TStdWindow* window = new TStdWindow(int16_t(100 + offset), int16_t(120 + offset), 300, 120, "Hello",
                                            wfCloseBox | wfCorners);
        window->Add(new TStaticText(20, 50, 260, 20, "Hello, world!"));
        Desktop->Add(window);
        ++greetings;
        return 1;
    }
    return 0;
}
