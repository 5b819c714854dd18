#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace kavro {

namespace {

// After an open that failed: a FIFO without a reader (ENXIO) or a folder (EISDIR) is as much not a regular
// file. errno stays the open's.
void NoteNotRegular(const char* path, FileOpenResult& why) {
    const int saved = errno;
    struct stat st;
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) why = FileOpenResult::notRegular;
    errno = saved;
}

// Closes fd and gives no stream, keeping the errno of what failed.
FILE* CloseFailed(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return nullptr;
}

// The descriptor, opened with O_NONBLOCK so that a FIFO could not hold the open, as a stream that waits
// again; closed, and none, when that fails.
FILE* BlockingStream(int fd, const char* mode) {
    const int fl = fcntl(fd, F_GETFL);
    FILE* f = fl >= 0 && fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0 ? fdopen(fd, mode) : nullptr;
    return f ? f : CloseFailed(fd);
}

}  // namespace

PathKind PlatformPathKind(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0) return PathKind::missing;
    return S_ISDIR(st.st_mode) ? PathKind::folder : PathKind::other;
}

bool PlatformReadFolder(const char* folder, std::vector<FolderEntry>* entries, std::string* why) {
    if (entries) entries->clear();
    if (!folder || !*folder || !entries) {
        if (why) *why = "no folder given";
        return false;
    }
    DIR* dir = opendir(folder);
    if (!dir) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st;
        const bool folderEntry = fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        entries->push_back(FolderEntry{name, folderEntry});
        errno = 0;
    }
    const int failure = errno;
    closedir(dir);
    if (failure != 0) {
        entries->clear();
        if (why) *why = std::strerror(failure);
        return false;
    }
    // As a reader looks for a name: letters of either case alike ("bench" beside "Bin"), then byte by byte.
    std::sort(entries->begin(), entries->end(), [](const FolderEntry& a, const FolderEntry& b) {
        const size_t n = std::min(a.name.size(), b.name.size());
        for (size_t i = 0; i < n; ++i) {
            const int x = std::tolower(static_cast<unsigned char>(a.name[i]));
            const int y = std::tolower(static_cast<unsigned char>(b.name[i]));
            if (x != y) return x < y;
        }
        if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
        return a.name < b.name;
    });
    return true;
}

bool PlatformFolderRefusesWrites(const char* folder) {
    if (!folder || !*folder) return false;
    std::string name = std::string(folder) + "/.kavro-probe-XXXXXX";
    const int fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0) return errno == EACCES || errno == EPERM || errno == EROFS;
    unlink(name.c_str());
    close(fd);
    return false;
}

