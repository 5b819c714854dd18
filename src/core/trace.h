/// \file
/// The trace file: the library's running diary. Every module writes a line when it starts and closes;
/// lines are indented three spaces per nesting level. The file is reopened and closed around every message
/// so that everything traced is on disk even if the program stops abruptly.
#pragma once
#include <cstdint>

namespace kavro {

/// Bit 0 set: the trace is on (the file is opened and closed around every message).
extern uint8_t TraceMode;

/// Size of the message and indentation buffers. A message is cut at TraceBufferSize - 1 characters and the
/// indentation stops growing at TraceMaxLevels levels (deeper levels are still counted, so pairs stay matched).
///@{
constexpr int TraceBufferSize = 500;
constexpr int TraceMaxLevels = (TraceBufferSize - 1) / 3;
///@}

/// Stores the mode; with bit 0 set, creates (truncates) the trace file and writes its two header lines.
/// The file is $KAVRO_TRACE when that is set, else Debug.txt in the current directory. A name longer than
/// TraceNameMax characters is refused with one line on stderr, and nothing is traced. A file that cannot be
/// created or written (a missing folder, no permission, a full disk) is said once on stderr with the reason,
/// and nothing more is traced.
///@{
constexpr int TraceNameMax = 4095;
void TraceOpen(uint8_t mode);
///@}
/// Writes the indentation and the formatted message. Does nothing while bit 0 of TraceMode is clear.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TraceIndent();    ///< the lines after it are indented one level more
void TraceUnindent();  ///< one level less (never below none)
/// \cond internal
void TraceClose();
/// \endcond

/// The name of the trace file chosen by the last TraceOpen (empty before it, and when it was refused).
const char* TraceFileName();

}  // namespace kavro
