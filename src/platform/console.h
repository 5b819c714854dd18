// The text console: library texts are code-page-437 bytes and are written as UTF-8; colours are ANSI
// escapes, used only when standard output is a terminal.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kavro {

// Appends the UTF-8 form of the code-page-437 byte c to out (1 to 3 bytes); returns the count written.
int Cp437ToUtf8(unsigned char c, char out[4]);
// Writes n bytes of library text to standard output, or to the file the console is diverted to.
void PlatformConsoleWrite(const char* bytes, size_t n);
// From now on the console's text goes to the file at path (made anew), without colours; null or a file that
// cannot be made: to standard output again. False when the file cannot be made.
bool PlatformConsoleDivert(const char* path);
void PlatformConsoleFlush();
bool PlatformStdoutIsTerminal();
// PC text attribute (low nibble foreground, high nibble background); ignored when not on a terminal.
void PlatformConsoleAttribute(uint8_t attribute);
// Clears from the cursor to the end of the line in the current attribute; ignored when not on a terminal.
void PlatformConsoleClearToEol();
// One key from standard input: on a terminal without waiting for Enter and without echo; at end of input
// returns -1 at once.
int PlatformConsoleReadKey();

}  // namespace kavro
