// The mechanism's files under a hostile system folder: a file of one name failing must not be charged to
// another, and what was stored stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core/atom.h"
#include "mechanism/mechanism.h"
#include "mechanism/setup.h"
#include "mechanism_support.h"

using namespace kavro;

namespace {

// kavro.cfg for HELV14 at 800x600 with 256 colours.
const std::string kStored("HELV14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x20\x03\x58\x02\x00\x01\0\0", 30);

// The set-up in memory goes back to the defaults, 640x480 with 16 colours, before each test, so
// finding the 800, 600 and 256 of kStored there proves that the file was read.
class RobustFiles : public mechtest::FolderFixture {
protected:
    std::string cfg() { return folder + "/kavro.cfg"; }
    void SetUp() override {
        FolderFixture::SetUp();
        SetupDefaults(::Setup);
    }
    // The search moves on by one character after a match, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(RobustFiles, RegisterLogThatCannotBeCreatedLeavesTheStoredSetup) {
    WriteFile(cfg(), kStored);
    // A folder that already holds the log's name makes opening it for writing fail for root as
    // well, which permission bits would not do.
    ASSERT_EQ(mkdir((folder + "/register.log").c_str(), 0755), 0);
    InitMechanism();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(RegisterCount, 2) << "the register works without its log";
    EXPECT_EQ(::Setup.screenWidth, 800);
    EXPECT_EQ(::Setup.screenHeight, 600);
    EXPECT_EQ(::Setup.colourCount, 256);
    EXPECT_EQ(ReadFile(cfg()), kStored);
    CloseMechanism();
    const std::string trace = Trace();
    // The trace is taken after CloseMechanism, so the one mention allowed covers both the start
    // and the closing.
    EXPECT_EQ(Count(trace, "register.log"), 1u) << trace;
    EXPECT_NE(trace.find("Cannot create " + folder + "/register.log"), std::string::npos) << trace;
}

TEST_F(RobustFiles, ErrorPendingFromAnotherFileIsNotTheSetupsOwn) {
    WriteFile(cfg(), kStored);
    for (int16_t code : {int16_t(errFileOpen), int16_t(errFileWrite), int16_t(errOutOfMemory)}) {
        // Without the defaults put back in each round, the 800 and 256 read in the round before
        // would pass for a fresh read.
        SetupDefaults(::Setup);
        ErrorCode = code;
        ReadSetup();
        EXPECT_EQ(ErrorCode, 0) << code;
        EXPECT_EQ(::Setup.screenWidth, 800) << code;
        EXPECT_EQ(::Setup.colourCount, 256) << code;
        EXPECT_EQ(ReadFile(cfg()), kStored) << code;
    }
}

TEST_F(RobustFiles, ControlBytesOfTheFontNameAreShownEscaped) {
    std::string allEscapes;
    for (int i = 0; i < 21; i++) allEscapes += "\\x1B";
    const struct {
        std::string stored;   // the name's bytes in kavro.cfg
        std::string traced;   // in the trace
        std::string console;  // on the console, where code page 437 is written as UTF-8
    } cases[] = {
        {"HELV14", "HELV14", "HELV14"},
        {"\x1b]0;PWNED\x07", "\\x1B]0;PWNED\\x07", "\\x1B]0;PWNED\\x07"},
        {"\x1b[2J\x7f\x01", "\\x1B[2J\\x7F\\x01", "\\x1B[2J\\x7F\\x01"},
        {"caf\x82", "caf\x82", "caf\xC3\xA9"},  // not a control byte: the code page's letter
        {std::string(21, '\x1b'), allEscapes, allEscapes},
    };
    for (const auto& c : cases) {
        std::string bytes = kStored;
        // The whole name field is zeroed first, or the four bytes of caf\x82 would be followed by
        // the 14 left over from HELV14. Both replacements swap equal lengths, so the screen size
        // still starts at byte 22.
        bytes.replace(0, 22, std::string(22, '\0'));
        bytes.replace(0, c.stored.size(), c.stored);
        WriteFile(cfg(), bytes);
        testing::internal::CaptureStdout();
        ReadSetup();
        const std::string out = testing::internal::GetCapturedStdout();
        // The newline pins the end of the name, so stray bytes printed after it would fail the
        // match.
        EXPECT_NE(out.find("System Font    = " + c.console + "\n"), std::string::npos) << out;
        EXPECT_NE(Trace().find("  SETUP...     System Font    = " + c.traced + "\n"), std::string::npos);
        EXPECT_EQ(std::string(::Setup.systemFont), c.stored) << "the name in memory is the stored one";
        EXPECT_EQ(ReadFile(cfg()), bytes);
    }
}

}  // namespace
