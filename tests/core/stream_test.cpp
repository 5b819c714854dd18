/*
 * Drives TStream against real files in a scratch folder and pins down how it works with the global
 * ErrorCode. A failed open, read, write or seek leaves its code there, and while a code is
 * pending, reads, writes, seeks and Close do nothing. The tests therefore set ErrorCode to 0
 * between expected failures, or the next call would be skipped instead of tested. A stream opens
 * in its constructor and lets go of its file in Close or on destruction, so written data is read
 * back by name only after one of these.
 */
#include "core/stream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/errors.h"
#include "support/files.h"

using namespace kavro;

namespace {

// Clears the global ErrorCode on both sides of a test, so an error provoked in one cannot silence
// the streams of the next.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ErrorInit();
    }
    void TearDown() override { ErrorCode = 0; }
    std::string Path(const char* name) { return dir + "/" + name; }
    // Must stay declared before dir, which is initialised from it.
    ScratchFolder folder{"stream"};
    const std::string dir = folder.Path();
};

TEST_F(StreamTest, WriteThenReadBack) {
    {
        TStream out(Path("a.bin").c_str(), smWrite);
        out.Write("hello", 5);
        out.WriteLine("line");
        // Five bytes of "hello", four of "line" and one line feed.
        EXPECT_EQ(out.Tell(), 10);
        EXPECT_EQ(out.Close(), 0);
    }
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ReadFile(Path("a.bin")), "helloline\n");  // a single line feed after the text
    TStream in(Path("a.bin").c_str(), smRead);
    // Zero filled, so the five bytes read below end as a C string.
    char buf[16] = {};
    in.Read(buf, 5);
    EXPECT_EQ(in.lastCount, 5);
    EXPECT_EQ(std::string(buf), "hello");
    EXPECT_EQ(in.Seek(1, 0), 1);
    EXPECT_EQ(in.Tell(), 1);
    in.Read(buf, 2);
    // The buffer now holds "elllo", since Read adds no terminator; hence the explicit length.
    EXPECT_EQ(std::string(buf, 2), "el");
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(StreamTest, MissingFileMakesEveryLaterCallANoOp) {
    WriteFile(Path("other.bin"), "xyz");
    TStream s(Path("missing.bin").c_str(), smRead);
    EXPECT_EQ(ErrorCode, errFileOpen);
    EXPECT_EQ(s.file, nullptr);
    char buf[8] = "keep";
    s.Read(buf, 4);
    EXPECT_STREQ(buf, "keep");
    s.Write("abc", 3);
    EXPECT_EQ(s.Seek(2, 0), 0);
    s.ReadLine(buf, sizeof buf);
    EXPECT_STREQ(buf, "keep");
    s.WriteLine("x");
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(ErrorCode, errFileOpen);  // still the first error
    // A pending error does not stop Open.
    s.Open(Path("other.bin").c_str(), smRead);
    EXPECT_NE(s.file, nullptr);
}

TEST_F(StreamTest, BadModesOpenNothing) {
    WriteFile(Path("f.bin"), "abc");
    // The file exists, so the refusal can only come from the mode.
    for (uint16_t mode : {0, 3, 4, 7}) {
        ErrorCode = 0;
        TStream s(Path("f.bin").c_str(), mode);
        EXPECT_EQ(ErrorCode, errFileOpen) << mode;
        EXPECT_EQ(s.file, nullptr) << mode;
    }
    ErrorCode = 0;
    TStream text(Path("f.bin").c_str(), smRead | smText);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NE(text.file, nullptr);
}

TEST_F(StreamTest, ShortReads) {
    WriteFile(Path("four.bin"), "abcd");
    TStream s(Path("four.bin").c_str(), smRead);
    char buf[10];
    // A partial read delivers what there is, sets lastCount to 4 and reports the end of the file.
    // A read that gets nothing reports errFileRead instead.
    s.Read(buf, 10);
    EXPECT_EQ(s.lastCount, 4);
    EXPECT_EQ(ErrorCode, errUnexpectedEof);
    ErrorCode = 0;
    s.Read(buf, 10);
    EXPECT_EQ(s.lastCount, 0);
    EXPECT_EQ(ErrorCode, errFileRead);
}

TEST_F(StreamTest, LinesComeInPieces) {
    WriteFile(Path("lines.txt"), "0123456789\nab\n\nlast");
    TStream s(Path("lines.txt").c_str(), smRead);
    // Room for four characters and the terminator, so the ten digits arrive as 4 + 4 + 2. The line
    // feed is dropped, and a piece such as "89" looks no different from a whole line. A last line
    // without a line feed is no error; only the call after it is.
    char buf[5];
    const char* expected[] = {"0123", "4567", "89", "ab", "", "last"};
    for (const char* e : expected) {
        s.ReadLine(buf, sizeof buf);
        EXPECT_STREQ(buf, e);
        EXPECT_EQ(ErrorCode, 0) << e;
    }
    s.ReadLine(buf, sizeof buf);
    EXPECT_EQ(ErrorCode, errUnexpectedEof);
}

