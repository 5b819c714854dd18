// A message log whose last line has no line end: a line appended later starts a line of its own, and
// the last line reads back as it was.
#include <gtest/gtest.h>

#include <string>

#include "mechanism/msglog.h"
#include "mechanism_support.h"

using namespace kavro;

namespace {

class OpenEndLog : public mechtest::FolderFixture {
protected:
    std::string spy() { return folder + "/SPY.LOG"; }
    void TearDown() override {
        ErrorCode = 0;
        CloseLog();
        FolderFixture::TearDown();
    }
    std::string Line(int32_t n) {
        char buffer[LogLineSize];
        ReadLine(n, buffer);
        return buffer;
    }
};

TEST_F(OpenEndLog, TheAppendedLineDoesNotJoinTheLastLine) {
    WriteFile(spy(), "a\nbc");
    OpenLog(1);
    ASSERT_EQ(LineCount, 2);
    AppendLine(">> %s", "ok");
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(LineCount, 3);
    EXPECT_EQ(Line(0), "a");
    EXPECT_EQ(Line(1), "bc");
    EXPECT_EQ(Line(2), ">> ok");
    EXPECT_EQ(ReadFile(spy()), "a\nbc\n>> ok\n");
    // The log read again finds the same lines.
    OpenLog(1);
    EXPECT_EQ(LineCount, 3);
    EXPECT_EQ(Line(1), "bc");
    EXPECT_EQ(Line(2), ">> ok");
}

TEST_F(OpenEndLog, ALongLastLineWithoutItsEndKeepsItsCutReading) {
    const std::string longLine(250, 'z');
    WriteFile(spy(), longLine);
    OpenLog(1);
    ASSERT_EQ(LineCount, 1);
    AppendLine("next");
    AppendLine("after");
    EXPECT_EQ(Line(0), std::string(LogLineSize - 1, 'z'));
    EXPECT_EQ(Line(1), "next");
    EXPECT_EQ(Line(2), "after");
    EXPECT_EQ(ReadFile(spy()), longLine + "\nnext\nafter\n");
}

}  // namespace
