/*
 * Keeps one pending error code, turns it into text by asking the registered handlers in turn, and
 * ends the process when an error is fatal. ErrorCode must be set before FatalErrorHook is called,
 * because the report takes its message from the code and FatalError does nothing while it is 0.
 * The standard handler sits in slot 0, so it answers before handlers added later.
 */
#include "core/errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/basic.h"
#include "core/trace.h"
#include "platform/console.h"
#include "platform/hooks.h"

namespace kavro {

int16_t ErrorCode = 0;
TFatalErrorHook FatalErrorHook = FatalError;
TErrorHandler ErrorHandlers[MaxErrorHandlers] = {StandardErrorMessages};
int16_t ErrorHandlerCount = 1;

namespace {
const char* const kStandardMessages[10] = {
    "Out of Memory",
    "Impossible to open a disk file",
    "Impossible to create a disk file",
    "Impossible to read in a disk file",
    "Impossible to write in a disk file",
    "Impossible to close a disk file",
    "Impossible to seek in a disk file",
    "Found unexpected End Of File",
    "Line Too long in a disk file",
    "Programmer: No more error handlers",
};

char misuseMessage[ErrorMessageSize] = "";
}  // namespace

void ErrorInit() {
    ErrorCode = 0;
    ErrorHandlers[0] = StandardErrorMessages;
    for (int i = 1; i < MaxErrorHandlers; ++i) ErrorHandlers[i] = nullptr;
    ErrorHandlerCount = 1;
    FatalErrorHook = FatalError;
}

void AddErrorHandler(TErrorHandler handler) {
    if (ErrorHandlerCount >= MaxErrorHandlers) {
        ErrorCode = errNoMoreHandlers;
        if (FatalErrorHook) FatalErrorHook();
        // A hook that returns must not let the table overflow.
        return;
    }
    ErrorHandlers[ErrorHandlerCount++] = handler;
}

void GetErrorMessage(char* buffer) {
    for (int i = 0; i < ErrorHandlerCount; ++i)
        if (ErrorHandlers[i] && ErrorHandlers[i](buffer)) return;
    std::snprintf(buffer, ErrorMessageSize, "Unknown Error n\x97%d", ErrorCode);
}

int16_t StandardErrorMessages(char* buffer) {
    if (ErrorCode == errMisuse) {
        std::snprintf(buffer, ErrorMessageSize, "%s", misuseMessage);
        return 1;
    }
    // Out of memory takes entry 0 and the consecutive codes 110 to 118 take entries 1 to 9:
    // errFileSeek gives 115 - 110 + 1 = 6. Codes and table must keep the same order.
    int index;
    if (ErrorCode == errOutOfMemory)
        index = 0;
    else if (ErrorCode >= errFileOpen && ErrorCode <= errNoMoreHandlers)
        index = ErrorCode - errFileOpen + 1;
    else
        return 0;
    std::snprintf(buffer, ErrorMessageSize, "%s", kStandardMessages[index]);
    return 1;
}

int16_t FatalError() {
    if (ErrorCode == 0) return 0;
    // The screen may still be in graphics; the report goes to the text console.
    kavro::PlatformRestoreScreen();
    char text[ErrorMessageSize];
    // Keeps the text valid if a handler claims the code without writing; the terminator set after
    // the call covers one that fills the whole buffer.
    text[0] = '\0';
    GetErrorMessage(text);
    text[ErrorMessageSize - 1] = '\0';
    ConsolePrint("#### FATAL ERROR\n");
    ConsolePrint("#### %s\n\n", text);
    std::fflush(stdout);
    TraceClose();
    std::exit(1);
}

void MisuseError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(misuseMessage, sizeof misuseMessage, format, args);
    va_end(args);
    // The message goes as an argument, so a percent sign in it is not read as a conversion.
    Trace("%s\n", misuseMessage);
    const int16_t pending = ErrorCode;
    ErrorCode = errMisuse;
    if (FatalErrorHook) FatalErrorHook();
    // The caller goes on safely: the code must not stay pending for whatever reads next.
    ErrorCode = pending;
}

void* Allocate(uint16_t size) {
    // A request for 0 bytes asks for 1, since malloc(0) may return null, which would be taken here
    // for a lack of memory.
    void* block = std::malloc(size ? size : 1);
    if (!block) ErrorCode = errOutOfMemory;
    return block;
}

void ErrorClose() { Trace("ERROR...     Closed\n"); }

}  // namespace kavro
