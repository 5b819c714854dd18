// The display devices as one family: the table of names and factories, the choice by KAVRO_VIDEO, and the clock
// and the handed-out notice each device carries.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/kit_internal.h"
#include "kit_fixture.h"
#include "platform/hooks.h"

using namespace kavro;

#if KAVRO_WITH_SDL
TEST(KitDevices, TheTableAnswersBothNamesTheDefaultFirst) {
    const std::vector<KitDeviceKind>& table = KitDeviceTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_STREQ(table[0].name, "sdl") << "the default comes first";
    EXPECT_STREQ(table[1].name, "headless");
#else
TEST(KitDevices, TheTableOfABuildWithoutSdlAnswersHeadlessAlone) {
    const std::vector<KitDeviceKind>& table = KitDeviceTable();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_STREQ(table[0].name, "headless") << "the only device, so the default";
    EXPECT_EQ(KitMakeDevice("sdl"), nullptr) << "a device left out of the build is not in the table";
#endif
    for (const KitDeviceKind& kind : table) {
        std::unique_ptr<KitDevice> dev = KitMakeDevice(kind.name);
        ASSERT_NE(dev, nullptr) << kind.name;
        EXPECT_STREQ(dev->Name(), kind.name) << "a device answers to the name it is made by";
        EXPECT_STREQ(kind.make()->Name(), kind.name);
    }
    EXPECT_EQ(KitMakeDevice("x11"), nullptr);
    EXPECT_EQ(KitMakeDevice(""), nullptr);
    EXPECT_EQ(KitMakeDevice("Headless"), nullptr) << "names are exact";
}

#if KAVRO_WITH_SDL
TEST(KitDevices, TheSdlDeviceKeepsTheMonotonicClock) {
    std::unique_ptr<KitDevice> sdl = KitMakeDevice("sdl");  // not opened: no window, no SDL
    ASSERT_NE(sdl, nullptr);
    const int32_t before = kavro::PlatformMonotonicHundredths();
    const int32_t clock = sdl->Clock();
    const int32_t after = kavro::PlatformMonotonicHundredths();
    EXPECT_LE(before, clock);
    EXPECT_LE(clock, after);
}
#endif

class KitDeviceRun : public KitScreen {
protected:
    static KitDevice& Device() { return *Kit().device; }
    static int Next(int mask = MOUSE_ALL | MOUSE_POLL) {
        MouseEvent ev;
        return MouseGetEvent(mask, &ev) ? (ev.flags == MOUSE_KEY ? ev.key : -ev.flags) : 0;
    }
};

TEST_F(KitDeviceRun, TheHeadlessClockAdvancesOnlyByWaitsAndIsThePlatformClock) {
    KitDevice& dev = Device();
    EXPECT_STREQ(dev.Name(), "headless");
    const int32_t t0 = dev.Clock();
    EXPECT_EQ(t0, HeadlessClock());
    EXPECT_EQ(kavro::PlatformClockHundredths(), t0) << "the clock hook goes through the device";
    for (int i = 0; i < 50; ++i) {
        dev.Poll(10);
        Next();
    }
    GrPresent();
    EXPECT_EQ(dev.Clock(), t0) << "polling and presenting take no virtual time";
    dev.Wait(7);
    EXPECT_EQ(dev.Clock(), t0 + 7);
    kavro::PlatformWaitHundredths(3);  // the library's own wait
    EXPECT_EQ(dev.Clock(), t0 + 10);
    ASSERT_TRUE(HeadlessLoadScript("wait 2\n", nullptr));
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(dev.Clock(), t0 + 12) << "a script's wait: one hundredth per empty poll";
    HeadlessClearScript();
    EXPECT_EQ(GrClock(), dev.Clock());
    EXPECT_EQ(kavro::PlatformClockHundredths(), dev.Clock());
}

TEST_F(KitDeviceRun, TheHandedOutNoticeGivesTheProgramOneIdlePoll) {
    KitDevice& dev = Device();
    KitState& k = Kit();
    ASSERT_TRUE(HeadlessLoadScript("key 65\nkey 66\n", nullptr));
    dev.Poll(10);
    ASSERT_EQ(k.queue.size(), 1u);
    k.queue.clear();  // taken without handing it out: no notice
    dev.Poll(10);
    ASSERT_EQ(k.queue.size(), 1u) << "without the notice the next poll reads the next line";
    EXPECT_EQ(k.queue.front().key, 66);
    k.queue.clear();

    ASSERT_TRUE(HeadlessLoadScript("key 65\nkey 66\n", nullptr));
    dev.Poll(10);
    k.queue.clear();
    dev.EventHandedOut();
    dev.Poll(10);
    EXPECT_TRUE(k.queue.empty()) << "the poll after the notice is the program's idle turn";
    dev.Poll(10);
    ASSERT_EQ(k.queue.size(), 1u);
    EXPECT_EQ(k.queue.front().key, 66);
    k.queue.clear();

    // MouseGetEvent gives the notice.
    ASSERT_TRUE(HeadlessLoadScript("key 65\nkey 66\n", nullptr));
    EXPECT_EQ(Next(), 65);
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(Next(), 66);

    // The notice lasts until the next poll, script or not: spent on a poll without a script, the first line of a
    // script loaded afterwards comes at once.
    HeadlessClearScript();
    HeadlessPushKey('x');
    EXPECT_EQ(Next(), 'x');
    EXPECT_EQ(Next(), 0);
    ASSERT_TRUE(HeadlessLoadScript("key 67\n", nullptr));
    EXPECT_EQ(Next(), 67);
    HeadlessClearScript();
}

TEST_F(KitDeviceRun, HeadlessActiveFollowsTheOpenDevice) {
    EXPECT_EQ(HeadlessActive(), 1);
    GrSetMode(GrModeText);
    EXPECT_EQ(HeadlessActive(), 0);
    std::unique_ptr<KitDevice> loose = KitMakeDevice("headless");
    std::string error;
    ASSERT_TRUE(loose->Open(8, 8, &error));
    EXPECT_EQ(HeadlessActive(), 0) << "a headless device that is not the kit's is not the open one";
    loose->Close();
    Open(64, 48, 16);
    EXPECT_EQ(HeadlessActive(), 1);
}

// ------------------------------------------------------------------------------------------------ the choice

namespace {
void NoDisplay() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}
}  // namespace

