// The set-up file kavro.cfg: creation with defaults, stored modes honoured or refused, bad files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/atom.h"
#include "mechanism/mechanism.h"
#include "mechanism/setup.h"
#include "mechanism_support.h"

using namespace kavro;

namespace {

// Builds the 30 bytes of a kavro.cfg by hand: 22 for the font name, padded with zeros, then width
// and height in two bytes each and the colour count in four, low byte first. A width of 800 is
// 0x0320 and so becomes 0x20 at byte 22 and 0x03 at byte 23, whatever the byte order of the
// machine.
std::string Record(const std::string &font, int16_t w, int16_t h, int32_t colours) {
    std::string b(30, '\0');
    // A name of 22 characters or more fills the field to its last byte and leaves no terminating
    // zero, which FontNamesAreAlwaysTerminated relies on.
    std::memcpy(&b[0], font.data(), font.size() < 22 ? font.size() : 22);
    // The shifts below work on unsigned values, so a negative size keeps its bit pattern: -640
    // becomes 0xFD80 and is stored as 0x80, 0xFD.
    uint16_t uw = uint16_t(w), uh = uint16_t(h);
    uint32_t uc = uint32_t(colours);
    b[22] = char(uw & 0xFF);
    b[23] = char(uw >> 8);
    b[24] = char(uh & 0xFF);
    b[25] = char(uh >> 8);
    for (int i = 0; i < 4; i++) b[size_t(26 + i)] = char((uc >> (8 * i)) & 0xFF);
    return b;
}

// Fixture for the reads of kavro.cfg. Its tests start with the defaults in memory except for the
// width, whose 1 lies below the smallest accepted width of 320 and so can come neither from a good
// file nor from the defaults.
class SetupFile : public mechtest::FolderFixture {
protected:
    std::string cfg() { return folder + "/kavro.cfg"; }
    void SetUp() override {
        FolderFixture::SetUp();
        SetupDefaults(::Setup);
        ::Setup.screenWidth = 1;  // so that a read that changes nothing shows
    }
    // Counts overlapping matches as well, since the search resumes one character after the start
    // of the last one.
    size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(SetupFile, MissingFileIsCreatedWithTheDefaults) {
    ReadSetup();
    EXPECT_EQ(ErrorCode, 0);
    // Written out byte by byte and not built with Record, so the layout is checked without leaning
    // on that helper: 0x80 0x02 is 640, 0xE0 0x01 is 480 and 0x10 is 16. The length is given
    // because the literal would otherwise end at its first zero.
    const std::string expected("HELV14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\x02\xE0\x01\x10\0\0\0", 30);
    EXPECT_EQ(ReadFile(cfg()), expected);
    EXPECT_STREQ(::Setup.systemFont, "HELV14");
    EXPECT_EQ(::Setup.screenWidth, 640);
    EXPECT_EQ(::Setup.screenHeight, 480);
    EXPECT_EQ(::Setup.colourCount, 16);
    EXPECT_NE(Trace().find("  SETUP...     System Font    = HELV14\n"
                           "               Screen Size    = (640,480) 16 colors\n"),
              std::string::npos)
        << Trace();
}

TEST_F(SetupFile, ShortOrEmptyFileIsRewritten) {
    // The third file lacks just the top byte of its colour count, yet nothing of it is used:
    // COUR14 and 800x600 give way to the defaults, in memory and in the file.
    for (const std::string &bytes : {std::string("HELV1"), std::string(), Record("COUR14", 800, 600, 256).substr(0, 29)}) {
        WriteFile(cfg(), bytes);
        ReadSetup();
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(ReadFile(cfg()), Record("HELV14", 640, 480, 16));
        EXPECT_STREQ(::Setup.systemFont, "HELV14");
        EXPECT_EQ(::Setup.colourCount, 16);
    }
}

TEST_F(SetupFile, StoredModesAreHonouredWhenSane) {
    struct Case {
        int16_t w, h;
        int32_t colours;
        bool sane;
    };
    // The limits are met from both sides: 320x200 and 4096x4096 pass, while 319, 199 and 4097 are
    // refused. The stored bytes of -640 are out of range whether read as signed or as 64896.
    const Case cases[] = {
        {800, 600, 256, true},        {320, 200, 16, true},       {4096, 4096, 16777216, true},
        {1024, 768, 65536, true},     {640, 480, 32768, true},    {319, 200, 16, false},
        {320, 199, 16, false},        {4097, 480, 16, false},     {640, 4097, 16, false},
        {640, 480, 17, false},        {640, 480, 0, false},       {-640, 480, 16, false},
        {640, 480, 0x10010, false},  // low word 16, but not a colour count the graphics start knows
    };
    for (const Case &k : cases) {
        const std::string stored = Record("COUR14", k.w, k.h, k.colours);
        WriteFile(cfg(), stored);
        // Each case needs a trace of its own, or the "not supported" of one refused mode would
        // pass for that of the next.
        TraceOpen(1);
        ReadSetup();
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_STREQ(::Setup.systemFont, "COUR14");
        // A mode is refused as a whole: 4097x480 with 16 colours falls back to 640 in width, not
        // to the nearest limit. The font name is judged apart from the mode, so COUR14 stays in
        // either case.
        EXPECT_EQ(::Setup.screenWidth, k.sane ? k.w : 640) << k.w << "x" << k.h << " " << k.colours;
        EXPECT_EQ(::Setup.screenHeight, k.sane ? k.h : 480);
        EXPECT_EQ(::Setup.colourCount, k.sane ? k.colours : 16);
        EXPECT_EQ(Trace().find("not supported") != std::string::npos, !k.sane) << Trace();
        EXPECT_EQ(ReadFile(cfg()), stored);  // a readable file is left as it is
    }
}

TEST_F(SetupFile, FontNamesAreAlwaysTerminated) {
    // All 22 bytes are letters here, so the read has to give up the last one for the terminator
    // and 21 remain. The 21 letters of the second file are the longest name that comes through
    // whole.
    WriteFile(cfg(), Record(std::string(22, 'A'), 640, 480, 16));
    ReadSetup();
    EXPECT_EQ(std::string(::Setup.systemFont), std::string(21, 'A'));
    WriteFile(cfg(), Record(std::string(21, 'B'), 640, 480, 16));
    ReadSetup();
    EXPECT_EQ(std::string(::Setup.systemFont), std::string(21, 'B'));
}

TEST_F(SetupFile, GarbageGoesOnWithTheDefaults) {
    std::string garbage;
    // No byte of this pattern is zero, as i * 37 would first end in 0xF0 at i = 48, so the
    // terminator looked for at the end must come from the read itself. Bytes 24 and 25 are 0x88
    // and 0x6D, a height of 28040, which alone is enough to refuse the mode.
    for (int i = 0; i < 30; i++) garbage.push_back(char(0xF0 ^ (i * 37)));
    WriteFile(cfg(), garbage);
    ReadSetup();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(::Setup.screenWidth, 640);
    EXPECT_EQ(::Setup.screenHeight, 480);
    EXPECT_EQ(::Setup.colourCount, 16);
    EXPECT_NE(std::memchr(::Setup.systemFont, 0, sizeof ::Setup.systemFont), nullptr);
}

TEST_F(SetupFile, FailedRewriteIsReportedAndCleared) {
    // The path now names a folder that does not exist, so kavro.cfg can be neither read nor
    // created there.
    std::snprintf(kavroPath, sizeof kavroPath, "%s/no/such/folder", folder.c_str());
    ReadSetup();
    EXPECT_EQ(ErrorCode, 0);  // a pending code would stop the palette and stream reads that follow
    // The width has gone from 1 to 640, so the defaults reach memory even when they cannot reach
    // the file.
    EXPECT_EQ(::Setup.screenWidth, 640);
    EXPECT_NE(Trace().find("Cannot rewrite"), std::string::npos) << Trace();
    EXPECT_NE(Trace().find("System Font    = HELV14"), std::string::npos);
}

TEST_F(SetupFile, WriteThenReadRoundTrip) {
    std::strcpy(::Setup.systemFont, "HELV15");
    ::Setup.screenWidth = 1280;
    ::Setup.screenHeight = 1024;
    ::Setup.colourCount = 16777216;
    WriteSetup();
    // The bytes are compared before they are read back, since a write and a read that shared the
    // same mistake would still agree with each other.
    EXPECT_EQ(ReadFile(cfg()), Record("HELV15", 1280, 1024, 16777216));
    // Wipes the values just written from memory, so that the 1280 below has to come from the file.
    SetupDefaults(::Setup);
    ReadSetup();
    EXPECT_EQ(::Setup.screenWidth, 1280);
    EXPECT_EQ(::Setup.colourCount, 16777216);
}

TEST(ScreenModeNames, EachModeOfTheFileIsNamedAndNothingElse) {
    struct Case {
        const char *text;
        int16_t w, h;
        int32_t colours;  // 0: refused
        const char *name;  // as it is named back
    };
    // The accepted texts show what is let through: either case of x and K, leading zeros, and a
    // count in full or with its unit, where 64K is 65536 and 16M is 16777216. A refused text fails
    // on one point, such as a missing part, a sign, a space, a trailing letter, a size out of
    // range or an unknown count: 1K would be 1024.
    const Case cases[] = {
        {"640x480x16", 640, 480, 16, "640x480x16"},
        {"800x600x256", 800, 600, 256, "800x600x256"},
        {"1024x768x16M", 1024, 768, 16777216, "1024x768x16M"},
        {"1280x1024x64K", 1280, 1024, 65536, "1280x1024x64K"},
        {"320x200x32k", 320, 200, 32768, "320x200x32K"},
        {"4096X4096X16777216", 4096, 4096, 16777216, "4096x4096x16M"},
        {"0800x0600x0256", 800, 600, 256, "800x600x256"},
        {"", 0, 0, 0, nullptr},
        {"640x480", 0, 0, 0, nullptr},
        {"640x480x", 0, 0, 0, nullptr},
        {"x480x16", 0, 0, 0, nullptr},
        {"640x480x17", 0, 0, 0, nullptr},
        {"640x480x1K", 0, 0, 0, nullptr},
        {"319x200x16", 0, 0, 0, nullptr},
        {"640x199x16", 0, 0, 0, nullptr},
        {"4097x480x16", 0, 0, 0, nullptr},
        {"65536x480x16", 0, 0, 0, nullptr},  // would wrap to 0 in the 16-bit field
        {"66176x480x16", 0, 0, 0, nullptr},  // would wrap to 640
        {"640x480x16M1", 0, 0, 0, nullptr},
        {"640x480x16MB", 0, 0, 0, nullptr},
        {" 640x480x16", 0, 0, 0, nullptr},
        {"640x480x16 ", 0, 0, 0, nullptr},
        {"-640x480x16", 0, 0, 0, nullptr},
        {"640x480x+16", 0, 0, 0, nullptr},
        {"1234567890x480x16", 0, 0, 0, nullptr},
        {"640*480*16", 0, 0, 0, nullptr},
        {"VGA", 0, 0, 0, nullptr},
    };
    for (const Case &c : cases) {
        TSetup mode;
        SetupDefaults(mode);
        // A font other than the default is set so that a parse which reset the whole set-up, and
        // not just the mode, would show.
        std::strcpy(mode.systemFont, "COUR14");
        mode.screenWidth = 1;  // so that a refusal that changes the mode shows
        EXPECT_EQ(ParseScreenMode(c.text, mode), c.colours ? 1 : 0) << c.text;
        EXPECT_STREQ(mode.systemFont, "COUR14") << c.text;
        // A refusal must leave the mode as it was, so the width is still the 1 set above and the
        // count the default 16.
        if (!c.colours) {
            EXPECT_EQ(mode.screenWidth, 1) << c.text;
            EXPECT_EQ(mode.colourCount, 16) << c.text;
            continue;
        }
        EXPECT_EQ(mode.screenWidth, c.w) << c.text;
        EXPECT_EQ(mode.screenHeight, c.h) << c.text;
        EXPECT_EQ(mode.colourCount, c.colours) << c.text;
        char name[32];
        ScreenModeName(mode, name, sizeof name);
        // The name comes back in one fixed form, with a small x, no leading zeros and the short
        // unit where there is one: 4096X4096X16777216 returns as 4096x4096x16M, while 256 stays in
        // plain digits.
        EXPECT_STREQ(name, c.name);
    }
    EXPECT_EQ(ParseScreenMode(nullptr, ::Setup), 0);
}

TEST(SetupFontNames, WhatTheFieldHolds) {
    // A name fits with 1 to 21 bytes, which leaves the last of the field's 22 for the terminator,
    // and with no space or control byte in it. This is stricter than ReadSetup, which keeps
    // control bytes found in the file and escapes them only for display.
    const struct {
        std::string name;
        bool fits;
    } cases[] = {
        {"HELV15", true},  {"COUR14BI", true},       {std::string(21, 'A'), true}, {std::string(22, 'A'), false},
        {"", false},       {"HELV 15", false},       {"HELV15\t", false},          {"HELV\x1B]0;x", false},
        {"\x7F", false},   {"HELV\xC3\xA9", true},  // bytes above 127 are stored as they are
    };
    for (const auto &c : cases) EXPECT_EQ(SetupFontFits(c.name.c_str()), c.fits ? 1 : 0) << c.name;
    EXPECT_EQ(SetupFontFits(nullptr), 0);
}

// The environment belongs to the whole process, so the variable is removed after each test; left
// set, it would choose the mode for later tests that call ReadSetup.
class SetupModeVariable : public SetupFile {
protected:
    void TearDown() override {
        unsetenv("KAVRO_MODE");
        SetupFile::TearDown();
    }
};

TEST_F(SetupModeVariable, ChoosesTheModeOfTheRunAndLeavesTheFile) {
    const std::string stored = Record("COUR14", 1024, 768, 65536);
    const struct {
        const char *value;
        int16_t w, h;
        int32_t colours;
        const char *traced;
    } cases[] = {
        {"640x480x16", 640, 480, 16, "  SETUP...     KAVRO_MODE     = 640x480x16, over kavro.cfg\n"},
        {"800x600x256", 800, 600, 256, "  SETUP...     KAVRO_MODE     = 800x600x256, over kavro.cfg\n"},
        {"1024x768x16M", 1024, 768, 16777216, "  SETUP...     KAVRO_MODE     = 1024x768x16M, over kavro.cfg\n"},
        {"", 1024, 768, 65536, nullptr},  // empty: as if unset
    };
    for (const auto &c : cases) {
        WriteFile(cfg(), stored);
        setenv("KAVRO_MODE", c.value, 1);
        // The last case expects no KAVRO_MODE in the trace although the rounds before it put one
        // there, so the trace has to start anew each time.
        TraceOpen(1);
        ReadSetup();
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_STREQ(::Setup.systemFont, "COUR14");
        EXPECT_EQ(::Setup.screenWidth, c.w) << c.value;
        EXPECT_EQ(::Setup.screenHeight, c.h) << c.value;
        EXPECT_EQ(::Setup.colourCount, c.colours) << c.value;
        const std::string report = "  SETUP...     System Font    = COUR14\n               Screen Size    = (" +
                                   std::to_string(c.w) + "," + std::to_string(c.h) + ") " +
                                   std::to_string(c.colours) + " colors\n";
        // The two texts are searched for as one string, so the line on the variable must stand
        // directly before the report, and the report must give the mode of the run, not the stored
        // one.
        EXPECT_NE(Trace().find(c.traced ? c.traced + report : report), std::string::npos) << Trace();
        EXPECT_EQ(Trace().find("KAVRO_MODE") != std::string::npos, c.traced != nullptr) << Trace();
        EXPECT_EQ(ReadFile(cfg()), stored);
    }
    // Over a missing file: the file gets the defaults, the run the chosen mode.
    std::remove(cfg().c_str());
    setenv("KAVRO_MODE", "800x600x256", 1);
    ReadSetup();
    // The override stays out of the new file, so a later run without the variable starts with
    // 640x480 and 16 colours.
    EXPECT_EQ(ReadFile(cfg()), Record("HELV14", 640, 480, 16));
    EXPECT_EQ(::Setup.screenWidth, 800);
}

TEST_F(SetupModeVariable, ANameThatIsNoModeStopsTheStartWithTheChoices) {
    // In this style the child process starts the test program afresh instead of going on from a
    // fork, so it does not inherit the state of other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        // The shown text goes into a regular expression, so a backslash is doubled there and
        // doubled again for C++: four in the source match the one printed before x1B.
        const char *value, *shown;
    } cases[] = {{"vga", "vga"}, {"800x600x17", "800x600x17"}, {"640x480\x1B]0;x\x07", "640x480\\\\x1B]0;x\\\\x07"}};
    for (const auto &c : cases) {
        WriteFile(cfg(), Record("COUR14", 800, 600, 256));
        setenv("KAVRO_MODE", c.value, 1);
        // ReadSetup ends the process, so it runs in a child and the loop can go on. The pattern is
        // anchored at both ends, which leaves no room for other output on the error stream.
        EXPECT_EXIT(ReadSetup(), ::testing::ExitedWithCode(1),
                    std::string("^kavro: KAVRO_MODE \"") + c.shown +
                        "\" is not a screen mode; choose WIDTHxHEIGHTxCOLOURS, width 320 to 4096, height 200 to "
                        "4096, colours 16, 256, 32K, 64K or 16M \\(as 640x480x16, 800x600x256 or 1024x768x16M\\)\n$")
            << c.value;
        EXPECT_EQ(ReadFile(cfg()), Record("COUR14", 800, 600, 256));
    }
}

// The set-up under a hostile system folder: a file of one name failing must not be charged to another, and
// what was stored stays as it was.
// kavro.cfg for HELV14 at 800x600 with 256 colours.
const std::string kStored("HELV14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x20\x03\x58\x02\x00\x01\0\0", 30);

TEST_F(SetupFile, RegisterLogThatCannotBeCreatedLeavesTheStoredSetup) {
    WriteFile(cfg(), kStored);
    // Opening a folder for writing fails for every user, so the test also holds when run as root.
    ASSERT_EQ(mkdir((folder + "/register.log").c_str(), 0755), 0);
    InitMechanism();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(RegisterCount, 2) << "the register works without its log";
    EXPECT_EQ(::Setup.screenWidth, 800);
    EXPECT_EQ(::Setup.screenHeight, 600);
    EXPECT_EQ(::Setup.colourCount, 256);
    EXPECT_EQ(ReadFile(cfg()), kStored);
    // Closing comes before the trace is read, so a second complaint about the log at that point
    // would raise the count above 1.
    CloseMechanism();
    const std::string trace = Trace();
    EXPECT_EQ(Count(trace, "register.log"), 1u) << trace;
    EXPECT_NE(trace.find("Cannot create " + folder + "/register.log"), std::string::npos) << trace;
}

TEST_F(SetupFile, ErrorPendingFromAnotherFileIsNotTheSetupsOwn) {
    WriteFile(cfg(), kStored);
    for (int16_t code : {int16_t(errFileOpen), int16_t(errFileWrite), int16_t(errOutOfMemory)}) {
        SetupDefaults(::Setup);
        // The code is set last, right before the read, so it is still pending when ReadSetup
        // starts. It must neither make the stored file count as bad nor be left standing
        // afterwards.
        ErrorCode = code;
        ReadSetup();
        EXPECT_EQ(ErrorCode, 0) << code;
        EXPECT_EQ(::Setup.screenWidth, 800) << code;
        EXPECT_EQ(::Setup.colourCount, 256) << code;
        EXPECT_EQ(ReadFile(cfg()), kStored) << code;
    }
}

TEST_F(SetupFile, ControlBytesOfTheFontNameAreShownEscaped) {
    std::string allEscapes;
    // 21 is the longest name the field holds, and each byte grows to four characters, so the text
    // shown is 84 long and must not be cut.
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
        // Zeroing the field first keeps the tail of HELV14 from showing behind a shorter name, and
        // the equal lengths leave the mode's bytes in place.
        bytes.replace(0, 22, std::string(22, '\0'));
        bytes.replace(0, c.stored.size(), c.stored);
        WriteFile(cfg(), bytes);
        testing::internal::CaptureStdout();
        ReadSetup();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("System Font    = " + c.console + "\n"), std::string::npos) << out;
        EXPECT_NE(Trace().find("  SETUP...     System Font    = " + c.traced + "\n"), std::string::npos);
        // The escapes belong to the display alone: neither the name in memory nor the file takes
        // them over.
        EXPECT_EQ(std::string(::Setup.systemFont), c.stored) << "the name in memory is the stored one";
        EXPECT_EQ(ReadFile(cfg()), bytes);
    }
}

}  // namespace
