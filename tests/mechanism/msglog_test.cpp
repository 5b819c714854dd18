// The indexed message log SPY.LOG.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mechanism/msglog.h"
#include "mechanism_support.h"

namespace {

class MessageLog : public mechtest::FolderFixture {
protected:
    std::string spy() { return folder + "/SPY.LOG"; }
    void TearDown() override {
        ErrorCode = 0;
        CloseLog();
        FatalErrorHook = FatalError;
        FolderFixture::TearDown();
    }
    std::string Line(int32_t n) {
        char buffer[LogLineSize + 1];
        buffer[LogLineSize] = 'G';
        std::memset(buffer, 'x', LogLineSize);
        ReadLine(n, buffer);
        EXPECT_EQ(buffer[LogLineSize], 'G');
        return buffer;
    }
    std::vector<int32_t> Index() { return std::vector<int32_t>(LineStart, LineStart + LineCount + 1); }
};

TEST_F(MessageLog, AppendAndReadBack) {
    OpenLog(0);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ReadFile(spy()), "");
    AppendLine("%s", "a");
    AppendLine("%c%c", 'b', 'c');
    EXPECT_EQ(ReadFile(spy()), "a\nbc\n");
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(Line(1), "bc");
    EXPECT_EQ(Line(0), "a");
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MessageLog, NumbersOutsideTheLogGiveEmptyLines) {
    OpenLog(0);
    AppendLine("only");
    for (int32_t n : {-1, 1, 2, 1000000, INT32_MAX}) EXPECT_EQ(Line(n), "") << n;
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MessageLog, IndexGrowsByFifty) {
    OpenLog(0);
    EXPECT_EQ(LineCapacity, 50);
    std::vector<int32_t> capacity;  // after each append
    for (int i = 1; i <= 100; i++) {
        AppendLine("line %d", i);
        capacity.push_back(LineCapacity);
    }
    EXPECT_EQ(capacity[48], 50);   // 49 lines
    EXPECT_EQ(capacity[49], 100);  // the 50th grows it
    EXPECT_EQ(capacity[98], 100);
    EXPECT_EQ(capacity[99], 150);
    EXPECT_EQ(Line(49), "line 50");
    EXPECT_EQ(Line(99), "line 100");
}

TEST_F(MessageLog, ReopenIndexesTheExistingLines) {
    WriteFile(spy(), "first\nsecond\nthird\n");
    OpenLog(1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(LineCount, 3);
    EXPECT_EQ(Line(2), "third");
    AppendLine("fourth");
    EXPECT_EQ(ReadFile(spy()), "first\nsecond\nthird\nfourth\n");
    EXPECT_EQ(Line(3), "fourth");
    // A last line without its end is counted, and the next line follows it.
    WriteFile(spy(), "a\nbc");
    OpenLog(1);
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(Line(1), "bc");
    AppendLine("d");
    EXPECT_EQ(Line(2), "d");
}

TEST_F(MessageLog, LongLinesAreReadBackCut) {
    OpenLog(0);
    AppendLine("%s", std::string(250, 'z').c_str());
    AppendLine("next");
    EXPECT_EQ(Line(0), std::string(LogLineSize - 1, 'z'));
    EXPECT_EQ(Line(1), "next");
}

TEST_F(MessageLog, OffsetsPastSixtyFourKilobytes) {
    OpenLog(0);
    const std::string body(180, 'q');
    for (int i = 0; i < 500; i++) AppendLine("%05d %s", i, body.c_str());  // about 93 000 bytes
    EXPECT_GT(LineStart[LineCount], 65535);
    EXPECT_EQ(Line(499), "00499 " + body);
    EXPECT_EQ(Line(400), "00400 " + body);
    OpenLog(1);
    EXPECT_EQ(LineCount, 500);
    EXPECT_EQ(Line(450), "00450 " + body);
}

TEST_F(MessageLog, FailuresSetTheirCodes) {
    OpenLog(0);
    AppendLine("x");
    std::remove(spy().c_str());
    AppendLine("y");
    EXPECT_EQ(ErrorCode, errSpyOpen);
    char message[ErrorMessageSize];
    GetErrorMessage(message);
    EXPECT_STREQ(message, "Impossible to open the spy file SPY.LOG");
    ErrorCode = errSpyCreate;
    GetErrorMessage(message);
    EXPECT_STREQ(message, "Impossible to create the spy file SPY.LOG");
    ErrorCode = 0;
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(ErrorCode, errSpyOpen);
}

TEST_F(MessageLog, OpenFailuresCallTheFatalHook) {
    static int calls = 0;
    calls = 0;
    FatalErrorHook = [] { calls++; return int16_t(0); };
    std::snprintf(appPath, sizeof appPath, "%s/missing", folder.c_str());
    OpenLog(0);
    EXPECT_EQ(ErrorCode, errSpyCreate);
    EXPECT_EQ(calls, 1);
    ErrorCode = 0;
    OpenLog(1);
    EXPECT_EQ(ErrorCode, errSpyOpen);
    EXPECT_EQ(calls, 2);
    // The error is still pending at close, which reports it.
    CloseLog();
    EXPECT_EQ(calls, 3);
    ErrorCode = 0;
}

// Reopened over long lines, and an error already pending when the log opens.
TEST_F(MessageLog, ReopeningIndexesLongLinesAsAppendingDid) {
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

TEST_F(MessageLog, ALongLastLineWithoutItsEndIsOneLine) {
    WriteFile(spy(), "a\n" + std::string(450, 'q'));
    OpenLog(1);
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(Line(1), std::string(LogLineSize - 1, 'q'));
    EXPECT_EQ(LineStart[2], 452);
}

TEST_F(MessageLog, AnErrorPendingWhenTheLogOpensIsFatal) {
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
