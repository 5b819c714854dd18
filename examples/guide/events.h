// Events, the focus, commands, menus and hot keys: a window with two counters and a Reset button, and a
// menu bar with a pull-down, a sub-menu, a separator and an entry that is enabled only while a window is up.
// A counter with the focus takes + and -; Tab moves the focus; R (the button's hot letter) or a click
// posts cmReset, which the window handles; the menu's commands reach the application.
#pragma once
#include <kavro/kavro.h>

#include <cstdio>

const int16_t cmCounters = 6201;
const int16_t cmReset = 6202;
const int16_t cmCloseAll = 6203;
const int16_t cmAbout = 6204;

// A number that the keyboard changes while the counter has the focus (a dark outline shows it).
class TCounter : public TZone {
public:
    int value = 0;

    TCounter(int16_t x, int16_t y) : TZone(x, y, 80, 30) { options |= ofSelectable; }
    void Draw(const TRect&) override {
        SetColour(IsFocused() ? lcBlack : lcMidGrey);
        Box(0, 0, client.b.x, client.b.y);
        SetColour(lcWhite);
        FilledBox(1, 1, int16_t(client.b.x - 1), int16_t(client.b.y - 1));
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        SetColour(lcBlack);
        DrawText(10, 8, text, SystemFont);
    }
    // Keys come here only while the counter and every parent up to the application are selected.
    int16_t HandleKey(uint16_t key, uint16_t shift) override {
        if (key == '+' || key == '-') {
            value += key == '+' ? 1 : -1;
            InvalidateAll();
            return 1;
        }
        return TZone::HandleKey(key, shift);  // Tab and Shift+Tab
    }
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evLeftDown && GetState(sfMouseIn)) {
            Select();  // a click gives the focus
            return 1;
        }
        // The focus came or went: the outline changes.
        if (event.type == evCommand && (event.command == cmSelected || event.command == cmDeselected))
            InvalidateAll();
        return TZone::HandleEvent(event);
    }
};

class TCountersWindow : public TStdWindow {
public:
    TCounter* left;
    TCounter* right;
    TStdButton* reset;

    TCountersWindow() : TStdWindow(100, 90, 300, 130, "Counters", wfCloseBox) {
        left = new TCounter(20, 40);
        right = new TCounter(120, 40);
        Add(left);
        Add(right);
        // Its hot letter R (from the caption; bsAnyCase: r too) works it while a counter has the focus: a
        // button hears the keys that the focused sibling left.
        reset = new TStdButton(210, 43, 70, 23, cmReset, 0, bsAnyCase, "&Reset", nullptr);
        Add(reset);
        left->Select();  // Add selected each selectable child in turn; the focus starts on the left one
    }
    // A command goes down the tree from the application, the top window first, so every window hears it
    // before the application does: the button's own sender (event.object) tells whose it is.
    int16_t HandleEvent(TEvent& event) override {
        if (TStdWindow::HandleEvent(event)) return 1;
        if (event.type != evCommand || event.command != cmReset || event.object != reset) return 0;
        left->value = right->value = 0;
        InvalidateAll();
        return 1;
    }
};

class TEventsApp : public TApp {
public:
    int abouts = 0;
    TMenuChoice* closeAll = nullptr;  // belongs to its pull-down

    explicit TEventsApp(const char* programName) : TApp() {
        ShortVersion = "Events";
        Init(programName);
    }
    void CreateMenu(TMenu* menu) override {
        TMenu* more = new TMenu("More", 0);
        more->Add(new TMenuChoice("&About", kbCtrlF1, cmAbout, 0, 0));
        TMenu* file = new TMenu("File", 0);
        file->Add(new TMenuChoice("&Counters", kbF3, cmCounters, 0, 0));
        closeAll = new TMenuChoice("C&lose all", kbF4, cmCloseAll, sfDisabled, 0);
        file->Add(closeAll);
        file->Add(new TMenuChoice());  // a separator
        file->Add(new TMenuChoice("&More", more, 0));
        menu->Add(new TMenuChoice("&File", file, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evCommand) return 0;
        switch (event.command) {
        case cmCounters:
            Desktop->Add(new TCountersWindow());
            closeAll->ClearState(sfDisabled);
            return 1;
        case cmCloseAll:
            while (TAtom* window = LastWindow()) delete window;
            closeAll->SetState(sfDisabled);
            return 1;
        case cmAbout:
            ++abouts;
            return 1;
        default:
            return 0;
        }
    }
    // The newest counters window on the desktop, or null.
    TCountersWindow* LastWindow() {
        TCountersWindow* last = nullptr;
        for (TAtom* a = Desktop->firstChild; a; a = a->next)
            if (TCountersWindow* w = dynamic_cast<TCountersWindow*>(a)) last = w;
        return last;
    }
};
