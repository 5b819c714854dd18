/*
 * Tests console output and the services that describe the running process. The console cases check
 * that code page 437 bytes come out as UTF-8, first one character at a time and then through
 * captured standard output. The clock case installs two fixed clocks in turn and passes null at
 * the end, so that neither stays in force for later tests. The last case checks the process's
 * paths, including one buffer that is too short.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/hooks.h"
#include "platform/os.h"

using namespace kavro;

namespace {

std::string Utf8(unsigned char c) {
    char out[4];
    const int n = kavro::Cp437ToUtf8(c, out);
    return std::string(out, static_cast<size_t>(n));
}

TEST(Console, Cp437ToUtf8) {
    const struct {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {'A', "A"},           {'\n', "\n"},         {0x7F, "\x7F"},       {0x80, "\xC3\x87"},   // Ç
        {0x97, "\xC3\xB9"},   {0x82, "\xC3\xA9"},   {0xF8, "\xC2\xB0"},   {0xC4, "\xE2\x94\x80"},  // ù é ° ─
        {0xDB, "\xE2\x96\x88"}, {0xE1, "\xC3\x9F"}, {0xFF, "\xC2\xA0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8(c.byte), c.utf8) << int(c.byte);
}

TEST(Console, WriteConvertsAndAttributesStayOffTheTerminalless) {
    testing::internal::CaptureStdout();
    // Five bytes go in and seven come out, because 0x97 and 0xF8 each become two bytes; the
    // attribute and clear calls below must add none.
    kavro::PlatformConsoleWrite("n\x97 5\xF8", 5);
    kavro::PlatformConsoleAttribute(0x1E);
    kavro::PlatformConsoleClearToEol();
    kavro::PlatformConsoleAttribute(0x07);
    kavro::PlatformConsoleFlush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "n\xC3\xB9 5\xC2\xB0");
}

int32_t StartClock() { return 0; }
// Set against StartClock's 0, 360000 must move the wall clock by 3600 seconds, so the hook counts
// hundredths of a second.
int32_t HourClock() { return 360000; }

TEST(Os, WallClockFollowsTheProgramClock) {
    const int64_t real = static_cast<int64_t>(std::time(nullptr));
    const int64_t wall = kavro::PlatformWallClockSeconds();
    EXPECT_LE(wall, real + 1);
    EXPECT_GE(wall, real - 600);
    kavro::SetClockHook(StartClock);
    const int64_t start = kavro::PlatformWallClockSeconds();
    kavro::SetClockHook(HourClock);
    const int64_t later = kavro::PlatformWallClockSeconds();
    kavro::SetClockHook(nullptr);
    EXPECT_EQ(later - start, 3600);
}

TEST(Os, PathsOfTheProcess) {
    char buf[4096];
    ASSERT_TRUE(kavro::PlatformCurrentDirectory(buf, sizeof buf));
    EXPECT_EQ(buf[0], '/');
    ASSERT_TRUE(kavro::PlatformExecutablePath(buf, sizeof buf));
    EXPECT_NE(std::string(buf).find("test_platform"), std::string::npos);
    char tiny[4];
    EXPECT_FALSE(kavro::PlatformExecutablePath(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
    EXPECT_GT(kavro::PlatformAvailableMemory(), 0);
}

}  // namespace
