// The file stream opens regular files only: a FIFO or a directory where a file should be is refused with
// 110 at once, without touching it, and the stream says why.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "core/errors.h"
#include "core/stream.h"
#include "support/files.h"

using namespace kavro;

namespace {

TEST(RobustStream, NotARegularFileIsRefused) {
    ScratchFolder scratch("robust");
    const std::string dir = scratch.Path();
    ErrorInit();
    // Nothing opens the other end of this FIFO, so an ordinary blocking open would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/dir").c_str(), 0755), 0);
    WriteFile(dir + "/file", "stored");
    // A missing file gives the same error code as a FIFO or a directory; only the problem text and
    // notRegularFile tell them apart.
    const struct {
        const char* name;
        uint16_t mode;
        int16_t error;
        const char* problem;
    } cases[] = {
        {"fifo", smRead, errFileOpen, "not a regular file"},
        {"fifo", smWrite, errFileOpen, "not a regular file"},
        {"dir", smRead, errFileOpen, "not a regular file"},
        {"dir", smWrite, errFileOpen, "not a regular file"},
        {"missing", smRead, errFileOpen, "Impossible to open a disk file"},
        {"file", smRead, 0, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        TStream stream(path.c_str(), c.mode);
        EXPECT_EQ(ErrorCode, c.error) << c.name << " " << c.mode;
        EXPECT_EQ(stream.file == nullptr, c.error != 0);
        // The null check comes first because a std::string must not be built from the null problem
        // of the row that succeeds.
        EXPECT_EQ(stream.notRegularFile, c.problem && std::string(c.problem) == "not a regular file");
        if (c.problem)
            EXPECT_STREQ(stream.OpenProblem(), c.problem) << c.name;
        else
            EXPECT_EQ(stream.OpenProblem(), nullptr) << c.name;
        // Lets the next row start without this row's error.
        ErrorCode = 0;
    }
    // The refused smWrite must have left the FIFO in place rather than replacing it with a regular
    // file.
    struct stat st;
    ASSERT_EQ(stat((dir + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(ReadFile(dir + "/file"), "stored");
    ErrorInit();
}

}  // namespace
