#include "toolsdemo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/basic.h"
#include "core/trace.h"
#include "frames/stdwindow.h"
#include "gadgets/statictext.h"
#include "graphics/colors.h"
#include "mechanism/msglog.h"
#include "tools/coloredit.h"
#include "tools/command.h"
#include "tools/toolwin.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

bool LogOpen = false;
int ToolWindowsMade = 0;
uint8_t ChosenRed = 40, ChosenGreen = 160, ChosenBlue = 90;

template <class T>
T* OnDesktop() {
    if (!Desktop) return nullptr;
    for (TAtom* a = Desktop->firstChild; a; a = a->next)
        if (T* w = dynamic_cast<T*>(a)) return w;
    return nullptr;
}

// A tool window of the gallery's own, numbered in the order they are made: where it stands says nothing,
// as the user may have moved it.
class TGalleryToolWindow : public TToolWindow {
public:
    TGalleryToolWindow(int number, const char* title) : TToolWindow(170, 70, title), number(number) {}
    const int number;
};

// The newest tool window of the gallery's own (not a phase window, nor the command window).
TGalleryToolWindow* NewestToolWindow() {
    TGalleryToolWindow* newest = nullptr;
    if (!Desktop) return nullptr;
    for (TAtom* a = Desktop->firstChild; a; a = a->next) {
        TGalleryToolWindow* w = dynamic_cast<TGalleryToolWindow*>(a);
        if (w && (!newest || w->number > newest->number)) newest = w;
    }
    return newest;
}

// The command window on top with the keyboard in its line.
void FocusCommands(TCommandWindow* window) {
    window->BringToFront();
    if (window->edit) window->edit->Select();
}

void ShowCommands() {
    if (!Desktop) return;
    if (!LogOpen) {
        OpenLog(0);
        LogOpen = true;
        AppendLine("Type help and Enter for the commands.");
    }
    TCommandWindow* window = OnDesktop<TCommandWindow>();
    if (!window) {
        window = new TCommandWindow("Commands");
        Desktop->Add(window);
    }
    FocusCommands(window);
}

// A swatch in the chosen colour as the mode can show it (dithered with 16 and 256 colours).
class TChosenSwatch : public TZone {
public:
    TChosenSwatch(int16_t x, int16_t y, int16_t w, int16_t h) : TZone(x, y, w, h) {}
    void Draw(const TRect& clip) override {
        BevelAll(1);
        for (int16_t y = int16_t(clip.a.y < 2 ? 2 : clip.a.y); y <= clip.b.y && y < RectHeight(bounds) - 2; ++y)
            for (int16_t x = int16_t(clip.a.x < 2 ? 2 : clip.a.x); x <= clip.b.x && x < RectWidth(bounds) - 2; ++x) {
                SetColourValue(ColorMapper ? ColorMapper->Map(int16_t(origin.x + x), int16_t(origin.y + y),
                                                              ChosenRed, ChosenGreen, ChosenBlue)
                                           : 0);
                Plot(x, y);
            }
    }
};

class TChosenColourWindow : public TStdWindow {
public:
    TChosenColourWindow() : TStdWindow(330, 60, 230, 110, "Chosen colour", wfCloseBox) {
        char line[64];
        std::snprintf(line, sizeof line, "Red %u  Green %u  Blue %u", ChosenRed, ChosenGreen, ChosenBlue);
        Add(new TStaticText(10, 30, 210, 18, line));
        Add(new TChosenSwatch(10, 52, 210, 48));
    }
};

void ShowColours() {
    const int32_t result = EditColorRGB(190, 90, ChosenRed, ChosenGreen, ChosenBlue);
    Trace("gallery colour editor ended %ld: red %u green %u blue %u\n", long(result), ChosenRed, ChosenGreen,
          ChosenBlue);
    if (result != cmOK || !Desktop) return;
    delete OnDesktop<TChosenColourWindow>();
    Desktop->Add(new TChosenColourWindow());
}

void MakeToolWindow() {
    if (!Desktop) return;
    char title[32];
    std::snprintf(title, sizeof title, "Tool %d", ++ToolWindowsMade);
    TToolWindow* window = new TGalleryToolWindow(ToolWindowsMade, title);
    window->Add(new TStaticText(10, 32, 150, 18, "On the cascade"));
    Desktop->Add(window);
    Trace("gallery tool window at %d,%d\n", window->bounds.a.x, window->bounds.a.y);
}

void RemoveToolWindow() {
    TGalleryToolWindow* newest = NewestToolWindow();
    if (!newest) return;
    Trace("gallery tool window %d removed\n", newest->number);
    delete newest;
}

// N nested phases, each stepping its gauge by a tenth with a short pause; the inner ones run inside the
// outer one's middle. The work does not poll: the phase functions show the progress themselves.
void RunPhases(int level, int count) {
    char message[48];
    std::snprintf(message, sizeof message, "Phase %d of %d", level, count);
    PhaseBegin(message);
    for (int step = 0; step <= 10; ++step) {
        PhaseProgress(int16_t(step * 10));
        if (step == 5 && level < count) RunPhases(level + 1, count);
        WaitHundredths(3);
    }
    PhaseEnd();
}

void Answer(const char* line) {
    while (*line == ' ') ++line;
    Trace("gallery command \"%s\"\n", line);
    if (std::strcmp(line, "help") == 0) {
        AppendLine("help: this list; clear: empty the log; phases N: N nested phases (1 to 20);");
        AppendLine("tool: one more tool window; close: close this window");
    } else if (std::strcmp(line, "clear") == 0) {
        CloseLog();
        OpenLog(0);
    } else if (std::strncmp(line, "phases", 6) == 0 && (line[6] == ' ' || line[6] == 0)) {
        const long n = std::strtol(line + 6, nullptr, 10);
        if (n < 1 || n > 20) {
            AppendLine("phases: give a number from 1 to 20");
            return;
        }
        RunPhases(1, int(n));
        AppendLine("phases: %ld done", n);
    } else if (std::strcmp(line, "tool") == 0) {
        MakeToolWindow();
        // The new window took the keyboard: the next command is typed here all the same.
        if (TCommandWindow* commands = OnDesktop<TCommandWindow>()) FocusCommands(commands);
    } else if (std::strcmp(line, "close") == 0) {
        // At once, while the window's own Enter is still being handled.
        delete OnDesktop<TCommandWindow>();
    } else if (*line) {
        AppendLine("%s: unknown command (type help)", line);
    }
}

}  // namespace

int16_t HandleToolsCommand(TEvent& event) {
    if (event.type != evCommand) return 0;
    switch (event.command) {
        case cmGalleryCommands: ShowCommands(); return 1;
        case cmGalleryColours: ShowColours(); return 1;
        case cmGalleryToolWindow: MakeToolWindow(); return 1;
        case cmGalleryRemoveTool: RemoveToolWindow(); return 1;
        case cmCommandLine:
            Answer(event.object ? static_cast<const char*>(event.object) : "");
            return 1;
        default: return 0;
    }
}

void CloseToolsDemo() {
    if (LogOpen) CloseLog();
    LogOpen = false;
}
