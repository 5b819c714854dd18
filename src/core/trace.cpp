#include "core/trace.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kavro {

uint8_t TraceMode = 0;

namespace {
char traceName[TraceNameMax + 1] = "";
char indentation[TraceBufferSize] = "";
char message[TraceBufferSize];
int level = 0;

// A trace that cannot be written is said once on stderr, with the reason, and given up: the trace never
// raises an error code, and without the line a user would look for a file that is not there.
void GiveUp(const char* what, int error) {
    std::fprintf(stderr, "kavro: %s the trace file %s (%s); nothing more is traced\n", what, traceName,
                 error ? std::strerror(error) : "a write failed");
    traceName[0] = '\0';
}

// Closes f and tells whether everything written to it reached the file; errno says why not.
bool Finish(FILE* f) {
    errno = 0;
    const bool written = !std::ferror(f) && std::fflush(f) == 0;
    const int error = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written) errno = error;
    return written && closed;
}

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
        errno = 0;
        FILE* f = std::fopen(traceName, "w");
        if (!f) {
            GiveUp("cannot create", errno);
        } else {
            std::fputs("KAVRO 2.10. Debugging file\n", f);
            std::fputs("--------------------------\n\n", f);
            if (!Finish(f)) GiveUp("cannot write", errno);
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
    errno = 0;
    FILE* f = std::fopen(traceName, "a+");
    if (!f) {
        GiveUp("cannot open", errno);
        return;
    }
    std::fprintf(f, "%s%s", indentation, message);
    if (!Finish(f)) GiveUp("cannot write", errno);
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

}  // namespace kavro
