/// \file
/// Error reporting: one process-wide error code, message handlers registered by the modules and asked in
/// registration order, and the fatal-error report that ends the process.
#pragma once
#include <cstdint>
#include <cstdlib>

namespace kavro {

/// The library's error codes (values of ErrorCode), each with its message.
enum : int16_t {
    errOutOfMemory = 100,     ///< a block of memory could not be had ("Out of Memory")
    errFileOpen = 110,        ///< a file could not be opened
    errFileCreate = 111,      ///< a file could not be created
    errFileRead = 112,        ///< a file could not be read
    errFileWrite = 113,       ///< a file could not be written
    errFileClose = 114,       ///< a file could not be closed
    errFileSeek = 115,        ///< a position could not be set in a file
    errUnexpectedEof = 116,   ///< a file ended before what was to be read
    errLineTooLong = 117,     ///< a line of a text file is longer than the buffer
    errNoMoreHandlers = 118,  ///< the table of message handlers is full (a programming error)
    errNoKavroPath = 200,     ///< the environment variable KAVROPATH, the system folder, is not set
    errSpyOpen = 201,         ///< SPY.LOG could not be opened
    errSpyCreate = 202,       ///< SPY.LOG could not be created
    errPathTooLong = 203,  ///< a path the library forms does not fit its buffer; the message names it
    errSpyWrite = 204,     ///< a line could not be written to SPY.LOG (a full disk)
    errNotAFolder = 205,   ///< KAVROPATH names a file or a device, not a folder
    errMisuse = 210,       ///< the library used wrongly by the program (MisuseError); the message names it
    errRecordSize = 300,   ///< a typed record whose size is not its object's DataSize; the message says both
    errNoMouse = 2000,     ///< the graphics start found no pointing device ("Mouse driver not found")
};

constexpr int MaxErrorHandlers = 50;  ///< room in the table of message handlers
/// Every message buffer handed to a handler holds this many bytes; messages are shorter.
constexpr int ErrorMessageSize = 100;

/// A handler reads ErrorCode; if it knows the code it copies the message into the buffer and returns nonzero.
///@{
using TErrorHandler = int16_t (*)(char* buffer);
using TFatalErrorHook = int16_t (*)();  ///< what FatalErrorHook holds: called for an error the program cannot go on from
///@}

extern int16_t ErrorCode;               ///< the pending error; 0: none
extern TFatalErrorHook FatalErrorHook;  ///< what a fatal error calls (FatalError, unless a test replaces it)
/// \cond internal
extern TErrorHandler ErrorHandlers[MaxErrorHandlers];
extern int16_t ErrorHandlerCount;
/// \endcond

/// \cond internal
/// ErrorCode 0, the standard handler alone in the table, FatalErrorHook = FatalError.
void ErrorInit();
/// \endcond
/// Appends a handler; the 51st registration sets 118 and calls FatalErrorHook.
void AddErrorHandler(TErrorHandler handler);
/// Fills buffer (ErrorMessageSize bytes) with the message of ErrorCode, or "Unknown Error n", byte 0x97, the code.
void GetErrorMessage(char* buffer);
/// With ErrorCode 0 returns 0. Otherwise gives the screen back, prints "#### FATAL ERROR" and the message on
/// the console and ends the process with exit status 1.
int16_t FatalError();
/// The message handler of the library's own codes.
int16_t StandardErrorMessages(char* buffer);
/// A use of the library that would corrupt memory if it went on: the formatted message (cut to
/// ErrorMessageSize - 1 characters) is traced and becomes errMisuse's, and FatalErrorHook is called. Returns
/// only when the hook does; the caller then leaves things as safe as it can.
void MisuseError(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Heap block of size bytes; on failure ErrorCode = 100 and null (the caller decides whether to call the hook).
void* Allocate(uint16_t size);
/// \cond internal
/// Traces "ERROR...     Closed".
void ErrorClose();
/// \endcond

/// Frees a block from Allocate held in the variable and clears the variable; a null variable is left alone.
template <typename T>
inline void FreeAndNull(T*& pointer) {
    if (pointer) {
        std::free(const_cast<void*>(static_cast<const void*>(pointer)));
        pointer = nullptr;
    }
}

}  // namespace kavro
