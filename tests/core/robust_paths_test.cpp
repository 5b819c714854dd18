// Paths that do not fit the library's buffers end the start with a message naming them; nothing is cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "support/files.h"

using namespace kavro;

namespace {

// Installed as FatalErrorHook so that a failing BuildPath comes back to the test with false and
// ErrorCode set. The child processes below install no hook, and there the same kind of failure
// ends with status 1.
int16_t ReturningHook() { return 0; }

// ErrorCode and the environment belong to the whole process, so both are reset around each test.
class RobustPaths : public ::testing::Test {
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
        // The child's stdout goes to a file because EXPECT_EXIT can match only stderr. Mode "w"
        // truncates it, so each case reads its own output.
        const std::string out = dir + "/out.txt";
        setenv("KAVROPATH", kavroPath.c_str(), 1);
        // Status 9 means stdout could not be redirected, 8 that InitBasic returned with a path
        // null or empty, 0 that both are set. Status 1 comes from InitBasic ending the process
        // itself.
        EXPECT_EXIT(
            {
                if (!std::freopen(out.c_str(), "w", stdout)) std::exit(9);
                InitBasic(program.c_str());
                std::exit(KavroPath && AppPath && KavroPath[0] && AppPath[0] ? 0 : 8);
            },
            ::testing::ExitedWithCode(expectedStatus), "");
        *printed = ReadFile(out);
    }
    // Must stay declared before dir, which is initialised from it.
    ScratchFolder scratch{"robust-paths"};
    std::string dir = scratch.Path();
};

TEST_F(RobustPaths, BuildPathRefusesWhatDoesNotFit) {
    char dest[32];
    // 22 + 1 + 8 = 31 characters and the terminator fill the 32 bytes exactly; the nine-letter
    // name below needs one more.
    EXPECT_TRUE(BuildPath(dest, sizeof dest, "/0123456789/0123456789", "abcdefgh"));  // 31 characters
    EXPECT_STREQ(dest, "/0123456789/0123456789/abcdefgh");
    EXPECT_EQ(ErrorCode, 0);

    setenv("KAVROPATH", "/k", 1);
    testing::internal::CaptureStdout();
    InitBasic("/x/y");  // registers the module's messages
    testing::internal::GetCapturedStdout();
    FatalErrorHook = ReturningHook;
    // With the buffer filled, the empty string found afterwards must have been written by the
    // failing call.
    std::memset(dest, '#', sizeof dest);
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

TEST_F(RobustPaths, DirectoriesThatDoNotFitAreFatal) {
    // KavroPath leaves room for datas/turbo256.col: at most 280 characters; AppPath for SPY.LOG: 291.
    const std::string base = dir + "/";
    // n must not be less than base.size(), or the unsigned subtraction wraps. With a base of 30
    // characters, Long(280) appends 250 letters.
    auto Long = [&](size_t n) { return base + std::string(n - base.size(), 'k'); };
    // A trailing slash is not counted, so 280 characters plus "/" still pass. For the program only
    // the directory counts: Long(292) + "/prog" is reported as 292, not 297.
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
            EXPECT_EQ(printed, std::string("#### FATAL ERROR\n") + c.message + "\n") << c.kavroPath.size();
        } else {
            std::string kavro = c.kavroPath;
            // InitBasic prints the directory without its trailing slash.
            if (kavro.back() == '/') kavro.pop_back();
            EXPECT_NE(printed.find("KavroPath      = " + kavro + "\n"), std::string::npos) << printed.substr(0, 400);
        }
    }
}

}  // namespace
