/*
 * Checks the base module: path normalisation, slash conversion, random scaling, tab expansion, the
 * clock, and the library's start and stop. The pure text and number functions run through tables
 * of inputs and expected results. Tests that start the library share process-wide state
 * (environment variables, the trace mode, the error code and its handlers, KavroPath and AppPath),
 * so two fixtures set that state up and put it back. InitBasic prints a banner and fills the two
 * paths, and CloseBasic prints the closing text and clears them, which is why their standard
 * output is captured. Starts that must end the process run in a child whose output goes to a file
 * and is read back afterwards.
 */
#include "core/basic.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/trace.h"
#include "support/files.h"

using namespace kavro;

namespace {

// The buffer is prefilled with '#', so an empty result can only come from MakeFullPath writing a
// zero at the front. It is twice PathSize, which leaves room behind the size that is passed on.
std::string FullPath(const char* source, size_t size = PathSize) {
    char dest[PathSize * 2];
    std::memset(dest, '#', sizeof dest);
    MakeFullPath(dest, source, size);
    return dest;
}

// Gives an empty string when getcwd fails, for instance when the directory name does not fit in
// 4096 bytes.
std::string Cwd() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? buf : "";
}

// Relative names are resolved against the working directory, while a trailing slash survives only
// if the source had one. For "/opt//kavro/./sys/../" the double slash folds, the dot drops out,
// "sys/.." cancels itself and the final slash stays, giving "/opt/kavro/". Going up from the root
// stays at the root.
TEST(MakeFullPath, Forms) {
    const std::string cwd = Cwd();
    const struct {
        const char* source;
        std::string expected;
    } cases[] = {
        {"/opt/kavro", "/opt/kavro"},
        {"/opt/kavro/", "/opt/kavro/"},
        {"\\opt\\Kavro\\", "/opt/Kavro/"},  // backslashes turn, letter case stays
        {"/opt//kavro/./sys/../", "/opt/kavro/"},
        {"/opt/APPS/DEMO", "/opt/APPS/DEMO"},
        {"/..", "/"},
        {"/", "/"},
        {"sub/file.cfg", cwd + "/sub/file.cfg"},
        {".", cwd},
        {"", cwd},
    };
    for (const auto& c : cases) EXPECT_EQ(FullPath(c.source), c.expected) << c.source;
}

TEST(MakeFullPath, LeavesTheSourceAloneAndRefusesWhatDoesNotFit) {
    // A writable array rather than a literal, so that a conversion done in the source itself would
    // show up in the comparison below.
    char source[] = "/a/b\\c";
    char dest[PathSize];
    // Compares pointers, not texts: the function hands back its first argument.
    EXPECT_EQ(MakeFullPath(dest, source, sizeof dest), dest);
    EXPECT_STREQ(source, "/a/b\\c");
    EXPECT_STREQ(dest, "/a/b/c");
    // Exactly fits (9 characters and the zero), one byte short gives an empty result, not a cut name.
    EXPECT_EQ(FullPath("/abc/defg", 10), "/abc/defg");
    EXPECT_EQ(FullPath("/abc/defg", 9), "");
    // With its slash the name has 401 characters, and under the default size of PathSize it must
    // be refused as a whole, like the short one above.
    const std::string longName = "/" + std::string(400, 'n');
    EXPECT_EQ(FullPath(longName.c_str()), "");
}

// Both functions rewrite the caller's array without changing its length. The text starts with
// mixed separators, so each call must convert some and leave the others as they are.
TEST(Slashes, InPlace) {
    char text[] = "a/b\\c/";
    ToBackSlashes(text);
    EXPECT_STREQ(text, "a\\b\\c\\");
    ToForwardSlashes(text);
    EXPECT_STREQ(text, "a/b/c/");
}

// A generator takes no arguments, so the value it is to return travels through this variable.
int generatorValue = 0;
int FixedGenerator() { return generatorValue; }

