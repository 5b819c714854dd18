// Operating-system services of the basic module: directories, the program file, the wall clock, memory.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kavro {

// The current directory into buf; false (buf empty) when it cannot be read or does not fit.
bool PlatformCurrentDirectory(char* buf, size_t size);
// The absolute name of the running program file (/proc/self/exe); false when unknown or too long.
bool PlatformExecutablePath(char* buf, size_t size);
// Seconds since the epoch: the real time at program start, cut to the whole second, plus the program's
// clock (so headless runs follow their virtual clock).
int64_t PlatformWallClockSeconds();
// Bytes of memory still available to the process, or -1 when unknown.
int64_t PlatformAvailableMemory();
// Whether the processor runs AVX2 code (asked once); false on processors of another family.
bool PlatformHasAvx2();

}  // namespace kavro