#if KAVRO_WITH_SDL
TEST(KitDeviceChoice, KavroVideoNamesADeviceOfTheTable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KAVRO_VIDEO", "headless", 1);
            GrSetMode(GrModeGraphics, 16, 16, 16);
            std::exit(HeadlessActive() ? 5 : 6);
        },
        ::testing::ExitedWithCode(5), "");
    EXPECT_EXIT(
        {
            NoDisplay();
            setenv("KAVRO_VIDEO", "sdl", 1);
            GrSetMode(GrModeGraphics, 16, 16, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "no display.*KAVRO_VIDEO=headless");
}

TEST(KitDeviceChoice, WithoutKavroVideoTheDefaultIsSdl) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NoDisplay();
            unsetenv("KAVRO_VIDEO");
            GrSetMode(GrModeGraphics, 16, 16, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "no display");
}

TEST(KitDeviceChoice, AnUnknownNameSaysSoAndFallsBackToSdl) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NoDisplay();
            setenv("KAVRO_VIDEO", "vga", 1);
            GrSetMode(GrModeGraphics, 16, 16, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "kavro: unknown KAVRO_VIDEO \"vga\" \\(sdl or headless\\); using sdl\n.*no display");
}
#else
// Built without the sdl device (KAVRO_WITH_SDL=OFF): naming it is one line that names the devices built, and
// status 1; the default is the headless device; another unknown name falls back to it.
TEST(KitDeviceChoice, ABuildWithoutSdlRefusesTheSdlDeviceInOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NoDisplay();
            setenv("KAVRO_VIDEO", "sdl", 1);
            GrSetMode(GrModeGraphics, 16, 16, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "^kavro: KAVRO_VIDEO=sdl: this build has no sdl device \\(KAVRO_WITH_SDL=OFF\\); devices built: headless; "
        "run with KAVRO_VIDEO=headless\n$");
}

TEST(KitDeviceChoice, WithoutSdlTheDefaultIsHeadless) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NoDisplay();
            unsetenv("KAVRO_VIDEO");
            GrSetMode(GrModeGraphics, 16, 16, 16);
            std::exit(HeadlessActive() ? 5 : 6);
        },
        ::testing::ExitedWithCode(5), "^$");
    EXPECT_EXIT(
        {
            NoDisplay();
            setenv("KAVRO_VIDEO", "vga", 1);
            GrSetMode(GrModeGraphics, 16, 16, 16);
            std::exit(HeadlessActive() ? 5 : 6);
        },
        ::testing::ExitedWithCode(5), "^kavro: unknown KAVRO_VIDEO \"vga\" \\(headless\\); using headless\n$");
}
#endif

TEST(KitDeviceChoice, AForcedHeadlessChoiceOutweighsKavroVideo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NoDisplay();
            setenv("KAVRO_VIDEO", "sdl", 1);
            HeadlessForce();
            GrSetMode(GrModeGraphics, 16, 16, 16);
            std::fprintf(stderr, "open %s\n", Kit().device ? Kit().device->Name() : "none");
            std::exit(HeadlessActive() ? 5 : 6);
        },
        ::testing::ExitedWithCode(5), "^open headless\n$");
}

// The virtual clock never passes its bound, so it and the times a program adds to it stay inside 32 bits.
TEST(KitClock, TheClockStopsTheRunRatherThanPassItsBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program's own waits.
    EXPECT_EXIT(
        {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            for (int i = 0; i < 3; ++i) {
                kavro::PlatformWaitHundredths(INT32_MAX);
                if (HeadlessClock() < 0) std::exit(5);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "headless display: the virtual clock would pass 1000000000 hundredths");
    // A script's wait that the clock no longer has room for, named by its line.
    EXPECT_EXIT(
        {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            HeadlessAdvanceClock(HeadlessClockLimit - 10 - HeadlessClock());
            HeadlessLoadScript("key 65\nwait 20\nkey 66\n", nullptr);
            MouseEvent ev;
            for (int i = 0; i < 100; ++i) MouseGetEvent(MOUSE_ALL, &ev);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "line 2: wait: the virtual clock would pass");
    // Up to the bound itself the run goes on.
    EXPECT_EXIT(
        {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            HeadlessAdvanceClock(HeadlessClockLimit - 10 - HeadlessClock());
            HeadlessLoadScript("wait 5\nkey 65\n", nullptr);
            MouseEvent ev;
            while (!MouseGetEvent(MOUSE_ALL, &ev)) {
            }
            kavro::PlatformWaitHundredths(5);
            std::fprintf(stderr, "clock %d\n", static_cast<int>(HeadlessClock()));
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "clock 1000000000");
}
