#include "platform/os.h"

#include <unistd.h>

#include <cstring>
#include <ctime>

#include "platform/hooks.h"

namespace kavro {

namespace {
const std::time_t startSeconds = std::time(nullptr);
}

bool PlatformCurrentDirectory(char* buf, size_t size) {
    if (size == 0) return false;
    if (getcwd(buf, size) == nullptr) {
        buf[0] = '\0';
        return false;
    }
    return true;
}

bool PlatformExecutablePath(char* buf, size_t size) {
    if (size == 0) return false;
    const ssize_t n = readlink("/proc/self/exe", buf, size);
    if (n <= 0 || static_cast<size_t>(n) >= size) {
        buf[0] = '\0';
        return false;
    }
    buf[n] = '\0';
    return true;
}

int64_t PlatformWallClockSeconds() { return static_cast<int64_t>(startSeconds) + PlatformClockHundredths() / 100; }

bool PlatformHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
#else
    return false;
#endif
}

int64_t PlatformAvailableMemory() {
    const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages < 0 || pageSize < 0) return -1;
    return static_cast<int64_t>(pages) * pageSize;
}

}  // namespace kavro
