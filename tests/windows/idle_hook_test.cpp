// The desktop's idle hook: how long a poll with no input may wait before the shell has timed work to do. A
// wait of that length must never pass a timed event (the clock event on the second, the delayed command on the
// hundredth, the screen saver on its second), and the event must come at the end of it, not later: on the
// virtual clock, one hundredth less than the hook says gives an empty turn, the hook's full count the event.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/basic.h"
#include "kit/headless.h"
#include "support/screen.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

const int32_t cmTimed = 4242;

class IdleHook : public WindowScreen {
protected:
    // Turns until the damage is painted and the time of day was given: the program is idle.
    void Quiet() {
        for (int i = 0; i < 20 && IdleHundredths() == 0; i++) Turn();
    }
    // Lets the hook's count pass, one hundredth short first, and returns the event of the turn at its end.
    TEvent AfterTheWait() {
        const int32_t wait = IdleHundredths();
        EXPECT_GT(wait, 0);
        if (wait > 1) {
            HeadlessAdvanceClock(wait - 1);
            const TEvent early = Turn();
            EXPECT_EQ(early.type, uint32_t(evNothing)) << "one hundredth before the end of a wait of " << wait;
        }
        HeadlessAdvanceClock(1);
        return Turn();
    }
    // Moves the virtual clock to the given hundredth of the second.
    void ClockAt(int32_t hundredth) {
        HeadlessAdvanceClock((hundredth - ClockHundredths() % 100 + 100) % 100);
    }
};

TEST_F(IdleHook, DamageOrAClockEventStillToComeMeanNoWait) {
    Repaint();
    EXPECT_EQ(IdleHundredths(), 0) << "the shell has not given the time of day yet";
    EXPECT_EQ(Turn().type, uint32_t(evClock));
    EXPECT_GT(IdleHundredths(), 0);
    desktop->InvalidateAll();
    EXPECT_EQ(IdleHundredths(), 0) << "the damage is painted on the next idle turn";
    Quiet();
    EXPECT_GT(IdleHundredths(), 0);
    desktop->Invalidate(TRect(1, 1, 5, 5));
    EXPECT_EQ(IdleHundredths(), 0);
    Quiet();
    EXPECT_GT(IdleHundredths(), 0);
    EXPECT_EQ(GrIdleWaitMs(), std::max(10, int(std::min(IdleHundredths(), int32_t(100))) * 10))
        << "the kit waits what the desktop says";
}

TEST_F(IdleHook, TheClockEventComesAtTheNextWholeSecond) {
    Quiet();
    for (const int32_t at : {0, 1, 37, 99}) {
        ClockAt(at);
        Quiet();
        EXPECT_EQ(IdleHundredths(), 100 - ClockHundredths() % 100) << "at hundredth " << at;
        EXPECT_EQ(AfterTheWait().type, uint32_t(evClock)) << "at hundredth " << at;
    }
}

TEST_F(IdleHook, TheDelayedCommandComesOnItsHundredth) {
    Quiet();
    for (const int32_t delay : {0, 1, 5, 30, 64}) {
        ClockAt(20);
        Quiet();
        shell->PostDelayed(cmTimed, delay, nullptr);
        EXPECT_EQ(IdleHundredths(), std::min(delay + 1, 80)) << "delay " << delay;
        TEvent event;
        // The clock event at the whole second comes first when it is nearer.
        do event = AfterTheWait();
        while (event.type == evClock);
        EXPECT_EQ(event.type, uint32_t(evCommand)) << "delay " << delay;
        EXPECT_EQ(event.command, cmTimed) << "delay " << delay;
        Quiet();
        EXPECT_EQ(IdleHundredths(), 100 - ClockHundredths() % 100) << "the command is gone";
    }
}

