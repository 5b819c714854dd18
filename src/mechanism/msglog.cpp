#include "mechanism/msglog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "platform/files.h"
#include "platform/os.h"

namespace kavro {

char *LogPath = nullptr;
int32_t LineCount = 0;
int32_t *LineStart = nullptr;
int32_t LineCapacity = 0;


int16_t LogErrorMessages(char *buffer) {
    const char *text = nullptr;
    if (ErrorCode == errSpyCreate) {
        text = "Impossible to create the spy file SPY.LOG";
    } else if (ErrorCode == errSpyOpen) {
        text = "Impossible to open the spy file SPY.LOG";
    } else if (ErrorCode == errSpyWrite) {
        text = "Impossible to write the spy file SPY.LOG";
    } else {
        return 0;
    }
    std::snprintf(buffer, ErrorMessageSize, "%s", text);
    return 1;
}

namespace {

// The run's hold on its log file (PlatformHoldFile), from OpenLog to CloseLog; -1 while closed.
int HeldLog = -1;
// Entries of memory behind LineStart. LineCapacity, the capacity that is shown, steps by LogIndexStep;
// the memory under it doubles, so that indexing n lines copies O(n) entries, not n * n / 100.
int32_t Allocated = 0;

// How many logs beside SPY.LOG a run may take when others hold the first ones: SPY-2.LOG to SPY-9.LOG.
constexpr int LogNames = 9;

void FreeLog() {
    kavro::PlatformReleaseFile(HeldLog);
    HeldLog = -1;
    std::free(LineStart);
    LineStart = nullptr;
    std::free(LogPath);
    LogPath = nullptr;
    LineCount = 0;
    LineCapacity = 0;
    Allocated = 0;
}

// Counts one more line; grows the index by LogIndexStep when it is full. On failure (code 100) the count
// and the index stay as they were and the caller must not use the new line.
bool AddLine() {
    if (LineCount + 1 < LineCapacity) {
        LineCount++;
        return true;
    }
    if (LineCapacity > INT32_MAX - LogIndexStep) {
        ErrorCode = errOutOfMemory;
        return false;
    }
    const int32_t capacity = LineCapacity + LogIndexStep;
    if (capacity > Allocated) {
        int64_t room = int64_t(Allocated) * 2;
        if (room < capacity) room = capacity;
        if (room > INT32_MAX) room = INT32_MAX;
        // realloc keeps the old index whole when it fails.
        int32_t *grown = static_cast<int32_t *>(std::realloc(LineStart, sizeof(int32_t) * size_t(room)));
        if (!grown) {
            ErrorCode = errOutOfMemory;
            return false;
        }
        LineStart = grown;
        Allocated = int32_t(room);
    }
    LineCapacity = capacity;
    LineCount++;
    return true;
}

// The log file of the run: SPY.LOG in folder, or, while another run holds it (a second run of the program
// from the same folder), the first of SPY-2.LOG ... SPY-9.LOG that no run holds, which the run
// says on its console and in its trace. Two runs never share a log: each writes at the offsets of its own
// index, so a second run that emptied or appended to the first's file would destroy the first's lines,
// and its viewer would read the second's bytes. A log beside SPY.LOG is created when missing, also for
// flag 1: the run cannot have the log it asked for, and it reads back what the last run that held its
// own log left there. What is not a regular file (a FIFO, a device, a folder) is refused, never opened in
// the blocking way, with the log's own error: errSpyCreate for flag 0, errSpyOpen for flag 1. False on
// a failure, with ErrorCode set.
bool HoldLogFile(int16_t flag, const char *folder) {
    char name[PathSize + 16];
    char first[PathSize];
    first[0] = 0;
    for (int k = 1; k <= LogNames; k++) {
        char file[16];
        if (k == 1) std::snprintf(file, sizeof file, "SPY.LOG");
        else std::snprintf(file, sizeof file, "SPY-%d.LOG", k);
        // The program's folder leaves room for SPY.LOG: a longer name beside it may not fit. The state
        // folder may leave room for none.
        if (k == 1 && std::strlen(folder) + 1 + std::strlen(file) >= PathSize) {
            Trace("Message log: %s/%s is too long a path\n", folder, file);
            ErrorCode = flag == 0 ? errSpyCreate : errSpyOpen;
            return false;
        }
        if (k > 1 && std::strlen(folder) + 1 + std::strlen(file) >= PathSize) {
            Trace("Message log %s is in use by another run, and no log beside it fits in its folder's path\n",
                  first);
            ErrorCode = flag == 0 ? errSpyCreate : errSpyOpen;
            return false;
        }
        BuildPath(name, PathSize, folder, file);
        MakeFullPath(LogPath, name, PathSize);
        if (k == 1) std::snprintf(first, sizeof first, "%s", LogPath);
        kavro::FileOpenResult why;
        HeldLog = kavro::PlatformHoldFile(LogPath, flag == 0 || k > 1, flag == 0, &why);
        if (HeldLog >= 0) {
            if (k > 1) {
                ConsolePrint("%s is in use by another run: this run's message log is %s\n", first, LogPath);
                Trace("%s is in use by another run: this run's message log is %s\n", first, LogPath);
            }
            return true;
        }
        if (why == kavro::FileOpenResult::busy) continue;
        if (why == kavro::FileOpenResult::notRegular) Trace("Message log %s: not a regular file\n", LogPath);
        ErrorCode = flag == 0 ? errSpyCreate : errSpyOpen;
        return false;
    }
    Trace("Message log %s and the %d beside it are all in use by other runs\n", first, LogNames - 1);
    ErrorCode = flag == 0 ? errSpyCreate : errSpyOpen;
    return false;
}

// The state folder the trace last said the log went to: it is said once, not at every open.
std::string ToldFolder;

// The folder of the run's log: the program's, or, when that cannot be written (a program installed where
// its user may not write), the user's state folder for the program, made as needed. Null, with ErrorCode
// set, when the log can go nowhere.
const char *LogFolder(int16_t flag, std::string *state) {
    const char *folder = AppPath ? AppPath : ".";
    if (!kavro::PlatformFolderRefusesWrites(folder)) return folder;
    // Before InitBasic has named the program, the running file does.
    char exe[4096];
    const char *program = AppName;
    if (!program[0] && kavro::PlatformExecutablePath(exe, sizeof exe)) {
        const char *slash = std::strrchr(exe, '/');
        program = slash ? slash + 1 : exe;
    }
    std::string why;
    if (!kavro::PlatformStateFolder(program, state, &why)) {
        Trace("Message log: the program's folder %s cannot be written, and the state folder cannot be made (%s)\n",
              folder, why.c_str());
        ErrorCode = flag == 0 ? errSpyCreate : errSpyOpen;
        return nullptr;
    }
    if (*state != ToldFolder) {
        Trace("Message log: the program's folder %s cannot be written: the log is in %s\n", folder, state->c_str());
        ToldFolder = *state;
    }
    return state->c_str();
}

}  // namespace

void OpenLog(int16_t flag) {
    bool known = false;
    for (int16_t i = 0; i < ErrorHandlerCount; i++) known = known || ErrorHandlers[i] == LogErrorMessages;
    if (!known) AddErrorHandler(LogErrorMessages);
    FreeLog();
    LineStart = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * size_t(LogIndexStep)));
    LogPath = static_cast<char *>(std::malloc(PathSize));
    if (!LineStart || !LogPath) {
        FreeLog();
        ErrorCode = errOutOfMemory;
        FatalErrorHook();
        return;
    }
    LineCapacity = LogIndexStep;
    Allocated = LogIndexStep;
    LineCount = 0;
    LineStart[0] = 0;
    // An error still pending from an earlier call was never handled: the log stops on it here, as it does
    // at its close, and the fatal report gives that error's own message.
    if (ErrorCode != 0) FatalErrorHook();

    // Flag 0: the held file is emptied once it is known to be the run's own.
    std::string state;
    const char *folder = LogFolder(flag, &state);
    if (!folder || !HoldLogFile(flag, folder)) {
        FatalErrorHook();
        return;
    }
    if (flag == 0) return;
    FILE *f = kavro::PlatformReopenHeldFile(LogPath, false, HeldLog, nullptr);
    if (!f) {
        ErrorCode = errSpyOpen;
        FatalErrorHook();
        return;
    }
    // The file is read in pieces of at most LogLineSize - 1 characters, but a line is what ends with a
    // line end (or the file), as AppendLine indexes it: a longer line is one line, read back cut. The
    // offsets come from the file position, so bytes such as zeros inside a line cannot skew them.
    char piece[LogLineSize];
    long before = 0;     // file position before the piece
    bool open = false;   // a line has begun that no line end has closed yet
    while (std::fgets(piece, sizeof piece, f)) {
        long at = std::ftell(f);
        if (at < 0 || at > INT32_MAX) {
            open = false;
            break;
        }
        const long got = at - before;
        before = at;
        open = got <= 0 || got > long(sizeof piece) - 1 || piece[got - 1] != '\n';
        if (open) continue;
        if (!AddLine()) break;
        LineStart[LineCount] = int32_t(at);
    }
    // A last line without its line end is a line all the same.
    if (open && AddLine()) LineStart[LineCount] = int32_t(before);
    std::fclose(f);
}