// The expected values follow r * n / 32767, truncated toward zero, with both ends of the range
// reachable. For r = 32766 and n = 10 that is 9.9997, hence 9, and only 32767 gives 10. With n =
// -10 the same r gives -9. Generator values outside 0 to 32767 count as the nearest end: 40000
// gives 10 and -5 gives 0.
TEST(Random, ScalesOverTheWholeRange) {
    SetRandomGenerator(FixedGenerator);
    const struct {
        int r;
        int16_t n;
        int16_t expected;
    } cases[] = {
        {0, 10, 0},      {32767, 10, 10}, {32766, 10, 9},  {16384, 10, 5},     {32767, 0, 0},
        {12345, 0, 0},   {32767, 1, 1},   {32766, 1, 0},   {32767, 32767, 32767}, {32767, -10, -10},
        {32766, -10, -9}, {40000, 10, 10}, {-5, 10, 0},
    };
    for (const auto& c : cases) {
        // Has to be set before Random is called, which fetches the value through FixedGenerator.
        generatorValue = c.r;
        EXPECT_EQ(Random(c.n), c.expected) << "r=" << c.r << " n=" << c.n;
    }
    // Random must stay usable after nullptr is passed. Its values are then not known in advance,
    // so the loop checks only the bounds, 0 and 10 included.
    SetRandomGenerator(nullptr);
    for (int i = 0; i < 2000; ++i) {
        const int16_t v = Random(10);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 10);
        ASSERT_EQ(Random(0), 0);
    }
}

// A tab becomes exactly width blanks; it does not advance to a tab stop. With width 3, "a\tb" gets
// three blanks, where stops at every third column would need only two. Widths are limited to 0 to
// 10, so 25 acts as 10, and -4 acts as 0 and removes the tabs.
TEST(ExpandTabs, Table) {
    const struct {
        const char* text;
        int16_t width;
        const char* expected;
    } cases[] = {
        {"a\tb", 3, "a   b"},    {"a\tb", 0, "ab"},      {"no tabs", 4, "no tabs"}, {"\t\t", 2, "    "},
        {"\tx\t", 1, " x "},     {"a\tb", 10, "a          b"}, {"a\tb", 25, "a          b"},  // clamped to 10
        {"a\tb", -4, "ab"},      {"", 5, ""},
    };
    for (const auto& c : cases) {
        // The text grows in place and the two-argument call is given no size, so the array needs
        // the full work size. An array fitted to "a\tb" has 4 bytes, but the result at width 10
        // takes 13 with its zero.
        char buffer[ExpandTabsBufferSize];
        std::strcpy(buffer, c.text);
        ExpandTabs(buffer, c.width);
        EXPECT_STREQ(buffer, c.expected) << c.text << " width " << c.width;
    }
}

TEST(ExpandTabs, NeverWritesPastItsBounds) {
    // Three-argument form: the result is cut to the caller's buffer.
    char small[12];
    std::memset(small, 0, sizeof small);
    std::strcpy(small, "\t\t\t");
    // Three tabs at width 10 ask for 30 blanks; 12 bytes hold 11 of them and the zero.
    ExpandTabs(small, 10, sizeof small);
    EXPECT_STREQ(small, std::string(11, ' ').c_str());

    // Two-argument form: the result never exceeds the 500-byte work buffer.
    std::string big(ExpandTabsBufferSize + 64, '\0');
    // The string was created full of zeros, so the 200 tabs are already terminated. At width 10
    // they ask for 2000 blanks, of which 499 fit in the work buffer.
    std::memset(&big[0], '\t', 200);
    ExpandTabs(&big[0], 10);
    EXPECT_EQ(std::strlen(big.c_str()), size_t(ExpandTabsBufferSize - 1));
    // The 64 bytes behind the work size act as a guard zone: a byte there that is no longer zero
    // means the expansion wrote too far.
    for (size_t i = ExpandTabsBufferSize; i < big.size(); ++i) ASSERT_EQ(big[i], '\0') << i;
}

TEST(MemoryStatus, ReportsFreeAndZeroUsed) {
    // Starting from -1 makes both checks fail if the call leaves a variable untouched.
    int32_t freeBytes = -1, usedBytes = -1;
    MemoryStatus(&freeBytes, &usedBytes);
    EXPECT_GT(freeBytes, 0);
    EXPECT_EQ(usedBytes, 0);
}

