// Operating-system services of the basic module: directories, the program file, the wall clock, memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kavro {

// The current directory into buf; false (buf empty) when it cannot be read or does not fit.
bool PlatformCurrentDirectory(char* buf, size_t size);
// The absolute name of the running program file (/proc/self/exe); false when unknown or too long.
bool PlatformExecutablePath(char* buf, size_t size);
// The folder where a run of program keeps what it writes for its user: $XDG_STATE_HOME/kavro/PROGRAM, else
// $HOME/.local/state/kavro/PROGRAM (the home folder from the user database when HOME is unset); a variable
// that is not an absolute path does not count. Made (0700) with the folders above it as needed. False, with
// *why (when given) saying what failed, when there is no such folder to be had.
bool PlatformStateFolder(const char* program, std::string* folder, std::string* why);
// The folder for what the library keeps to spare work at later starts, and can make again:
// $XDG_CACHE_HOME/kavro, else $HOME/.cache/kavro, made as the state folder is.
bool PlatformCacheFolder(std::string* folder, std::string* why);
// Seconds since the epoch: the real time at program start, cut to the whole second, plus the program's
// clock (so headless runs follow their virtual clock).
int64_t PlatformWallClockSeconds();
// Bytes of memory still available to the process, or -1 when unknown.
int64_t PlatformAvailableMemory();
// Whether the processor runs AVX2 code (asked once); false on processors of another family.
bool PlatformHasAvx2();

}  // namespace kavro
