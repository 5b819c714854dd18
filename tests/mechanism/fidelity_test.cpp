// The message log reopened over long lines, and an error already pending when the log opens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mechanism/msglog.h"
#include "mechanism_support.h"

using namespace kavro;

namespace {

class LogFidelity : public mechtest::FolderFixture {
protected:
    std::string spy() { return folder + "/SPY.LOG"; }
    void TearDown() override {
        ErrorCode = 0;
        CloseLog();
        FatalErrorHook = FatalError;
        FolderFixture::TearDown();
    }
    std::string Line(int32_t n) {
        char buffer[LogLineSize];
        std::memset(buffer, 'x', sizeof buffer);
        ReadLine(n, buffer);
        return buffer;
    }
    std::vector<int32_t> Index() { return std::vector<int32_t>(LineStart, LineStart + LineCount + 1); }
};

TEST_F(LogFidelity, ReopeningIndexesLongLinesAsAppendingDid) {
    // Around the reading buffer: a line longer than it is still one line, read back cut.
    for (int length : {198, 199, 200, 201, 250, 398, 399, 400, 1000}) {
        SCOPED_TRACE(length);
        const std::string longLine(size_t(length), 'z');
        OpenLog(0);
        AppendLine("first");
        AppendLine("%s", longLine.c_str());
        AppendLine("after");
        const std::vector<int32_t> appended = Index();
        OpenLog(1);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(LineCount, 3);
        EXPECT_EQ(Index(), appended);
        EXPECT_EQ(Line(0), "first");
        EXPECT_EQ(Line(1), longLine.substr(0, LogLineSize - 1));
        EXPECT_EQ(Line(2), "after");
        AppendLine("more");
        EXPECT_EQ(Line(3), "more");
        EXPECT_EQ(ReadFile(spy()), "first\n" + longLine + "\nafter\nmore\n");
    }
}

TEST_F(LogFidelity, ALongLastLineWithoutItsEndIsOneLine) {
    WriteFile(spy(), "a\n" + std::string(450, 'q'));
    OpenLog(1);
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(Line(1), std::string(LogLineSize - 1, 'q'));
    EXPECT_EQ(LineStart[2], 452);
}

TEST_F(LogFidelity, AnErrorPendingWhenTheLogOpensIsFatal) {
    // The library stops on an error nobody handled at the log's first check, as it does at its close.
    static int calls = 0;
    static int16_t codeSeen = 0;
    for (int16_t flag : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(flag);
        calls = 0;
        codeSeen = 0;
        FatalErrorHook = [] {
            calls++;
            codeSeen = ErrorCode;
            return int16_t(0);
        };
        WriteFile(spy(), "kept\n");
        ErrorCode = errFileRead;
        OpenLog(flag);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(codeSeen, errFileRead);
        char message[ErrorMessageSize];
        GetErrorMessage(message);
        EXPECT_STRNE(message, "Impossible to open the spy file SPY.LOG") << "the message is the error's own";
        // When the hook comes back, the log is open as asked.
        ErrorCode = 0;
        EXPECT_EQ(LineCount, flag ? 1 : 0);
        AppendLine("new");
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(Line(LineCount - 1), "new");
        EXPECT_EQ(ReadFile(spy()), flag ? "kept\nnew\n" : "new\n");
    }
    // Without a pending error nothing is fatal.
    calls = 0;
    OpenLog(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(LineCount, 2);
}

}  // namespace