// Zero and negative waits have to return as well. Only a lower bound is checked for the real wait,
// because a busy machine may make it last longer than 3 hundredths.
TEST(Clock, WaitLetsTimePass) {
    const int32_t start = ClockHundredths();
    EXPECT_GE(start, 0);
    WaitHundredths(0);
    WaitHundredths(-5);
    WaitHundredths(3);
    EXPECT_GE(ClockHundredths() - start, 3);
}

// These are the values before anything changes them, so a test in the same process that alters
// InsertMode must restore it. The texts are compared byte for byte.
TEST(Settings, InitialValues) {
    EXPECT_STREQ(LibraryVersion, "2.10");
    EXPECT_EQ(DecimalSeparator, ',');
    EXPECT_EQ(InsertMode, 1);
    EXPECT_STREQ(FarewellMessage, "Thanks you for using KAVRO, see you soon...");
}

// Gives each test its own folder and a trace file inside it, and starts from a fresh error state.
class BasicModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before TraceOpen, so that the trace lands in the scratch folder where the tests read
        // it back.
        setenv("KAVRO_TRACE", (dir + "/trace.txt").c_str(), 1);
        TraceOpen(1);
        ErrorInit();
    }
    void TearDown() override {
        // Tracing is switched off before the folder goes away with the fixture. ErrorInit then
        // drops the message handler that InitBasic registered.
        TraceMode = 0;
        unsetenv("KAVRO_TRACE");
        unsetenv("KAVROPATH");
        ErrorInit();
    }
    ScratchFolder folder{"basic"};
    // Has to stay below folder: members are initialised in the order of declaration, and this one
    // asks folder for its path.
    const std::string dir = folder.Path();
};

TEST_F(BasicModuleTest, InitBasicFindsBothPathsAndCloseBasicFreesThem) {
    // The trailing slash is deliberate: KavroPath is expected without it.
    setenv("KAVROPATH", (dir + "/sys/").c_str(), 1);
    testing::internal::CaptureStdout();
    // AppPath is the part of the program name before its last slash, here "/opt/apps".
    InitBasic("/opt/apps/DEMO");
    const std::string banner = testing::internal::GetCapturedStdout();
    // Stops the test on a null pointer, since building a std::string from one is undefined.
    ASSERT_NE(KavroPath, nullptr);
    EXPECT_EQ(std::string(KavroPath), dir + "/sys");
    EXPECT_EQ(std::string(AppPath), "/opt/apps");
    EXPECT_NE(banner.find("##### K.A.V.R.O  V2.10\n"), std::string::npos);
    EXPECT_NE(banner.find("Paths to system areas : KavroPath      = " + dir + "/sys\n" +
                          "                        AppPath        = /opt/apps\n"),
              std::string::npos);
    // Not a terminal: no colour escapes.
    EXPECT_EQ(banner.find('\x1b'), std::string::npos);
    // The module's handler answers 200.
    ErrorCode = errNoKavroPath;
    char message[ErrorMessageSize];
    GetErrorMessage(message);
    EXPECT_STREQ(message, "Environement variable KAVROPATH missing");
    // Cleared by hand, because reading the message does not count as handling the error and
    // CloseBasic should start with none pending.
    ErrorCode = 0;

    testing::internal::CaptureStdout();
    CloseBasic();
    const std::string closing = testing::internal::GetCapturedStdout();
    EXPECT_EQ(KavroPath, nullptr);
    EXPECT_EQ(AppPath, nullptr);
    EXPECT_NE(closing.find("  For all informations :               Version : V2.10 Apr 1996\n"), std::string::npos);
    // The leading dash is the end of the last rule; its line break and two empty lines come before
    // the farewell.
    const std::string ending = "-\n\n\nThanks you for using KAVRO, see you soon...\n";
    EXPECT_EQ(closing.substr(closing.size() - ending.size()), ending);

    // Comparing the whole file also fixes the order: the heading, the InitBasic block with its
    // indented paths, then the single line from CloseBasic.
    EXPECT_EQ(ReadFile(dir + "/trace.txt"),
              "KAVRO 2.10. Debugging file\n--------------------------\n\n"
              "BEGIN: InitBasic\n"
              "   KavroPath      = " + dir + "/sys\n"
              "   AppPath        = /opt/apps\n"
              "END: InitBasic\n"
              "BASIC...     Closed.\n");
}

