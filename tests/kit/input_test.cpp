// The input queue, the virtual clock and headless input scripts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/kit_internal.h"
#include "kit/script.h"
#include "kit_fixture.h"
#include "support/files.h"
#include "platform/hooks.h"

using namespace kavro;

class KitInput : public KitScreen {};

namespace {
MouseEvent Next(int mask = MOUSE_ALL) {
    MouseEvent ev;
    ev.flags = -1;
    if (!MouseGetEvent(mask, &ev)) ev.flags = 0;
    return ev;
}
}  // namespace

TEST_F(KitInput, AClickComesAsMotionPressAndRelease) {
    HeadlessSetShift(kbLeftShift);
    HeadlessPushClick(12, 34);
    struct Want { int flags, buttons; } want[] = {
        {MOUSE_MOTION, 0}, {MOUSE_LEFT_DOWN, MOUSE_LEFT_BUTTON}, {MOUSE_LEFT_UP, 0}};
    for (const Want& w : want) {
        const MouseEvent ev = Next();
        EXPECT_EQ(ev.flags, w.flags);
        EXPECT_EQ(ev.buttons, w.buttons);
        EXPECT_EQ(ev.x, 12);
        EXPECT_EQ(ev.y, 34);
        EXPECT_EQ(ev.shift, kbLeftShift);
    }
    EXPECT_EQ(Next().flags, 0) << "empty queue, no script: nothing";
    EXPECT_EQ(MousePosX(), 12);
    EXPECT_EQ(MouseGetCursor(), nullptr);
}

TEST_F(KitInput, KeysCarryTheirShiftAndKindsOutsideTheMaskAreDropped) {
    HeadlessPushMove(3, 4);
    HeadlessPushKey(KEY_SCAN + 0x10, kbAltShift);
    HeadlessPushButton(MOUSE_RIGHT_BUTTON, 1);
    const MouseEvent key = Next(MOUSE_KEY | MOUSE_POLL);
    EXPECT_EQ(key.flags, MOUSE_KEY);
    EXPECT_EQ(key.key, 0x110);
    EXPECT_EQ(key.shift, kbAltShift);
    EXPECT_EQ(key.x, 3);
    EXPECT_EQ(Next(MOUSE_KEY | MOUSE_POLL).flags, 0) << "the right press was not a key";
    EXPECT_EQ(MousePendingEvent(), 0);
}

TEST_F(KitInput, EnableFlagsAndUnInitStopQueueing) {
    MouseEventEnable(0, 1);
    HeadlessPushKey('a');
    HeadlessPushMove(1, 1);
    EXPECT_EQ(Next().flags, MOUSE_MOTION);
    EXPECT_EQ(Next().flags, 0);
    MouseEventEnable(1, 1);
    HeadlessPushKey('a');
    MouseUnInit();
    EXPECT_EQ(MousePendingEvent(), 0);
    HeadlessPushKey('b');
    EXPECT_EQ(Next().flags, 0);
    MouseInit();
    HeadlessPushKey('c');
    EXPECT_EQ(Next().key, 'c');
}

