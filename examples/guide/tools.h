// The tools: the command window (F6) answers "phases" with three nested phase windows and "tool" with a
// tool window on the cascade; the colour editor (F7) edits the application's colour.
#pragma once
#include <kavro/kavro.h>

#include <cstring>

const int16_t cmCommands = 6601;
const int16_t cmColour = 6602;

class TToolsApp : public TApp {
public:
    uint8_t red = 40, green = 160, blue = 90;  // the colour the editor edits
    int toolWindows = 0;

    explicit TToolsApp(const char* programName) : TApp() {
        ShortVersion = "Tools";
        Init(programName);
    }
    void CreateMenu(TMenu* menu) override {
        menu->Add(new TMenuChoice("&Commands", kbF6, cmCommands, 0, 0));
        menu->Add(new TMenuChoice("C&olour...", kbF7, cmColour, 0, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evCommand) return 0;
        switch (event.command) {
        case cmCommands:
            // Along the bottom of the screen; it opens the message log, as the application has not.
            Desktop->Add(new TCommandWindow("Commands"));
            return 1;
        case cmColour:
            EditColorRGB(190, 90, red, green, blue);  // modal; the three change only on OK
            return 1;
        case cmCommandLine:  // a line typed in the command window and Enter: the object is its text
            Answer(static_cast<const char*>(event.object));
            return 1;
        default:
            return 0;
        }
    }

private:
    void Answer(const char* line) {
        if (std::strcmp(line, "phases") == 0) {
            Work(1);
            AppendLine("phases done");  // into the log, which the command window shows
        } else if (std::strcmp(line, "tool") == 0) {
            TToolWindow* window = new TToolWindow(170, 70, "Tool");  // at the cascade's next place
            window->Add(new TStaticText(10, 32, 150, 18, "A tool window"));
            Desktop->Add(window);
            ++toolWindows;
        } else {
            AppendLine("%s: unknown (phases, tool)", line);
        }
    }
    // A long piece of work in three nested phases; each shows a window with its message and a gauge.
    void Work(int level) {
        PhaseBegin(level == 1 ? "Reading" : level == 2 ? "Sorting" : "Writing");
        for (int16_t step = 0; step <= 4; ++step) {
            PhaseProgress(int16_t(step * 25));
            if (step == 2 && level < 3) Work(level + 1);
        }
        PhaseEnd();
    }
};
