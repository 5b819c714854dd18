/// \file
/// The indexed message log SPY.LOG in the application's directory (in the user's state folder for the
/// program when that directory cannot be written): an append-only text file with an index of line starts
/// in memory, opened and closed around every access.
#pragma once
#include <cstdint>

namespace kavro {

/// Size of the caller's buffer for ReadLine; a line is read back cut at LogLineSize - 1 characters.
///@{
constexpr int LogLineSize = 200;
constexpr int32_t LogIndexStep = 50;  ///< the index of line starts grows by this many entries at a time
///@}

extern char *LogPath;         ///< null while the log is closed
extern int32_t LineCount;     ///< number of lines
extern int32_t *LineStart;    ///< LineCount + 1 file offsets: the start of every line and the end of the file
extern int32_t LineCapacity;  ///< entries allocated in LineStart

/// Flag 0 creates an empty log; nonzero opens the existing one and indexes its lines. Failures are fatal,
/// and so is an error already pending when it is called. A command window opens the log (flag 0) when the
/// application has not.
void OpenLog(int16_t flag);
/// Appends one formatted line and indexes it. When the line cannot be written whole (a full disk) none of it
/// stays in the file, the index is unchanged and the code is errSpyWrite.
void AppendLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
/// Copies line n, without its line end, into buffer (LogLineSize bytes). A line number outside the log
/// gives an empty line.
void ReadLine(int32_t n, char *buffer);
/// Frees the index; a pending error is then fatal.
void CloseLog();
/// Message handler of errSpyCreate, errSpyOpen and errSpyWrite.
int16_t LogErrorMessages(char *buffer);

}  // namespace kavro