TEST_F(KitInput, ThePointerStaysInsideItsLimits) {
    MouseSetLimits(50, 40, 10, 20);  // corners in any order
    int x1, y1, x2, y2;
    MouseGetLimits(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(y2, 40);
    HeadlessPushMove(0, 0);
    MouseEvent ev = Next();
    EXPECT_EQ(ev.x, 10);
    EXPECT_EQ(ev.y, 20);
    HeadlessPushMove(-5, 5);  // still (10, 20): no motion at all
    EXPECT_EQ(Next().flags, 0);
    MouseWarp(100, 100);
    EXPECT_EQ(MousePosX(), 50);
    EXPECT_EQ(MousePosY(), 40);
    EXPECT_EQ(Next().flags, 0) << "a warp is no event";
    MouseSetLimits(-100, -100, 1000, 1000);  // cut to the screen
    MouseGetLimits(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 63);
    EXPECT_EQ(y2, 47);
}

TEST_F(KitInput, TheVirtualClockMovesOnlyWhenTimeIsLetPass) {
    const int32_t t0 = kavro::PlatformClockHundredths();
    EXPECT_EQ(t0, HeadlessClock());
    for (int i = 0; i < 50; ++i) Next(MOUSE_ALL);
    EXPECT_EQ(kavro::PlatformClockHundredths(), t0) << "polling takes no virtual time";
    kavro::PlatformWaitHundredths(30);
    EXPECT_EQ(kavro::PlatformClockHundredths(), t0 + 30);
    HeadlessAdvanceClock(5);
    EXPECT_EQ(GrClock(), t0 + 35);
    HeadlessSetShift(kbCtrlShift | kbCapsState);
    EXPECT_EQ(kavro::PlatformShiftState(), kbCtrlShift | kbCapsState);
    EXPECT_EQ(MouseShiftState(), kbCtrlShift | kbCapsState);
    HeadlessSetShift(0);
}

// A picture drawn just before a wait (a button shown down for a moment) must be seen during the wait, not only
// at the next poll: the wait presents it, and presents nothing when nothing changed.
TEST_F(KitInput, WaitingShowsWhatWasDrawnBeforeIt) {
    GrPresent();
    const long before = HeadlessPresentCount();
    GrFilledBox(4, 4, 9, 9, 0xFF0000);  // "down"
    kavro::PlatformWaitHundredths(10);
    EXPECT_EQ(HeadlessPresentCount(), before + 1);
    ASSERT_EQ(HeadlessShownRGB().size(), 64u * 48u);
    EXPECT_EQ(HeadlessShownRGB()[5 * 64 + 5], 0xFF0000u) << "the down picture was shown during the wait";
    kavro::PlatformWaitHundredths(10);
    EXPECT_EQ(HeadlessPresentCount(), before + 1) << "an unchanged picture is not shown again";

    GrFilledBox(4, 4, 9, 9, 0x00FF00);  // "up": drawn, but not shown until the kit is polled or waits
    EXPECT_EQ(HeadlessShownRGB()[5 * 64 + 5], 0xFF0000u);
    EXPECT_EQ(Next(MOUSE_ALL | MOUSE_POLL).flags, 0);
    EXPECT_EQ(HeadlessShownRGB()[5 * 64 + 5], 0x00FF00u);
    EXPECT_EQ(HeadlessPresentCount(), before + 2);
}

TEST_F(KitInput, TheWindowTitleIsKeptAcrossModes) {
    GrSetWindowTitle("Quindle");
    EXPECT_STREQ(GrWindowTitle(), "Quindle");
    GrSetMode(GrModeText);
    Open(32, 24, 16);
    EXPECT_STREQ(GrWindowTitle(), "Quindle");
    GrSetWindowTitle(nullptr);
    EXPECT_STREQ(GrWindowTitle(), "KAVRO") << "no title: the kit's own name";
    GrSetWindowTitle("");
    EXPECT_STREQ(GrWindowTitle(), "KAVRO");
}

TEST_F(KitInput, ClosingTheWindowAsksToQuit) {
    KitCloseRequested();
    EXPECT_EQ(Next().key, KEY_SCAN + 0x10) << "without a hook: Alt+Q";
    static int calls = 0;
    GrSetCloseRequestHook([] { ++calls; });
    KitCloseRequested();
    EXPECT_EQ(calls, 0) << "a device asks; the kit calls the hook once the device's poll has returned";
    EXPECT_EQ(Next().flags, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Next().flags, 0);
    EXPECT_EQ(calls, 1) << "once";
    GrSetCloseRequestHook(nullptr);
}

TEST_F(KitInput, MouseDetectFollowsTheMode) {
    EXPECT_EQ(MouseDetect(), 1);
    HeadlessSetMouseDetected(0);
    EXPECT_EQ(MouseDetect(), 0);
    HeadlessSetMouseDetected(1);
    GrSetMode(GrModeText);
    EXPECT_EQ(MouseDetect(), 0);
}

TEST_F(KitInput, TheModeInstallsAndRemovesThePlatformHooks) {
    HeadlessAdvanceClock(10000000);  // far past the real time since start
    EXPECT_EQ(kavro::PlatformClockHundredths(), HeadlessClock());
    GrSetMode(GrModeText);
    EXPECT_LT(kavro::PlatformClockHundredths(), HeadlessClock()) << "back to the monotonic clock";
    Open(64, 48, 16);
    kavro::PlatformRestoreScreen();  // the fatal-error path gives the screen back
    EXPECT_EQ(GrCurrentMode(), GrModeText);
}

// ------------------------------------------------------------------------------------------------ scripts

TEST(KitScript, ReadsEveryCommand) {
    const std::string text =
        "# a comment\n"
        "move 10 20   # trailing comment\n"
        "down\n"
        "up right\n"
        "click 0x10 5\n"
        "key 0x1000\n"
        "key 13 0x04\n"
        "type a#b \xC3\xA9\n"
        "shift 3\n"
        "wait 25\n"
        "shot out.png\r\n"
        "\n";
    std::vector<ScriptCommand> cmds;
    HeadlessScriptError err;
    ASSERT_TRUE(KitParseScript(text, &cmds, &err)) << err.line << ": " << err.message;
    ASSERT_EQ(cmds.size(), 10u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Move);
    EXPECT_EQ(cmds[0].b, 20);
    EXPECT_EQ(cmds[0].line, 2);
    EXPECT_EQ(cmds[1].a, MOUSE_LEFT_BUTTON);
    EXPECT_EQ(cmds[2].a, MOUSE_RIGHT_BUTTON);
    EXPECT_EQ(cmds[3].a, 16);
    EXPECT_EQ(cmds[4].a, KEY_SCAN + 0x10) << "the library's Alt+Q becomes the kit's 0x100 + scan code";
    EXPECT_EQ(cmds[4].b, -1);
    EXPECT_EQ(cmds[5].a, 13);
    EXPECT_EQ(cmds[5].b, 4);
    EXPECT_EQ(cmds[6].text, "a#b \x82") << "type keeps '#' and turns UTF-8 into code page 437";
    EXPECT_EQ(cmds[8].a, 25);
    EXPECT_EQ(cmds[9].text, "out.png");
}

TEST(KitScript, DownAndUpNameEveryButtonOfTheInputKinds) {
    for (const KitInputKind& kind : KitInputKinds) {
        if (!kind.word) continue;
        std::vector<ScriptCommand> cmds;
        HeadlessScriptError err;
        const std::string verb = kind.press ? "down" : "up";
        ASSERT_TRUE(KitParseScript(verb + " " + kind.word + "\n", &cmds, &err)) << verb << " " << kind.word;
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].kind, kind.press ? ScriptCommand::Down : ScriptCommand::Up);
        EXPECT_EQ(cmds[0].a, kind.button) << kind.word;
        // Played, it is the kit event of the table's entry.
        EXPECT_EQ(KitButtonKind(cmds[0].a, kind.press), &kind);
    }
}

