// Hooks through which the graphics kit's display device takes over the services that depend on it:
// the clock (virtual in headless runs), waiting (so the picture is presented and input is watched while
// the program waits), the live keyboard flags, and giving the screen back before a fatal-error report.
// The platform layer knows nothing above it; the kit installs these when a display device opens.
#pragma once
#include <cstdint>

namespace kavro {

using ClockHook = int32_t (*)();          // hundredths of a second since program start
using WaitHook = void (*)(int32_t);       // let that many hundredths pass
using ShiftHook = uint16_t (*)();         // BIOS keyboard flags
using RestoreScreenHook = void (*)();     // back to text mode before a fatal-error report

void SetClockHook(ClockHook hook);        // nullptr: the monotonic clock
void SetWaitHook(WaitHook hook);          // nullptr: sleep in small steps
void SetShiftHook(ShiftHook hook);        // nullptr: no keys held (0)
void SetRestoreScreenHook(RestoreScreenHook hook);

// Hundredths since program start: the hook's clock when one is installed, else a monotonic clock.
int32_t PlatformClockHundredths();
// Monotonic hundredths since program start, whatever hook is installed.
int32_t PlatformMonotonicHundredths();
// Let n hundredths pass without burning a core.
void PlatformWaitHundredths(int32_t n);
// Sleep for the given milliseconds (the kit's idle wait and the default wait use it).
void PlatformSleepMs(int32_t ms);
uint16_t PlatformShiftState();
// Runs the restore-screen hook once, if any, and removes it.
void PlatformRestoreScreen();

}  // namespace kavro