void AppendLine(const char *format, ...) {
    if (!LineStart || !LogPath) {
        ErrorCode = errSpyOpen;
        return;
    }
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) length = 0;
    // The line and its end, written in one piece.
    char *text = static_cast<char *>(std::malloc(size_t(length) + 2));
    if (!text) {
        va_end(again);
        ErrorCode = errOutOfMemory;
        return;
    }
    std::vsnprintf(text, size_t(length) + 1, format, again);
    va_end(again);
    text[length] = '\n';

    FILE *f = kavro::PlatformReopenHeldFile(LogPath, true, HeldLog, nullptr);
    if (!f) {
        std::free(text);
        ErrorCode = errSpyOpen;
        return;
    }
    // Unbuffered, so that a failed write leaves nothing behind that the close would try again.
    std::setvbuf(f, nullptr, _IONBF, 0);
    // A log whose last line lacks its line end (an outside file) gets one first: the new line would
    // otherwise join it, and that line would no longer read back as it was.
    int32_t end = LineStart[LineCount];
    if (LineCount > 0 && end > 0 && std::fseek(f, end - 1, SEEK_SET) == 0 && std::fgetc(f) != '\n' &&
        std::fseek(f, end, SEEK_SET) == 0 && std::fputc('\n', f) != EOF) {
        end = end + 1;
        LineStart[LineCount] = end;
    }
    bool failed = false;
    const bool added = std::fseek(f, end, SEEK_SET) == 0 && AddLine();
    if (added) {
        failed = std::fwrite(text, 1, size_t(length) + 1, f) != size_t(length) + 1 || std::fflush(f) != 0;
        if (failed) {
            // A full disk: what part of the line reached the file is cut off again, so that the file still
            // ends with the last whole line and the index matches it.
            LineCount--;
            kavro::PlatformCutFile(f, end);
        } else {
            long at = std::ftell(f);
            LineStart[LineCount] = at < 0 || at > INT32_MAX ? INT32_MAX : int32_t(at);
        }
    }
    if (std::fclose(f) != 0 && added && !failed) {
        // The line may be on disk or not: it is not counted, and the next one is written over it.
        LineCount--;
        failed = true;
    }
    if (failed) ErrorCode = errSpyWrite;
    std::free(text);
}

void ReadLine(int32_t n, char *buffer) {
    if (!buffer) return;
    buffer[0] = 0;
    if (!LineStart || !LogPath || n < 0 || n >= LineCount) return;
    FILE *f = kavro::PlatformReopenHeldFile(LogPath, false, HeldLog, nullptr);
    if (!f) {
        ErrorCode = errSpyOpen;
        return;
    }
    if (std::fseek(f, LineStart[n], SEEK_SET) == 0 && std::fgets(buffer, LogLineSize, f)) {
        size_t len = std::strlen(buffer);
        if (len > 0 && buffer[len - 1] == '\n') buffer[len - 1] = 0;
    } else {
        buffer[0] = 0;
    }
    std::fclose(f);
}

void CloseLog() {
    FreeLog();
    if (ErrorCode != 0) FatalErrorHook();
}

}  // namespace kavro
