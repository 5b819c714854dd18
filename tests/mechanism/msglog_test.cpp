// The indexed message log SPY.LOG.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mechanism/msglog.h"
#include "platform/files.h"
#include "mechanism_support.h"

using namespace kavro;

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
    // The index also holds the offset where the last line ends, so n lines need n + 1 entries: 49
    // lines just fill 50, and the 50th needs a 51st.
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
    // With the file gone the next append fails instead of creating it anew, which shows that
    // AppendLine opens it for each line.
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
    // The hook is a lambda without captures, so its counter has to be static, and is set back to 0
    // for a repeated run.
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

// What another run of the program does to the log it writes: holds it, with the lock a run takes.
class OtherRun {
public:
    explicit OtherRun(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        EXPECT_GE(fd_, 0) << path;
        EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~OtherRun() {
        if (fd_ >= 0) close(fd_);
    }

private:
    int fd_;
};

bool EndsWith(const char* text, const std::string& end) {
    const std::string t = text ? text : "";
    return t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0;
}

TEST_F(MessageLog, ALogHeldByAnotherRunIsLeftAloneForOneBesideIt) {
    WriteFile(spy(), "first run\n");
    {
        OtherRun first(spy());
        OpenLog(0);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_TRUE(EndsWith(LogPath, "/SPY-2.LOG")) << LogPath;
        AppendLine("second run");
        EXPECT_EQ(ReadFile(spy()), "first run\n");
        EXPECT_EQ(ReadFile(folder + "/SPY-2.LOG"), "second run\n");
        EXPECT_NE(Trace().find("SPY.LOG is in use by another run: this run's message log is " + folder +
                               "/SPY-2.LOG"),
                  std::string::npos);
        // With both held by others, a run takes the next; opening the existing log makes it when missing.
        CloseLog();
        OtherRun second(folder + "/SPY-2.LOG");
        OpenLog(1);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_TRUE(EndsWith(LogPath, "/SPY-3.LOG")) << LogPath;
        EXPECT_EQ(LineCount, 0);
        AppendLine("third run");
        EXPECT_EQ(Line(0), "third run");
        EXPECT_EQ(ReadFile(spy()), "first run\n");
        EXPECT_EQ(ReadFile(folder + "/SPY-2.LOG"), "second run\n");
    }
    // Once the others have ended, SPY.LOG is the run's again.
    OpenLog(1);
    EXPECT_TRUE(EndsWith(LogPath, "/SPY.LOG")) << LogPath;
    EXPECT_EQ(LineCount, 1);
    EXPECT_EQ(Line(0), "first run");
    // The run's own hold does not stand in its way when it opens the log again.
    OpenLog(0);
    EXPECT_TRUE(EndsWith(LogPath, "/SPY.LOG")) << LogPath;
    EXPECT_EQ(ReadFile(spy()), "");
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MessageLog, EveryLogHeldIsTheLogsOwnError) {
    static int calls = 0;
    calls = 0;
    FatalErrorHook = [] { calls++; return int16_t(0); };
    std::vector<std::unique_ptr<OtherRun>> others;
    others.emplace_back(new OtherRun(spy()));
    for (int k = 2; k <= 9; k++) others.emplace_back(new OtherRun(folder + "/SPY-" + std::to_string(k) + ".LOG"));
    OpenLog(0);
    EXPECT_EQ(ErrorCode, errSpyCreate);
    EXPECT_EQ(calls, 1);
    ErrorCode = 0;
    OpenLog(1);
    EXPECT_EQ(ErrorCode, errSpyOpen);
    EXPECT_EQ(calls, 2);
    ErrorCode = 0;
}

// A FIFO, a folder or a device where SPY.LOG should be: refused at once, never opened in the blocking way,
// with the log's own create or open error, and left as it was.
TEST_F(MessageLog, WhatIsNotARegularFileIsRefused) {
    static int calls = 0;
    FatalErrorHook = [] { calls++; return int16_t(0); };
    struct Case {
        const char* kind;
        int16_t flag;
        int16_t code;
    };
    for (const Case& c : {Case{"fifo", 0, errSpyCreate}, Case{"fifo", 1, errSpyOpen}, Case{"folder", 0, errSpyCreate},
                          Case{"folder", 1, errSpyOpen}, Case{"device", 0, errSpyCreate},
                          Case{"device", 1, errSpyOpen}}) {
        SCOPED_TRACE(std::string(c.kind) + " flag " + std::to_string(c.flag));
        const std::string kind = c.kind;
        const int made = kind == "fifo"     ? mkfifo(spy().c_str(), 0600)
                         : kind == "folder" ? mkdir(spy().c_str(), 0700)
                                            : symlink("/dev/null", spy().c_str());
        ASSERT_EQ(made, 0);
        calls = 0;
        ErrorCode = 0;
        OpenLog(c.flag);
        EXPECT_EQ(ErrorCode, c.code);
        EXPECT_EQ(calls, 1);
        EXPECT_NE(Trace().find("Message log " + spy() + ": not a regular file"), std::string::npos);
        struct stat st;
        ASSERT_EQ(stat(spy().c_str(), &st), 0);
        EXPECT_EQ(kind == "fifo", S_ISFIFO(st.st_mode) != 0);
        EXPECT_EQ(kind == "folder", S_ISDIR(st.st_mode) != 0);
        EXPECT_EQ(kind == "device", S_ISCHR(st.st_mode) != 0);
        ErrorCode = 0;
        CloseLog();
        if (kind == "folder") rmdir(spy().c_str());
        else unlink(spy().c_str());
    }
}

// The log's file taken away while the run writes it: a FIFO in its place is refused at the next read or
// append, and another file in its place (another run's new log) is not written at this run's offsets.
TEST_F(MessageLog, ALogReplacedAfterItsOpenIsNotUsed) {
    OpenLog(0);
    AppendLine("one");
    AppendLine("two");
    ASSERT_EQ(unlink(spy().c_str()), 0);
    ASSERT_EQ(mkfifo(spy().c_str(), 0600), 0);
    EXPECT_EQ(Line(1), "");
    EXPECT_EQ(ErrorCode, errSpyOpen);
    ErrorCode = 0;
    AppendLine("three");
    EXPECT_EQ(ErrorCode, errSpyOpen);
    ErrorCode = 0;
    ASSERT_EQ(unlink(spy().c_str()), 0);
    WriteFile(spy(), "another log, longer than this one\n");
    AppendLine("four");
    EXPECT_EQ(ErrorCode, errSpyOpen);
    EXPECT_EQ(ReadFile(spy()), "another log, longer than this one\n");
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(LineCount, 2);
    ErrorCode = 0;
}

// A program whose folder refuses writes (one installed where its user may not write) keeps its log in the
// user's state folder for it, which is made as needed, and says so once in the trace.
class LogInTheStateFolder : public MessageLog {
protected:
    const std::string bin = folder + "/bin";
    std::string savedState;
    bool hadState = false;
    void SetUp() override {
        MessageLog::SetUp();
        ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
        std::snprintf(appPath, sizeof appPath, "%s", bin.c_str());
        std::snprintf(AppName, sizeof AppName, "logtest");
        const char* state = std::getenv("XDG_STATE_HOME");
        hadState = state != nullptr;
        if (state) savedState = state;
        setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    }
    void TearDown() override {
        AppName[0] = 0;
        if (hadState) setenv("XDG_STATE_HOME", savedState.c_str(), 1);
        else unsetenv("XDG_STATE_HOME");
        MessageLog::TearDown();
    }
    size_t Count(const std::string& part) {
        const std::string text = Trace();
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(LogInTheStateFolder, TheLogGoesThereAndWorksAsBesideTheProgram) {
    const std::string state = folder + "/state/kavro/logtest";
    ReadOnlyFolder readOnly(bin);
    ASSERT_TRUE(readOnly.Refuses());
    OpenLog(0);
    EXPECT_EQ(ErrorCode, 0);
    ASSERT_NE(LogPath, nullptr);
    EXPECT_EQ(std::string(LogPath), state + "/SPY.LOG");
    AppendLine("a");
    AppendLine("bc");
    EXPECT_EQ(ReadFile(state + "/SPY.LOG"), "a\nbc\n");
    EXPECT_EQ(Line(1), "bc");
    EXPECT_EQ(PlatformPathKind((bin + "/SPY.LOG").c_str()), PathKind::missing);
    // Opened again, it is read back from there; the trace said where it is once.
    OpenLog(1);
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(Line(0), "a");
    EXPECT_EQ(Count("Message log: the program's folder " + bin + " cannot be written: the log is in " + state + "\n"),
              1u);
    // Another run holds it: this one takes SPY-2.LOG beside it.
    CloseLog();
    {
        OtherRun first(state + "/SPY.LOG");
        OpenLog(0);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(std::string(LogPath), state + "/SPY-2.LOG");
        AppendLine("second run");
        EXPECT_EQ(ReadFile(state + "/SPY.LOG"), "a\nbc\n");
        EXPECT_EQ(ReadFile(state + "/SPY-2.LOG"), "second run\n");
        CloseLog();
    }
    // What is not a regular file is refused there too.
    static int calls = 0;
    calls = 0;
    FatalErrorHook = [] { calls++; return int16_t(0); };
    ASSERT_EQ(unlink((state + "/SPY.LOG").c_str()), 0);
    ASSERT_EQ(mkfifo((state + "/SPY.LOG").c_str(), 0600), 0);
    OpenLog(0);
    EXPECT_EQ(ErrorCode, errSpyCreate);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Count("Message log " + state + "/SPY.LOG: not a regular file"), 1u);
}

// A folder the program can write keeps its log, whatever the state folder would be.
TEST_F(LogInTheStateFolder, IsNotUsedWhileTheProgramsFolderCanBeWritten) {
    OpenLog(0);
    EXPECT_EQ(ErrorCode, 0);
    ASSERT_NE(LogPath, nullptr);
    EXPECT_EQ(std::string(LogPath), bin + "/SPY.LOG");
    EXPECT_EQ(PlatformPathKind((folder + "/state").c_str()), PathKind::missing);
    EXPECT_EQ(Count("cannot be written"), 0u);
}

// No program folder to write and no state folder to be had: the log's open is fatal, as it always was.
TEST_F(LogInTheStateFolder, ALogThatCanBeCreatedNowhereIsFatal) {
    ASSERT_TRUE(WriteFile(folder + "/state", "a file where the state folder should be\n"));
    // A state folder whose path leaves no room for the log's name.
    const std::string deep = folder + "/" + std::string(150, 'd') + "/" + std::string(150, 'e');
    const std::string logtest = deep + "/kavro/logtest";
    struct Case {
        std::string state;  // XDG_STATE_HOME
        std::string traced;
    };
    static int calls = 0;
    FatalErrorHook = [] { calls++; return int16_t(0); };
    ReadOnlyFolder readOnly(bin);
    for (const Case& c : {Case{folder + "/state", "Message log: the program's folder " + bin +
                                                      " cannot be written, and the state folder cannot be made (" +
                                                      folder + "/state: Not a directory)\n"},
                          Case{deep, "Message log: " + logtest + "/SPY.LOG is too long a path\n"}}) {
        setenv("XDG_STATE_HOME", c.state.c_str(), 1);
        for (int16_t flag : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(c.state + " flag " + std::to_string(flag));
            calls = 0;
            ErrorCode = 0;
            OpenLog(flag);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(ErrorCode, flag == 0 ? errSpyCreate : errSpyOpen);
        }
        EXPECT_EQ(Count(c.traced), 2u) << Trace();
    }
    EXPECT_EQ(PlatformPathKind((logtest + "/SPY.LOG").c_str()), PathKind::missing);
    ErrorCode = 0;
    FatalErrorHook = FatalError;
    EXPECT_EXIT(OpenLog(0), ::testing::ExitedWithCode(1), "");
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
