// The input queue, the virtual clock and headless input scripts.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/script.h"
#include "kit_fixture.h"
#include "support/files.h"
#include "platform/hooks.h"

using namespace kavro;

// Events are pushed into the kit's queue, by the Headless calls or by the KitQueue calls a device
// uses, and read back one at a time through MouseGetEvent, so that their order, position, shift
// flags and merging can be compared. The fixture opens a 64 x 48 headless screen for each test and
// returns to text mode after it. The same reads also drive what hangs on polling: showing a
// changed picture, calling the close hook and stepping an input script. The script tests that end
// the process run in a child and open their own screen there.
class KitInput : public KitScreen {};

namespace {
// Flags start at -1, so a read that reports an event without filling it in cannot pass for a real
// one. A read that finds nothing gives flags 0, which the tests below use as "no event"; they rely
// on MOUSE_ALL returning from an empty queue instead of blocking.
MouseEvent Next(int mask = MOUSE_ALL) {
    MouseEvent ev;
    ev.flags = -1;
    if (!MouseGetEvent(mask, &ev)) ev.flags = 0;
    return ev;
}
}  // namespace

// One pushed click becomes three events, all stamped with the place and the shift flags. The
// buttons field holds the state after the event: the left button on the press, 0 again on the
// release.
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

// The move ahead of the key is thrown away by the mask, yet its position still counts: the key
// arrives at x 3. The second read drops the right press in the same way, which is why nothing is
// pending at the end.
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

// A device's wheel notches come at the pointer; coalesced (as a window's fast spin is), they join the last
// event when it is the same wheel's, in the same direction, at the same place, and are held to the limit.
TEST_F(KitInput, WheelNotchesComeAtThePointerAndJoinOnlyTheSameWheelsWhenCoalesced) {
    // Sets the pointer first, because a wheel event carries no position of its own: the notches up
    // to the next motion must report (20, 30).
    KitQueueMotion(20, 30, false);
    // 1 and 2 join to 3; the first -1 turns the direction and starts a new event, which the second
    // makes -2.
    for (const int steps : {1, 2, -1, -1})
        KitQueueWheel(MOUSE_WHEEL, steps, true);
    KitQueueWheel(MOUSE_HWHEEL, 1, true);
    KitQueueWheel(MOUSE_HWHEEL, 0, true);  // nothing
    KitQueueMotion(21, 30, false);
    // The motion now stands last in the queue, so this notch cannot join the earlier one of the
    // same wheel and becomes an event of its own at x 21.
    KitQueueWheel(MOUSE_HWHEEL, 1, true);
    // The second spin joins this one, and their sum of 1800 is held to KitWheelLimit. The single
    // notch after them is queued uncoalesced and so stays a separate event with 1 step.
    KitQueueWheel(MOUSE_WHEEL, 900, false);
    KitQueueWheel(MOUSE_WHEEL, 900, true);
    KitQueueWheel(MOUSE_WHEEL, 1, false);
    struct Want { int flags, steps, x; } want[] = {
        {MOUSE_MOTION, 0, 20}, {MOUSE_WHEEL, 3, 20},  {MOUSE_WHEEL, -2, 20}, {MOUSE_HWHEEL, 1, 20},
        {MOUSE_MOTION, 0, 21}, {MOUSE_HWHEEL, 1, 21}, {MOUSE_WHEEL, KitWheelLimit, 21}, {MOUSE_WHEEL, 1, 21}};
    for (const Want& w : want) {
        const MouseEvent ev = Next();
        EXPECT_EQ(ev.flags, w.flags) << w.steps;
        EXPECT_EQ(ev.steps, w.steps);
        EXPECT_EQ(ev.x, w.x);
        EXPECT_EQ(ev.y, 30);
    }
    EXPECT_EQ(Next().flags, 0);
}

// Switched off, the keyboard queues nothing while motion still arrives. MouseUnInit also empties
// the queue of the unread 'a', and 'b', pushed before MouseInit, is lost for good: the first key
// read afterwards is 'c'.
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