bool PlatformCutFile(FILE* file, long size) {
    if (!file || size < 0) return false;
    std::fflush(file);  // a failed flush leaves nothing buffered that the cut could miss
    std::clearerr(file);
    return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

FILE* PlatformOpenRegularFile(const char* path, bool forWriting, FileOpenResult* result) {
    FileOpenResult dummy;
    FileOpenResult& why = result ? *result : dummy;
    why = FileOpenResult::failed;
    if (!path || !*path) {
        errno = ENOENT;
        return nullptr;
    }
    // O_NONBLOCK: opening a FIFO must not wait for its other end; it is refused below in any case.
    const int flags = (forWriting ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    const int fd = open(path, flags, 0666);
    if (fd < 0) {
        NoteNotRegular(path, why);
        return nullptr;
    }
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (known && !S_ISREG(st.st_mode)) {
        close(fd);
        why = FileOpenResult::notRegular;
        errno = EINVAL;
        return nullptr;
    }
    FILE* f = known && (!forWriting || ftruncate(fd, 0) == 0) ? BlockingStream(fd, forWriting ? "wb" : "rb")
                                                                : CloseFailed(fd);
    if (f) why = FileOpenResult::ok;
    return f;
}

bool PlatformMapRegularFile(const char* path, MappedFile* file, FileOpenResult* result) {
    *file = MappedFile{};
    FILE* f = PlatformOpenRegularFile(path, false, result);
    if (!f) return false;
    struct stat st;
    bool good = fstat(fileno(f), &st) == 0;
    if (good && st.st_size > 0) {
        void* at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fileno(f), 0);
        good = at != MAP_FAILED;
        if (good) *file = MappedFile{static_cast<const unsigned char*>(at), static_cast<size_t>(st.st_size)};
    }
    std::fclose(f);  // the mapping outlives the descriptor
    if (!good && result) *result = FileOpenResult::failed;
    return good;
}

void PlatformUnmapFile(MappedFile* file) {
    if (file->bytes) munmap(const_cast<unsigned char*>(file->bytes), file->size);
    *file = MappedFile{};
}

int PlatformHoldFile(const char* path, bool create, bool empty, FileOpenResult* result) {
    FileOpenResult dummy;
    FileOpenResult& why = result ? *result : dummy;
    why = FileOpenResult::failed;
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    // For update where it may be, else for reading (a log that is only read back); O_NONBLOCK as above.
    const int flags = O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd = open(path, O_RDWR | flags, 0666);
    if (fd < 0 && !empty && (errno == EACCES || errno == EROFS)) fd = open(path, O_RDONLY | flags);
    if (fd < 0) {
        NoteNotRegular(path, why);
        return -1;
    }
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int saved = known ? EINVAL : errno;
        close(fd);
        if (known) why = FileOpenResult::notRegular;
        errno = saved;
        return -1;
    }
    // Only a lock that another holds stops the hold: where the file system has no locks at all (ENOLCK,
    // EOPNOTSUPP), the file is used unlocked, as it was before runs held their logs.
    int locked;
    do locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        close(fd);
        why = FileOpenResult::busy;
        errno = EWOULDBLOCK;
        return -1;
    }
    if (empty && ftruncate(fd, 0) != 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    why = FileOpenResult::ok;
    return fd;
}

void PlatformReleaseFile(int handle) {
    if (handle >= 0) close(handle);  // the lock goes with the file
}

FILE* PlatformReopenHeldFile(const char* path, bool update, int handle, FileOpenResult* result) {
    FileOpenResult dummy;
    FileOpenResult& why = result ? *result : dummy;
    why = FileOpenResult::failed;
    struct stat held;
    if (!path || !*path || handle < 0 || fstat(handle, &held) != 0) {
        errno = EBADF;
        return nullptr;
    }
    const int fd = open(path, (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        NoteNotRegular(path, why);
        return nullptr;
    }
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode) || st.st_dev != held.st_dev || st.st_ino != held.st_ino) {
        close(fd);
        why = !known ? FileOpenResult::failed
              : !S_ISREG(st.st_mode) ? FileOpenResult::notRegular
                                     : FileOpenResult::replaced;
        errno = EINVAL;
        return nullptr;
    }
    FILE* f = BlockingStream(fd, update ? "r+b" : "rb");
    if (f) why = FileOpenResult::ok;
    return f;
}

bool PlatformReplaceFile(const char* path, const void* bytes, size_t size, std::string* why) {
    std::string dummy;
    std::string& reason = why ? *why : dummy;
    if (!path || !*path) {
        reason = "no file name";
        return false;
    }
    struct stat st;
    if (lstat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        return false;
    }
    const std::string target = path;
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp;
    int fd = -1;
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + "." + base + "-" + std::to_string(getpid()) +
               "-" + std::to_string(++counter) + ".tmp";
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const char* p = static_cast<const char*>(bytes);
    size_t left = size;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= size_t(n);
    }
    int e = left > 0 ? (errno ? errno : EIO) : 0;
    if (close(fd) != 0 && e == 0) e = errno;
    if (e == 0 && std::rename(temp.c_str(), path) != 0) e = errno;
    if (e == 0) return true;
    unlink(temp.c_str());
    reason = std::strerror(e);
    return false;
}

}  // namespace kavro
