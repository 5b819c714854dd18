// Shared set-up of the fuzz targets: a private scratch folder serving as both system and application
// directory, console output silenced, and a fatal-error hook that returns so a run can go on.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"

using namespace kavro;

namespace fuzzsupport {

inline int16_t KeepGoing() { return 0; }

inline const std::string &Folder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/kavro-fuzz-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made) std::abort();
        folder = made;
        static char kavroPath[PathSize];
        static char appPath[PathSize];
        std::snprintf(kavroPath, sizeof kavroPath, "%s", folder.c_str());
        std::snprintf(appPath, sizeof appPath, "%s", folder.c_str());
        KavroPath = kavroPath;
        AppPath = appPath;
        if (!std::freopen("/dev/null", "w", stdout)) std::abort();
        TraceOpen(0);
        ErrorInit();
        FatalErrorHook = KeepGoing;
    }
    return folder;
}

inline std::string WriteFile(const char *name, const uint8_t *data, size_t size) {
    std::string path = Folder() + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

}  // namespace fuzzsupport