// A bare program name holds no directory, so AppPath must come from the running executable, which
// is the test program itself.
TEST_F(BasicModuleTest, ProgramNameWithoutSlashUsesTheRunningProgram) {
    setenv("KAVROPATH", "/k", 1);
    testing::internal::CaptureStdout();
    InitBasic("quindle");
    testing::internal::GetCapturedStdout();
    char exe[4096];
    // readlink does not terminate what it writes. Reading one byte less than the array holds keeps
    // a place for the zero stored at exe[n].
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    std::string expected(exe);
    expected = expected.substr(0, expected.rfind('/'));
    EXPECT_EQ(std::string(AppPath), expected);
    EXPECT_STREQ(KavroPath, "/k");
    testing::internal::CaptureStdout();
    CloseBasic();
    testing::internal::GetCapturedStdout();
}

// No InitBasic has run in this test, so CloseBasic must cope with paths that were never set and
// still print its texts.
TEST_F(BasicModuleTest, CloseBasicWithoutInitStillPrintsBothTexts) {
    testing::internal::CaptureStdout();
    CloseBasic();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(KavroPath, nullptr);
    EXPECT_NE(out.find("Version : V2.10 Apr 1996"), std::string::npos);
    EXPECT_NE(out.find("Thanks you for using KAVRO, see you soon...\n"), std::string::npos);
}

TEST_F(BasicModuleTest, ClosingBannerLayout) {
    testing::internal::CaptureStdout();
    CloseBasic();
    const std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    // Relies on the output ending with a line break: end + 1 is then the start of the next line,
    // and the loop stops when start reaches the size.
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find('\n', start);
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 16u);
    const std::string shortRule = std::string(25, ' ') + std::string(29, '-');
    const std::string longRule(79, '-');
    EXPECT_EQ(lines[0], shortRule);
    // The three title lines start at least one column inside the short rule, which begins after 25
    // blanks.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(lines[i].substr(0, 26), std::string(26, ' ')) << i;
    EXPECT_NE(lines[1].find("K . A . V . R . O"), std::string::npos);
    EXPECT_EQ(lines[4], shortRule);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], longRule);
    EXPECT_EQ(lines[7].substr(39), "Version : V2.10 Apr 1996");
    EXPECT_EQ(lines[12], longRule);
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], FarewellMessage);
}

TEST_F(BasicModuleTest, MissingKavroPathIsFatal) {
    unsetenv("KAVROPATH");
    const std::string out = dir + "/out.txt";
    // The death test runs in a child and can match only its standard error, so the child sends
    // standard output to a file. Status 9 means that redirection failed and 0 that InitBasic
    // returned; only 1 passes.
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::exit(9);
            InitBasic("/x/y");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadFile(out), "#### FATAL ERROR\n#### Environement variable KAVROPATH missing\n\n");
}

// Paths that do not fit the library's buffers end the start with a message naming them; nothing is cut.
int16_t ReturningHook() { return 0; }

// Fixture for path lengths. It keeps tracing off and resets the error state on both sides of each
// test, which also undoes a replaced FatalErrorHook.
class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        TraceMode = 0;
        ErrorInit();
    }
    void TearDown() override {
        unsetenv("KAVROPATH");
        ErrorInit();
    }
    // The outcome of InitBasic in a child process: its exit status and what it printed.
    void StartWith(const std::string& kavroPath, const std::string& program, int expectedStatus,
                   std::string* printed) {
        const std::string out = dir + "/out.txt";
        setenv("KAVROPATH", kavroPath.c_str(), 1);
        // The child's status tells the outcomes apart: 0 for two non-empty paths, 8 if one is
        // missing or empty, 9 if the redirection failed, and 1 for a fatal error.
        EXPECT_EXIT(
            {
                if (!std::freopen(out.c_str(), "w", stdout)) std::exit(9);
                InitBasic(program.c_str());
                std::exit(KavroPath && AppPath && KavroPath[0] && AppPath[0] ? 0 : 8);
            },
            ::testing::ExitedWithCode(expectedStatus), "");
        *printed = ReadFile(out);
    }
    ScratchFolder scratch{"robust-paths"};
    std::string dir = scratch.Path();
};