TEST_F(StreamTest, SeekFailuresAndWritingToAReadOnlyFile) {
    WriteFile(Path("r.bin"), "abc");
    TStream s(Path("r.bin").c_str(), smRead);
    EXPECT_EQ(s.Seek(-10, 0), 0);
    EXPECT_EQ(ErrorCode, errFileSeek);
    ErrorCode = 0;
    EXPECT_EQ(s.Seek(0, 7), 0);  // unknown origin
    EXPECT_EQ(ErrorCode, errFileSeek);
    ErrorCode = 0;
    // On success Seek returns the offset it was given, not the new position: one byte before the
    // end of three is 2, as Tell reports. A failure returns 0, so ErrorCode must be checked to
    // tell it from a seek to 0.
    EXPECT_EQ(s.Seek(-1, 2), -1);
    EXPECT_EQ(s.Tell(), 2);
    s.Write("x", 1);
    EXPECT_EQ(ErrorCode, errFileWrite);
}

TEST_F(StreamTest, UnopenedStreamIsSafeOnceTheErrorIsCleared) {
    TStream s(Path("missing").c_str(), smRead);
    // With the error cleared, the calls are no longer skipped and meet the null file. Read,
    // ReadLine and Write each report their own code, while Tell and Close leave ErrorCode alone.
    ErrorCode = 0;
    char buf[4];
    s.Read(buf, 4);
    EXPECT_EQ(ErrorCode, errFileRead);
    ErrorCode = 0;
    s.ReadLine(buf, sizeof buf);
    EXPECT_EQ(ErrorCode, errUnexpectedEof);
    ErrorCode = 0;
    s.Write("a", 1);
    EXPECT_EQ(ErrorCode, errFileWrite);
    ErrorCode = 0;
    EXPECT_EQ(s.Tell(), -1);
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(ErrorCode, 0);
}

// Counts the entries of Linux's /proc/self/fd. The descriptor that the iterator itself holds is
// counted too, equally in each call, so two results can be compared.
size_t OpenDescriptors() {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST_F(StreamTest, DestroyingAStreamWithAnErrorPendingReleasesTheFile) {
    WriteFile(Path("two.bin"), "ab");
    const size_t before = OpenDescriptors();
    for (int i = 0; i < 20; ++i) {
        ErrorCode = 0;
        TStream s(Path("two.bin").c_str(), smRead);
        char buf[8];
        s.Read(buf, 8);
        EXPECT_EQ(ErrorCode, errUnexpectedEof);
        EXPECT_EQ(s.Close(), 0);  // the pending error keeps Close from acting
        // The file is still open here, so only the destructor at the end of the round can release
        // it. A leak would raise the count by 20.
        EXPECT_NE(s.file, nullptr);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(StreamTest, RelativeNamesAndBackslashes) {
    // A backslash is an ordinary name character on Linux. Unless the stream converts it, the data
    // would land in a file beside dir and the read through "/" would not find it.
    const std::string name = dir + "\\sub.bin";  // backslash separators are accepted
    {
        // No Close here: the end of the block must write the byte out before the file is read.
        TStream out(name.c_str(), smWrite);
        out.Write("z", 1);
    }
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ReadFile(dir + "/sub.bin"), "z");
}

// The file stream opens regular files only: a FIFO or a directory where a file should be is refused with
// 110 at once, without touching it, and the stream says why.
TEST(Stream, NotARegularFileIsRefused) {
    ScratchFolder scratch("robust");
    const std::string dir = scratch.Path();
    // This test does not use the fixture, so it resets the error state itself, here and at the
    // end.
    ErrorInit();
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/dir").c_str(), 0755), 0);
    WriteFile(dir + "/file", "stored");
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
        EXPECT_EQ(stream.notRegularFile, c.problem && std::string(c.problem) == "not a regular file");
        if (c.problem)
            EXPECT_STREQ(stream.OpenProblem(), c.problem) << c.name;
        else
            EXPECT_EQ(stream.OpenProblem(), nullptr) << c.name;
        ErrorCode = 0;
    }
    // Opening with smWrite could have created or truncated something; the FIFO must still be one.
    struct stat st;
    ASSERT_EQ(stat((dir + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(ReadFile(dir + "/file"), "stored");
    ErrorInit();
}

}  // namespace