TEST_F(IdleHook, TheScreenSaverStartsOnItsSecond) {
    Quiet();
    ClockAt(50);
    shell->SetScreenSaverDelay(2);  // starts once the whole seconds since now pass 2
    const int32_t start = ClockHundredths() / 100;
    Quiet();
    // Three whole seconds of clock events, and the saver's own start at the third.
    for (int second = 1; second <= 2; second++) EXPECT_EQ(AfterTheWait().type, uint32_t(evClock));
    EXPECT_EQ(IdleHundredths(), (start + 3) * 100 - ClockHundredths());
    HeadlessAdvanceClock(IdleHundredths() - 1);
    Turn();
    EXPECT_EQ(MouseGetCursor(), Cursors[csArrow]) << "not yet";
    // The saver runs inside the next empty turn until input comes; a key is queued to end it.
    HeadlessAdvanceClock(1);
    HeadlessPushKey('x');
    Turn();
    EXPECT_EQ(ScreenSaverDelay, 2);
    EXPECT_GE(LastActivity, start + 3) << "the saver ran and ended";
    shell->SetScreenSaverDelay(30000);
}

TEST_F(IdleHook, WithoutADesktopInAShellTheHookKnowsOfNothing) {
    Quiet();
    EXPECT_GT(IdleHundredths(), 0);
    TDesktop* running = Desktop;
    Desktop = nullptr;
    EXPECT_EQ(IdleHundredths(), -1);
    EXPECT_EQ(GrIdleWaitMs(), 10) << "the kit's short wait";
    Desktop = running;
    desktop->TAtom::Remove();  // out of the shell
    EXPECT_EQ(IdleHundredths(), -1);
    shell->TAtom::Add(desktop);
}

// A turn that takes input leaves damage: the next turn comes without a wait and paints it, so the picture is
// painted (and shown) before the loop waits again.
TEST_F(IdleHook, DamageWaitsOutNoTimer) {
    Quiet();
    desktop->Invalidate(TRect(1, 1, 5, 5));
    EXPECT_EQ(GrIdleWaitMs(), 0);
    EXPECT_EQ(Turn().type, uint32_t(evNothing));
    EXPECT_EQ(GrIdleWaitMs(), IdleHundredths() * 10);
    EXPECT_GT(GrIdleWaitMs(), 0);
}

// The start's first turn is the clock's; it paints the first picture.
TEST_F(IdleHook, TheFirstTurnPaintsTheFirstPicture) {
    desktop->InvalidateAll();
    GrFilledBox(0, 0, GrMaxX(), GrMaxY(), 7);  // not the desktop's black
    EXPECT_EQ(Turn().type, uint32_t(evClock));
    EXPECT_GT(IdleHundredths(), 0) << "the damage is painted";
    EXPECT_EQ(HeadlessPixelRGB(GrMaxX() / 2, GrMaxY() / 2), 0u);
}

// A saver that notes the wait the program may sleep after each of its steps, and ends itself with a key.
class NotingSaver : public TScreenSaver {
public:
    std::vector<int32_t> sleeps;
    explicit NotingSaver(TShell* shell) : TScreenSaver(shell) {}
    void Step() override {
        TScreenSaver::Step();
        sleeps.push_back(GrIdleWaitMs());
        EXPECT_EQ(HundredthsUntilStep(), (lastMove + 1) * 100 - ClockHundredths());
        HeadlessAdvanceClock(70);
        if (sleeps.size() == 4) HeadlessPushKey('x');
    }
};

// While the saver runs, the program sleeps until its picture next changes (the cursor's move each second).
TEST_F(IdleHook, TheScreenSaverSleepsUntilItsNextStep) {
    Quiet();
    TScreenSaver* plain = CurrentScreenSaver;
    NotingSaver saver(shell);
    CurrentScreenSaver = &saver;
    ClockAt(20);
    shell->SetScreenSaverDelay(0);
    HeadlessAdvanceClock(100);
    Turn();
    shell->SetScreenSaverDelay(30000);
    CurrentScreenSaver = plain;
    // Steps at hundredths 20, 90, 60 (a move: the second changed), 30 of their seconds.
    EXPECT_EQ(saver.sleeps, (std::vector<int32_t>{800, 100, 400, 700}));
}

}  // namespace
