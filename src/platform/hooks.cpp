/*
 * Sends the clock, waiting, keyboard flags and screen restoring through replaceable function
 * pointers, with fallbacks for when none is set. The setters and the calls share these pointers,
 * and a call looks at its pointer anew, so a hook takes effect from the next call on.
 */
#include "platform/hooks.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kavro {

namespace {
ClockHook clockHook = nullptr;
WaitHook waitHook = nullptr;
ShiftHook shiftHook = nullptr;
RestoreScreenHook restoreHook = nullptr;
const auto programStart = std::chrono::steady_clock::now();
}  // namespace

void SetClockHook(ClockHook hook) { clockHook = hook; }
void SetWaitHook(WaitHook hook) { waitHook = hook; }
void SetShiftHook(ShiftHook hook) { shiftHook = hook; }
void SetRestoreScreenHook(RestoreScreenHook hook) { restoreHook = hook; }

int32_t PlatformMonotonicHundredths() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - programStart);
    return static_cast<int32_t>(ms.count() / 10);
}

int32_t PlatformClockHundredths() { return clockHook ? clockHook() : PlatformMonotonicHundredths(); }

void PlatformSleepMs(int32_t ms) {
#ifdef __EMSCRIPTEN__
    // In a page a thread's sleep would spin and hold the page; this one hands it back to the browser.
    if (ms > 0) emscripten_sleep(unsigned(ms));
#else
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
#endif
}

void PlatformWaitHundredths(int32_t n) {
    if (n <= 0) return;
    if (waitHook) {
        waitHook(n);
        return;
    }
    const int32_t end = PlatformMonotonicHundredths() + n;
    // Timed on the monotonic clock even when a clock hook is set, since a virtual clock need not
    // advance while the thread sleeps.
    for (int32_t now = PlatformMonotonicHundredths(); now < end; now = PlatformMonotonicHundredths())
        PlatformSleepMs(end - now >= 1 ? 10 : 1);
}

uint16_t PlatformShiftState() { return shiftHook ? shiftHook() : 0; }

void PlatformRestoreScreen() {
    RestoreScreenHook hook = restoreHook;
    // Cleared before the call, so a hook that ends up here again finds none and cannot recurse.
    restoreHook = nullptr;
    if (hook) hook();
}

}  // namespace kavro
