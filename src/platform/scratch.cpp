/*
 * Wraps the file-system, environment and descriptor calls a test run needs, and reports failures
 * through return values; the tree functions use the error_code forms of std::filesystem for this.
 */
#include "platform/scratch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kavro {

std::string PlatformMakeScratchFolder(const char* tag) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string pattern =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/kavro-" + (tag && *tag ? tag : "run") + "-XXXXXX";
    // mkdtemp writes the final name over the six X's, so it needs a writable copy with its own
    // terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return std::string();
    return std::string(name.data());
}

bool PlatformRemoveTree(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    // A path that does not exist is no error here, so removing it twice gives true both times.
    std::filesystem::remove_all(path, error);
    return !error;
}

CopyResult PlatformCopyTree(const std::string& from, const std::string& to, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone is still copied as a
    // link.
    const fs::file_status status = fs::symlink_status(from, error);
    if (!fs::exists(status)) return CopyResult::missing;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
             error);
    if (!error) return CopyResult::copied;
    if (why) *why = error.message();
    return CopyResult::failed;
}

bool PlatformGetEnvironment(const char* name, std::string* value) {
    const char* v = std::getenv(name);
    if (!v) return false;
    if (value) *value = v;
    return true;
}

void PlatformSetEnvironment(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

bool PlatformEndStandardInput() {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The copy dup2 makes does not carry O_CLOEXEC, so programs started later inherit the ended
    // input too.
    const bool ok = dup2(fd, STDIN_FILENO) == STDIN_FILENO;
    close(fd);
    return ok;
}

}  // namespace kavro
