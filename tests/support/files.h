// Files for tests of every layer: whole-file reads and writes, and scratch folders that go away with
// everything in them. Nothing of the library is used here, so the lowest layer's tests may include it.
#pragma once
#include <fcntl.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string bytes = ReadFile(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Creates or truncates the file with exactly these bytes; false when it cannot be written.
inline bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return !out.fail();
}
inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// A new empty folder of its own under $TMPDIR (or /tmp), named kavro-TAG-XXXXXX, removed with all it
// holds when the object goes. Test cases run as processes side by side, so no two share one. Only the
// process that made it removes it: a death test's child that exits must not take it from its parent.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag = "test") {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kavro-" + tag + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::fprintf(stderr, "cannot make a scratch folder %s\n", pattern.c_str());
            std::abort();  // nothing a test does without its folder would mean anything
        }
        path_ = name.data();
        owner_ = getpid();
    }
    // A folder made by another process, used but never removed here.
    struct Adopt {};
    ScratchFolder(Adopt, const std::string& path) : path_(path), owner_(0), removed_(true) {}
    ~ScratchFolder() { Remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The path of name inside the folder (a file or a folder below it; nothing is created).
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Removes the folder now, with everything in it; false when some of it could not be removed.
    bool Remove() {
        if (removed_ || getpid() != owner_) return true;
        removed_ = true;
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        return !error;
    }

private:
    std::string path_;
    pid_t owner_;
    bool removed_ = false;
};

// One scratch folder for the whole test program, made when first asked for and removed at its exit. A
// death test's child that runs the program again (the "threadsafe" style) finds its parent's folder
// through KAVRO_TEST_SCRATCH, so that what it writes there is what the parent reads.
inline ScratchFolder& ProgramScratch() {
    static const std::unique_ptr<ScratchFolder> folder = [] {
        const char* inherited = std::getenv("KAVRO_TEST_SCRATCH");
        std::error_code error;
        std::unique_ptr<ScratchFolder> made(inherited && std::filesystem::is_directory(inherited, error)
                                                ? new ScratchFolder(ScratchFolder::Adopt{}, inherited)
                                                : new ScratchFolder("program"));
        setenv("KAVRO_TEST_SCRATCH", made->Path().c_str(), 1);
        return made;
    }();
    return *folder;
}

// A folder whose mode is lowered for as long as the object lives, with the capabilities that let root pass
// over modes left out of the calling thread's effective set meanwhile (kept among those permitted, and
// taken back at the end, with the mode).
class LoweredFolder {
public:
    LoweredFolder(const std::string& path, mode_t mode, std::initializer_list<int> capabilities) : path_(path) {
        struct stat st;
        mode_ = stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0700;
        chmod(path.c_str(), mode);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;  // this thread
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int capability : capabilities)
            lowered[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~LoweredFolder() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
        chmod(path_.c_str(), mode_);
    }
    LoweredFolder(const LoweredFolder&) = delete;
    LoweredFolder& operator=(const LoweredFolder&) = delete;

protected:
    std::string path_;

private:
    mode_t mode_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// A folder that refuses to have anything created in it, as the folder of a program installed where its
// user may not write: its mode loses its write bits and, since modes do not stop root, CAP_DAC_OVERRIDE
// leaves the thread's effective capabilities. Refuses() says whether it holds.
class ReadOnlyFolder : public LoweredFolder {
public:
    explicit ReadOnlyFolder(const std::string& path) : LoweredFolder(path, 0555, {CAP_DAC_OVERRIDE}) {}

    // Whether creating a file in the folder fails now.
    bool Refuses() const {
        const std::string probe = path_ + "/.probe";
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return true;
        close(fd);
        unlink(probe.c_str());
        return false;
    }
};

// A folder that cannot be read or entered at all: mode 0, and neither CAP_DAC_OVERRIDE nor
// CAP_DAC_READ_SEARCH in effect. Refuses() says whether it holds.
class UnreadableFolder : public LoweredFolder {
public:
    explicit UnreadableFolder(const std::string& path)
        : LoweredFolder(path, 0, {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {}

    // Whether listing the folder fails now.
    bool Refuses() const {
        const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return true;
        close(fd);
        return false;
    }
};