// The limits are sorted to x 10..50 and y 20..40, and both moves and warps are held to them. A
// move to (0, 0) is therefore reported at (10, 20), and a warp to (100, 100) ends at (50, 40).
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

// The platform clock, the headless clock and GrClock must all read one virtual time. It gains 30
// from the wait and 5 from the explicit advance, hence t0 + 35, and nothing from fifty empty
// polls.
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
    // Shows whatever opening the screen left to show, so that the count taken next grows only by
    // the pictures drawn below.
    GrPresent();
    const long before = HeadlessPresentCount();
    GrFilledBox(4, 4, 9, 9, 0xFF0000);  // "down"
    kavro::PlatformWaitHundredths(10);
    EXPECT_EQ(HeadlessPresentCount(), before + 1);
    ASSERT_EQ(HeadlessShownRGB().size(), 64u * 48u);
    // Index 5 * 64 + 5 is pixel (5, 5) in rows of 64, which lies inside the box from 4 to 9.
    EXPECT_EQ(HeadlessShownRGB()[5 * 64 + 5], 0xFF0000u) << "the down picture was shown during the wait";
    kavro::PlatformWaitHundredths(10);
    EXPECT_EQ(HeadlessPresentCount(), before + 1) << "an unchanged picture is not shown again";

    GrFilledBox(4, 4, 9, 9, 0x00FF00);  // "up": drawn, but not shown until the kit is polled or waits
    EXPECT_EQ(HeadlessShownRGB()[5 * 64 + 5], 0xFF0000u);
    // The poll hands out no event but still shows the pending picture, the second present since
    // the count was taken.
    EXPECT_EQ(Next(MOUSE_ALL | MOUSE_POLL).flags, 0);
    EXPECT_EQ(HeadlessShownRGB()[5 * 64 + 5], 0x00FF00u);
    EXPECT_EQ(HeadlessPresentCount(), before + 2);
}

// The title must outlive both leaving graphics and opening a screen of another size and depth.
// Null and the empty string both bring back the default.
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
    // Static, so that the lambda below can count without a capture.
    static int calls = 0;
    GrSetCloseRequestHook([] { ++calls; });
    KitCloseRequested();
    EXPECT_EQ(calls, 0) << "a device asks; the kit calls the hook once the device's poll has returned";
    EXPECT_EQ(Next().flags, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Next().flags, 0);
    EXPECT_EQ(calls, 1) << "once";
    // The hook is taken out again so that a later close request in this process gets the Alt+Q
    // key.
    GrSetCloseRequestHook(nullptr);
}

TEST_F(KitInput, MouseDetectFollowsTheMode) {
    EXPECT_EQ(MouseDetect(), 1);
    HeadlessSetMouseDetected(0);
    EXPECT_EQ(MouseDetect(), 0);
    // Detection is switched back on before the mode changes, so the 0 that follows can only come
    // from text mode.
    HeadlessSetMouseDetected(1);
    GrSetMode(GrModeText);
    EXPECT_EQ(MouseDetect(), 0);
}

TEST_F(KitInput, TheModeInstallsAndRemovesThePlatformHooks) {
    // Ten million hundredths are about 28 hours. With the virtual clock that far ahead, a smaller
    // platform reading after the mode ends shows that another clock is being read.
    HeadlessAdvanceClock(10000000);  // far past the real time since start
    EXPECT_EQ(kavro::PlatformClockHundredths(), HeadlessClock());
    GrSetMode(GrModeText);
    EXPECT_LT(kavro::PlatformClockHundredths(), HeadlessClock()) << "back to the monotonic clock";
    Open(64, 48, 16);
    kavro::PlatformRestoreScreen();  // the fatal-error path gives the screen back
    EXPECT_EQ(GrCurrentMode(), GrModeText);
}

