/*
 * Answers questions about the process and its machine through POSIX calls and /proc, and makes the
 * per-user folders. Both folder functions share one helper, which picks a base path and creates
 * what is missing. The wall clock joins a start time taken once with the hooked clock.
 */
#include "platform/os.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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
    // readlink adds no terminator and cuts silently, so a full buffer counts as too long: with
    // size 16, 15 bytes fit and 16 are refused.
    if (n <= 0 || static_cast<size_t>(n) >= size) {
        buf[0] = '\0';
        return false;
    }
    buf[n] = '\0';
    return true;
}

namespace {

// $VARIABLE/kavro[/leaf], else HOME/homeFolder/kavro[/leaf] (the home folder from the user database when HOME
// is unset); a variable that is not an absolute path does not count. Made (0700) with the folders above it.
bool UserFolder(const char* variable, const char* homeFolder, const char* leaf, std::string* folder,
                std::string* why) {
    std::string dummy;
    std::string& reason = why ? *why : dummy;
    if (folder) folder->clear();
    std::string path;
    const char* set = std::getenv(variable);
    const char* home = std::getenv("HOME");
    if (set && set[0] == '/') {
        path = set;
    } else {
        if (!(home && home[0] == '/')) {
            const struct passwd* user = getpwuid(getuid());
            home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
        }
        if (!home) {
            reason = "no home folder";
            return false;
        }
        path = std::string(home) + homeFolder;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    path += "/kavro";
    if (leaf) path += std::string("/") + leaf;
    // Each folder on the way, from the root down; one that exists must be a folder (links followed).
    for (size_t end = 1; end != std::string::npos;) {
        // For /home/u/.cache/kavro the parts are /home, /home/u, /home/u/.cache and then, with end
        // at npos, the whole path, which is also the last round.
        end = path.find('/', end + 1);
        const std::string part = path.substr(0, end);
        if (mkdir(part.c_str(), 0700) == 0) continue;
        // Saved because stat may overwrite errno. Any mkdir failure is checked this way, since an
        // existing folder may also be reported as a read-only or forbidden place.
        const int saved = errno;
        struct stat st;
        if (stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        reason = part + ": " + std::strerror(saved == EEXIST ? ENOTDIR : saved);
        return false;
    }
    if (folder) *folder = path;
    return true;
}

}  // namespace

bool PlatformStateFolder(const char* program, std::string* folder, std::string* why) {
    // The name becomes a single path component, so one that would lead to another folder is
    // refused.
    if (!program || !*program || std::strchr(program, '/') || std::strcmp(program, ".") == 0 ||
        std::strcmp(program, "..") == 0) {
        if (folder) folder->clear();
        if (why) *why = "no program file name to name it by";
        return false;
    }
    return UserFolder("XDG_STATE_HOME", "/.local/state", program, folder, why);
}

bool PlatformCacheFolder(std::string* folder, std::string* why) {
    return UserFolder("XDG_CACHE_HOME", "/.cache", nullptr, folder, why);
}

// Later changes to the system time do not show here; a start at 1000 with the clock at 250
// hundredths gives 1002.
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
    // Widened before multiplying, as 1048576 pages of 4096 bytes would overflow a 32-bit long.
    return static_cast<int64_t>(pages) * pageSize;
}

}  // namespace kavro