TEST_F(Paths, BuildPathRefusesWhatDoesNotFit) {
    char dest[32];
    // The directory has 22 characters, BuildPath adds a slash and the name has 8, which makes 31
    // and fills the 32 bytes with the zero.
    EXPECT_TRUE(BuildPath(dest, sizeof dest, "/0123456789/0123456789", "abcdefgh"));  // 31 characters
    EXPECT_STREQ(dest, "/0123456789/0123456789/abcdefgh");
    EXPECT_EQ(ErrorCode, 0);

    setenv("KAVROPATH", "/k", 1);
    testing::internal::CaptureStdout();
    InitBasic("/x/y");  // registers the module's messages
    testing::internal::GetCapturedStdout();
    // With the standard hook the refusal below would end the test process. This one returns, so
    // BuildPath can come back with its result.
    FatalErrorHook = ReturningHook;
    std::memset(dest, '#', sizeof dest);
    // One character more gives 32, which leaves no room for the zero. The limit named in the
    // message is the size less one, 31.
    EXPECT_FALSE(BuildPath(dest, sizeof dest, "/0123456789/0123456789", "abcdefghi"));
    EXPECT_STREQ(dest, "") << "never a cut name";
    EXPECT_EQ(ErrorCode, errPathTooLong);
    char message[ErrorMessageSize];
    GetErrorMessage(message);
    EXPECT_STREQ(message, "Path of abcdefghi too long (at most 31 characters)");
    ErrorCode = 0;
    testing::internal::CaptureStdout();
    CloseBasic();
    testing::internal::GetCapturedStdout();
}

TEST_F(Paths, DirectoriesThatDoNotFitAreFatal) {
    // KavroPath leaves room for datas/turbo256.col: at most 280 characters; AppPath for SPY.LOG: 291.
    const std::string base = dir + "/";
    // Pads base with 'k' to exactly n characters. The scratch folder's path must not be longer
    // than n, or the unsigned subtraction wraps.
    auto Long = [&](size_t n) { return base + std::string(n - base.size(), 'k'); };
    // Both limits come to the same total: 280 + 1 + 18 for "datas/turbo256.col" and 291 + 1 + 7
    // for "SPY.LOG" are 299 characters. A trailing slash does not count, so 280 characters plus a
    // slash still pass. For the program only the directory part is measured.
    const struct {
        std::string kavroPath, program;
        int status;
        const char* message;
    } cases[] = {
        {Long(280), "/x/y", 0, nullptr},
        {Long(280) + "/", "/x/y", 0, nullptr},
        {Long(281), "/x/y", 1, "#### Path of KAVROPATH too long (281 characters, at most 280)\n"},
        {Long(320), "/x/y", 1, "#### Path of KAVROPATH too long (320 characters, at most 280)\n"},
        {"/k", Long(291) + "/prog", 0, nullptr},
        {"/k", Long(292) + "/prog", 1, "#### Path of the program too long (292 characters, at most 291)\n"},
    };
    for (const auto& c : cases) {
        std::string printed;
        StartWith(c.kavroPath, c.program, c.status, &printed);
        if (c.message) {
            // A fatal start prints nothing but the error, so the whole output is compared, whereas
            // a good start is searched for one banner line.
            EXPECT_EQ(printed, std::string("#### FATAL ERROR\n") + c.message + "\n") << c.kavroPath.size();
        } else {
            std::string kavro = c.kavroPath;
            // The banner shows the path after its trailing slash is gone, so the expectation drops
            // it too.
            if (kavro.back() == '/') kavro.pop_back();
            EXPECT_NE(printed.find("KavroPath      = " + kavro + "\n"), std::string::npos) << printed.substr(0, 400);
        }
    }
}

}  // namespace
