// The toolkit started once for a benchmark program, as an application starts it, on the headless display
// with the library's files of the build folder: the modules up to the gadgets.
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

namespace benchsupport {

// The library's files lie in system/ beside bench/ in the build folder.
inline std::string SystemFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "system";
    const std::string exe(path, size_t(n));
    const std::string dir = exe.substr(0, exe.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/system";
}

// programName names the program in the trace, which goes to a file of its own under /tmp.
inline void StartToolkitOnce(const char* programName) {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("KAVROPATH", SystemFolder().c_str(), 0);
    setenv("KAVRO_VIDEO", "headless", 1);
    const std::string trace = "/tmp/kavro-bench-trace-" + std::to_string(getpid()) + ".txt";
    setenv("KAVRO_TRACE", trace.c_str(), 1);
    HeadlessForce();
    TraceOpen(0);
    ErrorInit();
    InitBasic(programName);
    InitMechanism();
    InitGraphics();
    GadgetsStart();
    ErrorCode = 0;
}

}  // namespace benchsupport
