#include "core/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t TraceMode = 0;

namespace {
char traceName[TraceNameMax + 1] = "";
char indentation[TraceBufferSize] = "";
char message[TraceBufferSize];
int level = 0;

void RebuildIndentation() {
    const int shown = level < TraceMaxLevels ? level : TraceMaxLevels;
    std::memset(indentation, ' ', static_cast<size_t>(shown) * 3);
    indentation[shown * 3] = '\0';
}
}  // namespace

const char* TraceFileName() { return traceName; }

void TraceOpen(uint8_t mode) {
    TraceMode = mode;
    const char* env = std::getenv("KAVRO_TRACE");
    const char* name = env && *env ? env : "Debug.txt";
    if (std::strlen(name) >= sizeof traceName) {
        // Cut to fit, the name would be another file's, and the trace would overwrite it.
        std::fprintf(stderr, "kavro: KAVRO_TRACE is longer than %zu characters; refused, no trace is written\n",
                     sizeof traceName - 1);
        traceName[0] = '\0';
        level = 0;
        RebuildIndentation();
        return;
    }
    std::snprintf(traceName, sizeof traceName, "%s", name);
    if (TraceMode & 1) {
        // A trace that cannot be created is simply not written: the trace never reports errors.
        if (FILE* f = std::fopen(traceName, "w")) {
            std::fputs("KAVRO 2.10. Debugging file\n", f);
            std::fputs("--------------------------\n\n", f);
            std::fclose(f);
        }
    }
    level = 0;
    RebuildIndentation();
}

void Trace(const char* format, ...) {
    // Without bit 0 there is no file to write to.
    if (!(TraceMode & 1) || traceName[0] == '\0') return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    FILE* f = std::fopen(traceName, "a+");
    if (!f) return;
    std::fprintf(f, "%s%s", indentation, message);
    std::fflush(f);
    std::fclose(f);
}

void TraceIndent() {
    ++level;
    RebuildIndentation();
}

void TraceUnindent() {
    if (level > 0) --level;
    RebuildIndentation();
}

void TraceClose() {}
