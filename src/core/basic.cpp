#include "core/basic.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/trace.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/os.h"

namespace kavro {

const char* ShortVersion = "NoName";
const char* LongVersion = "NoName Application. Please define ShortVersion & LongVersion !";
char* KavroPath = nullptr;
char* AppPath = nullptr;
char AppName[PathSize] = {};
const char* LibraryVersion = "2.10";
char DecimalSeparator = ',';
uint16_t InsertMode = 1;
const char* FarewellMessage = "Thanks you for using KAVRO, see you soon...";

namespace {

const char kTenSpaces[] = "          ";
TRandomGenerator randomGenerator = nullptr;

#define KAVRO_STR2(x) #x
#define KAVRO_STR(x) KAVRO_STR2(x)
#if defined(__clang__)
#define KAVRO_COMPILER "Clang " KAVRO_STR(__clang_major__) "." KAVRO_STR(__clang_minor__)
#elif defined(__GNUC__)
#define KAVRO_COMPILER "GCC " KAVRO_STR(__GNUC__) "." KAVRO_STR(__GNUC_MINOR__)
#else
#define KAVRO_COMPILER "C++ compiler"
#endif

#if __SIZEOF_POINTER__ == 8
#define KAVRO_WORD "64-bit"
#else
#define KAVRO_WORD "32-bit"
#endif
const char kPlatformLabel[] = "Linux " KAVRO_WORD ", " KAVRO_COMPILER;
const char kMakerNotice[] = "Written by the KAVRO developers, 1996";

// Room the two directories leave for the longest name the library forms under each.
constexpr size_t kSystemFileRoom = sizeof("/datas/turbo256.col") - 1;
constexpr size_t kProgramFileRoom = sizeof("/SPY.LOG") - 1;

char pathMessage[ErrorMessageSize] = "";

int16_t BasicErrorMessages(char* buffer) {
    if (ErrorCode == errPathTooLong || ErrorCode == errNotAFolder) {
        std::snprintf(buffer, ErrorMessageSize, "%s", pathMessage);
        return 1;
    }
    if (ErrorCode != errNoKavroPath) return 0;
    std::snprintf(buffer, ErrorMessageSize, "%s", "Environement variable KAVROPATH missing");
    return 1;
}

void PathFailure(const char* what, const char* problem, int16_t code = errPathTooLong) {
    std::snprintf(pathMessage, sizeof pathMessage, "Path of %s %s", what, problem);
    ErrorCode = code;
    FatalErrorHook();
}

// The absolute form of source into dest (PathSize bytes) without its trailing "/", or with asFile the
// folder of the file it names. A result longer than PathSize - 1 - room is fatal, so that every name
// formed under it fits too; so is one that cannot be formed. dest is empty after a failure.
void FormDirectory(char* dest, const char* source, bool asFile, size_t room, const char* what) {
    dest[0] = '\0';
    // Room for the current folder and the source: the form itself never fails for want of space.
    std::vector<char> full(std::strlen(source) + 4096 + 2);
    MakeFullPath(full.data(), source, full.size());
    if (full[0] == '\0') {
        PathFailure(what, "cannot be formed: the current folder cannot be read");
        return;
    }
    size_t len = std::strlen(full.data());
    if (asFile) {
        if (char* slash = std::strrchr(full.data(), '/')) *slash = '\0';
        len = std::strlen(full.data());
    } else if (len > 0 && full[len - 1] == '/') {
        full[--len] = '\0';
    }
    const size_t limit = PathSize - 1 - room;
    if (len > limit) {
        char problem[64];
        std::snprintf(problem, sizeof problem, "too long (%zu characters, at most %zu)", len, limit);
        PathFailure(what, problem);
        return;
    }
    std::memcpy(dest, full.data(), len + 1);
}

}  // namespace

void ConsolePrint(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        kavro::PlatformConsoleWrite(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        kavro::PlatformConsoleWrite(big.data(), static_cast<size_t>(n));
    }
    va_end(again);
}

int ConsoleReadKey() { return kavro::PlatformConsoleReadKey(); }

void ToBackSlashes(char* text) {
    if (!text) return;
    for (; *text; ++text)
        if (*text == '/') *text = '\\';
}

void ToForwardSlashes(char* text) {
    if (!text) return;
    for (; *text; ++text)
        if (*text == '\\') *text = '/';
}

std::string ResolvedPath(const std::string& absolute) {
    // ".." above the root stays at the root, as a full-path routine does.
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= absolute.size()) {
        size_t stop = absolute.find('/', at);
        if (stop == std::string::npos) stop = absolute.size();
        const std::string part = absolute.substr(at, stop - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = stop + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

char* MakeFullPath(char* dest, const char* source, size_t size) {
    if (!dest || size == 0) return dest;
    dest[0] = '\0';
    std::string path = source ? source : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || path[0] != '/') {
        char cwd[4096];
        if (!kavro::PlatformCurrentDirectory(cwd, sizeof cwd)) return dest;
        path = std::string(cwd) + "/" + path;
    }
    std::string full = ResolvedPath(path);
    // A name that ends with a separator keeps it (callers strip it where they want a directory).
    const size_t sourceLength = source ? std::strlen(source) : 0;
    const bool trailing = sourceLength > 0 && (source[sourceLength - 1] == '/' || source[sourceLength - 1] == '\\');
    if (trailing && full != "/") full += "/";
    if (full.size() >= size) return dest;  // does not fit: leave it empty rather than name another file
    std::memcpy(dest, full.c_str(), full.size() + 1);
    return dest;
}

bool BuildPath(char* dest, size_t size, const char* directory, const char* file) {
    if (!dest || size == 0) return false;
    const int n = std::snprintf(dest, size, "%s/%s", directory ? directory : ".", file ? file : "");
    if (n >= 0 && static_cast<size_t>(n) < size) return true;
    dest[0] = '\0';
    char problem[64];
    std::snprintf(problem, sizeof problem, "too long (at most %zu characters)", size - 1);
    PathFailure(file ? file : "a file", problem);
    return false;
}

void SetRandomGenerator(TRandomGenerator generator) { randomGenerator = generator; }

int16_t Random(int16_t n) {
    int r = randomGenerator ? randomGenerator() : (std::rand() & 0x7FFF);
    if (r < 0) r = 0;
    if (r > 32767) r = 32767;
    return static_cast<int16_t>(static_cast<double>(r) * n / 32767.0);
}

int32_t ClockHundredths() { return kavro::PlatformClockHundredths(); }

void WaitHundredths(int32_t n) { kavro::PlatformWaitHundredths(n); }

void ExpandTabs(char* text, int16_t width) { ExpandTabs(text, width, ExpandTabsBufferSize); }

void ExpandTabs(char* text, int16_t width, size_t size) {
    if (!text || size == 0) return;
    if (width < 0) width = 0;
    if (width > 10) width = 10;
    const size_t limit = size < ExpandTabsBufferSize ? size : ExpandTabsBufferSize;
    char work[ExpandTabsBufferSize];
    const char* spaces = kTenSpaces + (10 - width);
    // A text that already overfills the limit is cut to it first.
    if (std::strlen(text) >= limit) text[limit - 1] = '\0';
    // Tabs already replaced are spaces, so each search from the start finds the next one.
    for (char* tab = std::strchr(text, '\t'); tab; tab = std::strchr(text, '\t')) {
        *tab = '\0';
        std::snprintf(work, limit, "%s%s%s", text, spaces, tab + 1);
        std::memcpy(text, work, std::strlen(work) + 1);
    }
}

void MemoryStatus(int32_t* freeBytes, int32_t* usedBytes) {
    const int64_t avail = kavro::PlatformAvailableMemory();
    if (freeBytes) *freeBytes = avail < 0 ? 0 : (avail > INT32_MAX ? INT32_MAX : static_cast<int32_t>(avail));
    if (usedBytes) *usedBytes = 0;
}

void InitBasic(const char* programName) {
    Trace("BEGIN: InitBasic\n");
    TraceIndent();
    AddErrorHandler(BasicErrorMessages);

    KavroPath = static_cast<char*>(Allocate(PathSize));
    AppPath = static_cast<char*>(Allocate(PathSize));
    if (ErrorCode) FatalErrorHook();

    const char* kavroEnv = std::getenv("KAVROPATH");
    if (!kavroEnv) {
        ErrorCode = errNoKavroPath;
        FatalErrorHook();
        kavroEnv = "";  // only reached when a test hook returns
    }
    // A directory that does not fit, or leaves no room for the files formed under it, ends the start here:
    // an empty or cut path would put the library's files somewhere else (into "/").
    FormDirectory(KavroPath, kavroEnv, false, kSystemFileRoom, "KAVROPATH");
    // A file where the system folder should be: nothing could be read from it or stored in it.
    if (KavroPath[0] && kavro::PlatformPathKind(KavroPath) == kavro::PathKind::other)
        PathFailure("KAVROPATH", "is not a folder", errNotAFolder);

    // Without a separator argv[0] came from a PATH search: the system knows the real file.
    char exe[4096];
    const char* program = programName ? programName : "";
    if (!std::strchr(program, '/') && !std::strchr(program, '\\') && kavro::PlatformExecutablePath(exe, sizeof exe))
        program = exe;
    FormDirectory(AppPath, program, true, kProgramFileRoom, "the program");
    const char* name = program;
    for (const char* c = program; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    // Cut to fit, though a file name (255 bytes at most) always does.
    const size_t nameLength = std::min(std::strlen(name), sizeof AppName - 1);
    std::memcpy(AppName, name, nameLength);
    AppName[nameLength] = '\0';

    ConsolePrint("\n");
    kavro::PlatformConsoleAttribute(0x1E);
    kavro::PlatformConsoleClearToEol();
    ConsolePrint("%s\n", LongVersion);
    kavro::PlatformConsoleAttribute(0x07);
    kavro::PlatformConsoleClearToEol();
    ConsolePrint("\n");
    ConsolePrint("##### K.A.V.R.O  V%s\n", LibraryVersion);
    ConsolePrint("##### %s\n", kMakerNotice);
    ConsolePrint("##### %s version.\n", kPlatformLabel);
    ConsolePrint("##### Library compiled on %s, at %s\n\n", __DATE__, __TIME__);
    ConsolePrint("Paths to system areas : KavroPath      = %s\n", KavroPath);
    ConsolePrint("                        AppPath        = %s\n", AppPath);
    kavro::PlatformConsoleFlush();

    Trace("KavroPath      = %s\n", KavroPath);
    Trace("AppPath        = %s\n", AppPath);
    TraceUnindent();
    Trace("END: InitBasic\n");
}

void CloseBasic() {
    FreeAndNull(KavroPath);
    FreeAndNull(AppPath);
    AppName[0] = '\0';
    ConsolePrint(
        "                         -----------------------------\n"
        "                          K . A . V . R . O\n"
        "                          Object windowing toolkit\n"
        "                          for one user, one screen\n"
        "                         -----------------------------\n"
        "\n"
        "-------------------------------------------------------------------------------\n"
        "  For all informations :               Version : V%s Apr 1996\n"
        "    the KAVRO developers               Written by the KAVRO developers\n"
        "    see README.md in the sources       Object-oriented windowing toolkit\n"
        "    for building and running           for one user at one screen\n"
        "    your own applications              Sample program: Quindle\n"
        "-------------------------------------------------------------------------------\n"
        "\n\n",
        LibraryVersion);
    ConsolePrint("%s\n", FarewellMessage);
    kavro::PlatformConsoleFlush();
    Trace("BASIC...     Closed.\n");
}

}  // namespace kavro
