// The toolkit started once for a benchmark as an application starts it, on the headless display: the
// library's files from system/ beside bench/ in the build folder, the trace in a file of the run's own.
#pragma once
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "gadgets/gadgets.h"
#include "graphics/graphics.h"
#include "kit/headless.h"
#include "mechanism/mechanism.h"
#include "shell/shell.h"

using namespace kavro;

// The loop's turns until what was posted is handled and the idle turn has repainted.
inline void SettleShell(TShell* shell) {
    for (int i = 0; i < 100; ++i) {
        TEvent event;
        shell->GetEvent(event);
        const uint32_t type = event.type;
        shell->Dispatch(event);
        if (type == evNothing && shell->pendingCount == 0) break;
    }
}

inline std::string BenchSystemFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "system";
    std::string exe(path, size_t(n));
    std::string dir = exe.substr(0, exe.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/system";
}

// The basic module, the mechanism, graphics and the gadgets module, once for the whole run.
inline void StartToolkitOnce(const char* program) {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("KAVROPATH", BenchSystemFolder().c_str(), 0);
    setenv("KAVRO_VIDEO", "headless", 1);
    const std::string trace = "/tmp/kavro-bench-trace-" + std::to_string(getpid()) + ".txt";
    setenv("KAVRO_TRACE", trace.c_str(), 1);
    HeadlessForce();
    TraceOpen(0);
    ErrorInit();
    InitBasic(program);
    InitMechanism();
    InitGraphics();
    GadgetsStart();
    ErrorCode = 0;
}
