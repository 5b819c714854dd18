/// \file
/// The basic module: the library's two directories, the start and closing banners, process-wide settings
/// and small routines (paths, random numbers, the clock in hundredths, waiting, tab expansion).
#pragma once
#include <cstddef>
#include <string>
#include <cstdint>

namespace kavro {

extern const char* ShortVersion;     ///< "NoName" until the application sets it
extern const char* LongVersion;      ///< one-line description shown in the start banner
extern char* KavroPath;              ///< system directory (PathSize bytes), null outside InitBasic/CloseBasic
extern char* AppPath;                ///< directory of the program file (PathSize bytes)
extern const char* LibraryVersion;   ///< "2.10"
extern char DecimalSeparator;        ///< ','
extern uint16_t InsertMode;          ///< 1 inserts, 0 overwrites
extern const char* FarewellMessage;  ///< last line of CloseBasic

constexpr int PathSize = 300;  ///< bytes of every path buffer of the library, the terminator included

/// The name of the program file in AppPath, without its folder; empty outside InitBasic/CloseBasic.
extern char AppName[PathSize];

/// \cond internal
void InitBasic(const char* programName);
void CloseBasic();
/// \endcond

/// Absolute form of source in dest (size bytes): '\' becomes '/', "." and ".." are resolved, repeated
/// separators collapse; letter case is kept (Linux names are case-sensitive). The source is not changed.
/// A result that does not fit in size bytes leaves dest empty, so that it never names another file.
char* MakeFullPath(char* dest, const char* source, size_t size);
/// An absolute path (starting with '/') with its "." and ".." parts resolved by their names alone and its
/// repeated and trailing '/' dropped; ".." above the root stays at the root, and the root is "/".
std::string ResolvedPath(const std::string& absolute);
/// Forms directory, "/" and file into dest (size bytes). A path that does not fit ends the process through
/// the fatal-error hook with errPathTooLong naming file: a cut path would name another file. When the hook
/// returns, dest is empty and the result false.
///@{
bool BuildPath(char* dest, size_t size, const char* directory, const char* file);
void ToBackSlashes(char* text);     ///< every '/' of text becomes '\\'
void ToForwardSlashes(char* text);  ///< every '\\' of text becomes '/'
///@}

/// r * n / 32767.0 truncated toward zero, r drawn in 0..32767.
int16_t Random(int16_t n);
/// The generator behind Random: returns 0..32767. Null restores the runtime generator.
///@{
using TRandomGenerator = int (*)();
void SetRandomGenerator(TRandomGenerator generator);
///@}

/// Hundredths of a second since program start (the virtual clock in headless runs).
int32_t ClockHundredths();
/// Lets n hundredths pass (sleeping in small steps; in headless runs the virtual clock advances).
void WaitHundredths(int32_t n);

/// Replaces every tab of text by width spaces (width 0..10, clamped). The result is cut so that it never
/// exceeds the 500-byte work buffer, nor size bytes in the three-argument form.
///@{
constexpr int ExpandTabsBufferSize = 500;
void ExpandTabs(char* text, int16_t width);
void ExpandTabs(char* text, int16_t width, size_t size);
///@}

/// Bytes of memory still available, and 0.
void MemoryStatus(int32_t* freeBytes, int32_t* usedBytes);

/// Console output of library texts: printf-style, code-page-437 bytes written as UTF-8.
void ConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Waits for one key on the console (no Enter needed on a terminal; returns at once at end of input).
int ConsoleReadKey();

}  // namespace kavro