// A held key's repeats do not pile up while the program is behind.
class KitHeldKey : public KitScreen {
protected:
    // The keys queued now, in order, taken out of the queue.
    static std::vector<int> Keys() {
        std::vector<int> keys;
        MouseEvent ev;
        // Asking for a pending event first ends the loop on an empty queue without another poll.
        // Events that are not keys are taken out too, but not noted.
        while (MousePendingEvent() && MouseGetEvent(MOUSE_ALL, &ev))
            if (ev.flags == MOUSE_KEY) keys.push_back(ev.key);
        return keys;
    }
};

TEST_F(KitHeldKey, RepeatsThatComeWhileTheKeyIsUnreadAreDropped) {
    const int enter = 13;
    KitQueueKey(enter, 0);
    for (int i = 0; i < 299; ++i) KitQueueKey(enter, 0, true);
    EXPECT_EQ(Keys(), std::vector<int>{enter}) << "the press stands for its repeats";

    // Read, the key repeats again: the program is no longer behind, the repeat counts.
    KitQueueKey(enter, 0, true);
    // The repeat just queued is itself unread now, so it holds back this one just as a press
    // would.
    KitQueueKey(enter, 0, true);
    EXPECT_EQ(Keys(), std::vector<int>{enter});
}

TEST_F(KitHeldKey, DistinctPressesAndOtherKeysAreNeverDropped) {
    const int enter = 13, altQ = KEY_SCAN + 0x10;
    for (int i = 0; i < 5; ++i) KitQueueKey(enter, 0);
    EXPECT_EQ(Keys(), std::vector<int>(5, enter)) << "distinct presses, however fast";

    // Of the six calls four survive. The second 13 in the result is Shift+Enter: a repeat is
    // dropped only when both code and shift flags match an unread key, and Keys() notes the code
    // alone.
    KitQueueKey(enter, 0);
    KitQueueKey(enter, 0, true);       // dropped: Enter is unread
    KitQueueKey(altQ, kbAltShift);         // another key
    KitQueueKey(altQ, kbAltShift, true);   // dropped: Alt+Q is unread
    KitQueueKey(enter, kbLeftShift, true);  // Shift+Enter is another key
    KitQueueKey('a', 0, true);         // a repeat of a key that is not queued
    EXPECT_EQ(Keys(), (std::vector<int>{enter, altQ, enter, 'a'}));
}

// The unread key must be looked for in the whole queue. Comparing with the last event only, as
// wheel notches do, would let these repeats through behind the button press.
TEST_F(KitHeldKey, ARepeatBehindOtherInputIsStillDropped) {
    KitQueueKey('x', 0);
    KitQueueMotion(5, 5, false);
    KitQueueButton(MOUSE_LEFT_BUTTON, true);
    KitQueueKey('x', 0, true);
    KitQueueKey('x', 0, true);
    EXPECT_EQ(Keys(), std::vector<int>{'x'});
}

// ------------------------------------------------------------------------------------------------ scripts

TEST_F(KitInput, AScriptFeedsOneCommandPerIdlePoll) {
    // A command that queues input is followed by one empty poll. The shift command takes no poll
    // of its own, so 'h' arrives already carrying flags 2, and 'i' follows it directly because one
    // type command queues both letters. The code 0x5200, scan code in the high byte, comes out as
    // KEY_SCAN + 0x52.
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
    // The script has run out by now; left loaded, it would stop the whole test program after its
    // grace polls.
    HeadlessClearScript();
}

// The shot queues no input, so the same poll goes on to the key. A PNG file starts with an 8-byte
// signature whose bytes 1 to 3 spell the format's name.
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

// The threadsafe style runs the test program anew for the child, so no screen or script of another
// test is carried into it. A thousand polls bound the loop: if the script's end did not stop the
// process, it would exit with 0 and the test would fail.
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

// After the key and its idle turn, every one of the grace polls must still return. Status 7 can
// only come from the exit after the loop, whereas a run stopped early gives 3.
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
    // The variable is set inside the child, leaving this process's environment alone. The script
    // is read while the child opens its screen, so exit 0 is reached only if the bad file was
    // accepted.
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