TEST(KitScript, ABadLineIsNamedByItsNumber) {
    struct Case { const char* text; int line; const char* says; } cases[] = {
        {"move 1\n", 1, "move"},
        {"move 1 2\nmove a b\n", 2, "move"},
        {"click 1 2 3\n", 1, "click"},
        {"down centre\n", 1, "expected left, right or middle"},
        {"up left right\n", 1, "expected left, right or middle"},
        {"key\n", 1, "key"},
        {"key 0x1001\n", 1, "key"},   // neither a character nor a scan code
        {"key 65 99999\n", 1, "shift"},
        {"shift\n", 1, "shift"},
        {"wait -1\n", 1, "wait"},
        {"wait 10x\n", 1, "wait"},
        {"shot\n", 1, "shot"},
        {"# ok\n\njump 1 2\n", 3, "unknown command"},
        {"type\n", 1, "type"},
        {"type \xE2\x82\xAC\n", 1, "code page 437"},  // the euro sign is not in it
    };
    for (const Case& c : cases) {
        HeadlessScriptError err;
        EXPECT_FALSE(KitParseScript(c.text, nullptr, &err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.message.find(c.says), std::string::npos) << c.text << " -> " << err.message;
    }
}

TEST_F(KitInput, AScriptFeedsOneCommandPerIdlePoll) {
    ASSERT_TRUE(HeadlessLoadScript("move 10 20\nwait 3\nkey 0x5200\nshift 2\ntype hi\n", nullptr));
    const int32_t t0 = HeadlessClock();
    EXPECT_EQ(Next().flags, MOUSE_MOTION);
    EXPECT_EQ(Next().flags, 0) << "one idle turn after input";
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Next().flags, 0);
        EXPECT_EQ(HeadlessClock(), t0 + i) << "each empty poll of the wait advances the clock by one";
    }
    const MouseEvent ins = Next();
    EXPECT_EQ(ins.key, KEY_SCAN + 0x52);
    EXPECT_EQ(ins.x, 10);
    EXPECT_EQ(Next().flags, 0);
    const MouseEvent h = Next();
    EXPECT_EQ(h.key, 'h');
    EXPECT_EQ(h.shift, 2) << "the shift command set the live flags";
    EXPECT_EQ(Next().key, 'i');
    EXPECT_EQ(HeadlessClock(), t0 + 3);
    HeadlessClearScript();
}

TEST_F(KitInput, AScriptShotWritesThePictureAsShown) {
    const std::string path = ProgramScratch().File("kit_script_shot.png");
    GrFilledBox(0, 0, 63, 47, 0x336699);
    ASSERT_TRUE(HeadlessLoadScript("shot " + path + "\nkey 65\n", nullptr));
    EXPECT_EQ(Next().key, 65);
    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 8u) << path;
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    HeadlessClearScript();
}

TEST(KitScriptDeath, EndOfScriptStopsWithStatus3) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            HeadlessLoadScript("key 65\n", nullptr);
            MouseEvent ev;
            for (int i = 0; i < 1000; ++i) MouseGetEvent(MOUSE_ALL, &ev);
            std::fprintf(stderr, "still running\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "input script ended");
}

TEST(KitScriptDeath, TheRunLastsTheGracePollsAfterTheScript) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            HeadlessLoadScript("key 65\n", nullptr);
            MouseEvent ev;
            MouseGetEvent(MOUSE_ALL, &ev);  // the key
            MouseGetEvent(MOUSE_ALL, &ev);  // the idle turn after it
            for (int i = 0; i < HeadlessScriptGracePolls; ++i) MouseGetEvent(MOUSE_ALL, &ev);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(KitScriptDeath, ABadScriptFileStopsWithStatus2AndTheLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = ProgramScratch().File("kit_bad_script.txt");
    ASSERT_TRUE(WriteFile(path, "move 1 2\n# fine\nclick 3\n"));
    EXPECT_EXIT(
        {
            setenv("KAVRO_INPUT", path.c_str(), 1);
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "line 3");
    EXPECT_EXIT(
        {
            setenv("KAVRO_INPUT", "/nonexistent/script", 1);
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "cannot be read");
}
