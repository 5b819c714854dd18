// The application object: starts every library module in a fixed order, runs the main loop and closes
// the modules again in the reverse order, exactly once.
#pragma once
#include <cstdint>

#include "shell/shell.h"

class TDesktop;

class TApp : public TShell {
public:
    static uint16_t ClassId;
    static const char* const ClassName;

    // Nothing is started; this is the form the class register builds.
    TApp();
    // The default initialisation, then Init with the program file's name (argv[0]).
    explicit TApp(const char* programName);
    // Runs Close, unless it already ran.
    ~TApp() override;

    TAtom* Build() override;
    // The shell's handling, then cmQuit, which ends Run.
    int16_t HandleEvent(TEvent& event) override;
    // Slot 20: the desktop the application shows (a plain TDesktop).
    virtual TDesktop* CreateDesktop();

    void Init(const char* programName);
    void Run();
    void Close();  // once: later calls do nothing

    TApp(const TApp&) = delete;
    TApp& operator=(const TApp&) = delete;

protected:
    uint8_t closed;  // 1 once Close has run (or when nothing was started)
};

// The running application (set at the end of Init).
extern TApp* Application;
