// The whole toolkit started once on the headless display, as an application starts it, in a scratch system
// folder holding the fonts and palettes of the built system folder. Console output is silenced and the
// trace closed after the start, so that runs of hours keep neither the terminal nor the disk busy.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/testing.h"
#include "core/basic.h"
#include "core/trace.h"
#include "extras/extras.h"

#ifndef KAVRO_FUZZ_SYSTEM
#error "KAVRO_FUZZ_SYSTEM names the built system folder"
#endif

using namespace kavro;

namespace fuzzwhole {

// The session and its application live until the process ends.
inline TTestSession &Session() {
    static TTestSession *session = nullptr;
    if (!session) {
        if (!std::freopen("/dev/null", "w", stdout)) std::abort();
        session = new TTestSession(KAVRO_FUZZ_SYSTEM);
        session->Start<TApp>("fuzz");
        if (!session->App()) std::abort();
        StartExtras();  // every class of the register, the extras' too, can be built from a stream
        TraceClose();
        // The message log and whatever else the application writes go into the scratch folder.
        std::snprintf(AppPath, PathSize, "%s", session->Folder().c_str());
    }
    return *session;
}

inline std::string WriteFile(const char *name, const void *data, size_t size) {
    std::string path = Session().Folder() + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

// A broken promise ends the run, naming the target's line of the check.
#define Check(ok) fuzzwhole::CheckAt(ok, __FILE__, __LINE__)
inline void CheckAt(bool ok, const char *file, int line) {
    if (ok) return;
    std::fprintf(stderr, "%s: check at line %d failed\n", file, line);
    std::abort();
}

}  // namespace fuzzwhole
