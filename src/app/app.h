// The application object: starts every library module in a fixed order, runs the main loop and closes
// the modules again in the reverse order, exactly once.
#pragma once
#include <cstdint>

class TApp {
public:
    // Nothing is started; this is the form the class register builds.
    TApp();
    // The default initialisation, then Init with the program file's name (argv[0]).
    explicit TApp(const char* programName);
    // Runs Close, unless it already ran.
    virtual ~TApp();

    void Init(const char* programName);
    void Run();
    void Close();  // once: later calls do nothing

    TApp(const TApp&) = delete;
    TApp& operator=(const TApp&) = delete;

protected:
    uint8_t closed;  // 1 once Close has run (or when nothing was started)
};
