// The shell's event stream and modal loop on the headless display with its virtual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/basic.h"
#include "core/errors.h"
#include "core/stream.h"
#include "core/utils.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "support/key_names.h"
#include "support/library.h"

using namespace kavro;

namespace {

// Records what it is asked to handle; optionally ends its modal run on one command.
class Recorder : public TObject {
public:
    // insertMode is a copy of the global InsertMode taken while the event is being handled, so two
    // otherwise equal cmInsertMode commands can be told apart by whether they came before or after
    // the toggle.
    struct Seen {
        uint32_t type;
        int32_t command;
        uint16_t insertMode;
    };
    std::vector<Seen> seen;
    // Zero means this recorder does not end its run by itself, so a test that runs it with Exec
    // has to set a nonzero command here.
    int32_t endOn = 0;
    int16_t consume = 0;

    int16_t HandleEvent(TEvent& event) override {
        seen.push_back({event.type, event.command, InsertMode});
        // The event is recorded first, so the ending command is counted too. Setting endState is
        // what makes Exec return, with this value as its result.
        if (endOn != 0 && event.type == evCommand && event.command == endOn) endState = endOn;
        return consume;
    }
    // A command of 0 matches any command, so Count(evNothing) counts by type alone, while
    // Count(evCommand, 7) counts that one command.
    int Count(uint32_t type, int32_t command = 0) const {
        int n = 0;
        for (const Seen& s : seen)
            if (s.type == type && (command == 0 || s.command == command)) ++n;
        return n;
    }
};

// A zone that notes the mouse entering and leaving it.
class Hover : public TZone {
public:
    int enters = 0, leaves = 0;
    Hover(int16_t x, int16_t y, int16_t w, int16_t h) : TZone(x, y, w, h) {}
    void MouseEnter() override {
        ++enters;
        TZone::MouseEnter();
    }
    // The base is not called here, unlike in MouseEnter. The tests that expect sfMouseIn to be off
    // after a leave therefore depend on the flag being cleared outside this method.
    void MouseLeave() override { ++leaves; }
};

// Moves the clock to the next multiple of 100 hundredths: from 250 it adds 50. When it already
// stands on a second, as at 300, it adds a full 100, so a new second begins in either case.
void AlignToSecond() { HeadlessAdvanceClock(100 - HeadlessClock() % 100); }

class ShellTest : public ::testing::Test {
protected:
    TShell* shell = nullptr;
    void SetUp() override {
        StartLibrary();
        ResetInput();
        shell = new TShell();
        // The delay is in seconds, so 30000 is 3,000,000 hundredths. That is far beyond what the
        // tests of this fixture advance the clock, and the screen saver does not start in the
        // middle of one.
        shell->SetScreenSaverDelay(30000);
    }
    void TearDown() override { delete shell; }
    // Takes one event straight from GetEvent without handing it on to the modal zone. Work that
    // GetEvent does on the way, such as the mouse-over pass or the Insert key's commands, still
    // happens.
    TEvent Next() {
        TEvent e;
        shell->GetEvent(e);
        return e;
    }
    void PostCommand(int32_t command) {
        TEvent e;
        e.type = evCommand;
        e.command = command;
        shell->PutEvent(e);
    }
};

TEST_F(ShellTest, DoubleClickDependsOnTheGapBetweenPresses) {
    struct Case {
        int32_t gap;
        uint32_t second;
    };
    // The limit of 20 hundredths is inclusive: 20 still makes a double click and 21 does not. A
    // gap of 0 counts as well.
    const Case cases[] = {{15, evDoubleClick}, {20, evDoubleClick}, {21, evLeftDown}, {0, evDoubleClick}};
    for (const Case& c : cases) {
        // A new shell resets LastLeftPress on its first GetEvent. Without that, the gap 0 case
        // would start at the very clock time of the plain press that ended the gap 21 case, and
        // its first press would come out as a double click.
        delete shell;
        shell = new TShell();
        shell->SetScreenSaverDelay(30000);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        EXPECT_EQ(Next().type, evLeftDown) << "gap " << c.gap;
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        EXPECT_EQ(Next().type, evLeftUp);
        HeadlessAdvanceClock(c.gap);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        EXPECT_EQ(Next().type, c.second) << "gap " << c.gap;
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        // Takes the release out of the input, so that the next case's first event is its own
        // press.
        Next();
    }
}

TEST_F(ShellTest, ThirdQuickPressIsAPlainPressAgain) {
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    EXPECT_EQ(Next().type, evLeftDown);
    HeadlessAdvanceClock(15);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    EXPECT_EQ(Next().type, evDoubleClick);
    // The presses come at 0, 15 and 25. The third is only 10 after the second, well inside the
    // limit, yet it is plain because a press that completed a double click does not begin another
    // pair.
    HeadlessAdvanceClock(10);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    EXPECT_EQ(Next().type, evLeftDown);
    // The third press is stored as the first of a new pair, so a further press soon after it could
    // make a double click again.
    EXPECT_EQ(LastLeftPress, ClockHundredths());
}

TEST_F(ShellTest, InputFieldsComeFromTheMouseLayer) {
    HeadlessPushMove(123, 45);
    TEvent move = Next();
    EXPECT_EQ(move.type, evMouseMove);
    EXPECT_EQ(move.where, TPoint(123, 45));
    HeadlessPushKey(KEY_SCAN + 0x10, kbAltShift);  // Alt+Q
    TEvent key = Next();
    EXPECT_EQ(key.type, evKeyDown);
    EXPECT_EQ(key.key, kbAltQ);
    EXPECT_EQ(key.shift, kbAltShift);
    // A key event carries the pointer position too, here the one left by the earlier move.
    EXPECT_EQ(key.where, TPoint(123, 45));
    HeadlessPushKey(13);
    EXPECT_EQ(Next().key, kbEnter);
    // The key code does not depend on the shift state, which travels beside it.
    for (uint16_t flags : {uint16_t(0), uint16_t(kbAltShift | kbLeftShift | kbCapsState), uint16_t(kbAltShift | kbCtrlShift | kbRightShift)}) {
        HeadlessPushKey(KEY_SCAN + 0x10, flags);
        TEvent e = Next();
        EXPECT_EQ(e.key, kbAltQ) << flags;
        EXPECT_EQ(e.shift, flags);
        HeadlessPushKey(13, flags);
        EXPECT_EQ(Next().key, kbEnter) << flags;
    }
}

// Every key name, pressed through the device, arrives as its own code (Insert as the mode switch it is);
// names are of distinct codes, but for the keys that are one another's control characters.
TEST_F(ShellTest, EveryKeyNameArrivesAsItsCode) {
    std::map<uint16_t, std::set<std::string>> names;
    for (const KeyName& k : AllKeyNames) {
        names[k.code].insert(k.name);
        const uint16_t insertMode = InsertMode;
        HeadlessPushKey(KitKeyFromKey(k.code));
        const TEvent e = Next();
        if (k.code == kbInsert) {
            EXPECT_NE(InsertMode, insertMode);
            continue;
        }
        EXPECT_EQ(e.type, evKeyDown) << k.name;
        EXPECT_EQ(e.key, k.code) << k.name;
    }
    const std::map<uint16_t, std::set<std::string>> shared = {
        {kbBackspace, {"kbBackspace", "kbCtrlH"}},
        {kbTab, {"kbTab", "kbCtrlI"}},
        {kbCtrlEnter, {"kbCtrlEnter", "kbCtrlJ"}},
        {kbEnter, {"kbEnter", "kbCtrlM"}},
    };
    for (const auto& [code, named] : names) {
        if (named.size() == 1) continue;
        const auto known = shared.find(code);
        EXPECT_TRUE(known != shared.end() && known->second == named) << *named.begin() << " is shared";
    }
    EXPECT_EQ(names.size(), std::size(AllKeyNames) - shared.size());
}

// A wheel's notches and axis come in the argument fields, at the pointer; it is no press: a left press just
// after one that came just after a press is still that press's double click.
TEST_F(ShellTest, AWheelComesWithItsNotchesAndAxisAtThePointerAndIsNoPress) {
    HeadlessPushMove(200, 150);
    Next();
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    EXPECT_EQ(Next().type, evLeftDown);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    Next();
    const int32_t press = LastLeftPress;
    const struct {
        int steps;
        int horizontal;
        uint8_t axis;
    } cases[] = {{1, 0, whVertical}, {-4, 0, whVertical}, {2, 1, whHorizontal}, {-1, 1, whHorizontal}};
    for (const auto& c : cases) {
        HeadlessPushWheel(c.steps, c.horizontal);
        const TEvent e = Next();
        EXPECT_EQ(e.type, evWheel) << c.steps;
        EXPECT_EQ(e.longArg, c.steps);
        EXPECT_EQ(e.byteArg, c.axis);
        EXPECT_EQ(e.where, TPoint(200, 150));
        EXPECT_EQ(e.type & (evMouse | evKeyboard | evBroadcast), 0u) << "no other kind's bit";
    }
    EXPECT_EQ(LastLeftPress, press);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    EXPECT_EQ(Next().type, evDoubleClick);
}

TEST_F(ShellTest, PostedEventsComeLastFirstAndBeforeInput) {
    // The key is pushed before the commands but read after them, since GetEvent empties the posted
    // events before it looks at input.
    HeadlessPushKey('a');
    PostCommand(1);
    PostCommand(2);
    PostCommand(3);
    for (int32_t expected : {3, 2, 1}) {
        TEvent e = Next();
        EXPECT_EQ(e.type, evCommand);
        EXPECT_EQ(e.command, expected);
    }
    TEvent key = Next();
    EXPECT_EQ(key.type, evKeyDown);
    EXPECT_EQ(key.key, 'a');
}

TEST_F(ShellTest, FiftyFirstPostedEventIsDropped) {
    // Posts one command more than there is room for. The newest is the one lost: nothing already
    // waiting is overwritten, so reading back starts at ShellPendingSize and runs down to 1.
    for (int32_t i = 1; i <= ShellPendingSize + 1; ++i) PostCommand(i);
    EXPECT_EQ(shell->pendingCount, ShellPendingSize);
    for (int32_t expected = ShellPendingSize; expected >= 1; --expected) {
        TEvent e = Next();
        ASSERT_EQ(e.type, evCommand);
        EXPECT_EQ(e.command, expected);
    }
    TEvent after = Next();
    EXPECT_NE(after.type, evCommand);
    EXPECT_EQ(shell->pendingCount, 0);
}

TEST_F(ShellTest, FirstEmptyTurnGivesAClockEventThenNothing) {
    // A new shell's lastClock holds hour 25, which no real time equals, so the first empty turn
    // sees a change. The next turn falls in the same second and has nothing to report.
    EXPECT_EQ(Next().type, evClock);
    EXPECT_EQ(Next().type, evNothing);
    AlignToSecond();
    EXPECT_EQ(Next().type, evClock);
    EXPECT_EQ(Next().type, evNothing);
}

TEST_F(ShellTest, InsertKeyDispatchesTwoInsertModeCommandsAndNothingElse) {
    Recorder modal;
    // With modalZone set by hand, commands that GetEvent dispatches itself reach the recorder
    // without a running Exec.
    shell->modalZone = &modal;
    InsertMode = 1;
    HeadlessPushKey(KEY_SCAN + 0x52);
    TEvent e = Next();
    EXPECT_NE(e.type, evKeyDown);
    EXPECT_NE(e.type, evCommand);
    // One command is sent before the toggle and one after it, so the handler sees InsertMode as 1
    // and then as 0.
    ASSERT_EQ(modal.seen.size(), 2u);
    EXPECT_EQ(modal.seen[0].type, evCommand);
    EXPECT_EQ(modal.seen[0].command, cmInsertMode);
    EXPECT_EQ(modal.seen[0].insertMode, 1);
    EXPECT_EQ(modal.seen[1].command, cmInsertMode);
    EXPECT_EQ(modal.seen[1].insertMode, 0);
    EXPECT_EQ(InsertMode, 0);
    // modal is a local that is gone before TearDown deletes the shell, so the shell must not keep
    // pointing at it.
    shell->modalZone = nullptr;
}

TEST_F(ShellTest, DelayedCommandFiresOnFirstEmptyTurnAfterItsDelay) {
    int target = 0;
    Next();  // the first clock event
    // The delay has to be exceeded, not just reached: after 30 hundredths the command still waits,
    // after 31 it is due.
    shell->PostDelayed(777, 30, &target);
    HeadlessAdvanceClock(30);
    EXPECT_NE(Next().type, evCommand);
    HeadlessAdvanceClock(1);
    HeadlessPushKey('x');
    EXPECT_EQ(Next().type, evKeyDown);  // input goes first; the command waits
    TEvent e = Next();
    EXPECT_EQ(e.type, evCommand);
    EXPECT_EQ(e.command, 777);
    EXPECT_EQ(e.object, &target);
    EXPECT_EQ(DelayedCommand, 0);
    EXPECT_NE(Next().type, evCommand);  // one shot
}

TEST_F(ShellTest, NewDelayedCommandReplacesTheWaitingOne) {
    Next();
    shell->PostDelayed(1, 10, nullptr);
    shell->PostDelayed(2, 10, nullptr);
    HeadlessAdvanceClock(11);
    TEvent e = Next();
    EXPECT_EQ(e.command, 2);
    // There is a single slot for a delayed command. Had the first one been kept behind the second,
    // it would be long overdue by now and would show up here.
    HeadlessAdvanceClock(50);
    EXPECT_NE(Next().type, evCommand);
}

TEST_F(ShellTest, MouseOverPassFindsTheZoneUnderTheMouse) {
    TZone root(0, 0, 640, 480);
    Hover* a = new Hover(10, 10, 100, 100);
    root.Add(a);
    shell->modalZone = &root;
    HeadlessPushMove(50, 50);
    EXPECT_EQ(Next().type, evMouseMove);
    EXPECT_EQ(MouseOverZone, a);
    EXPECT_EQ(a->enters, 1);
    HeadlessPushMove(60, 60);
    Next();
    EXPECT_EQ(a->enters, 1);  // still inside: no second enter
    HeadlessPushMove(300, 300);
    Next();
    // The point (300, 300) is outside a but still inside root, so the pass falls back to the
    // parent and a gets its leave.
    EXPECT_EQ(MouseOverZone, &root);
    EXPECT_EQ(a->leaves, 1);
    shell->SuspendMouseOver();
    HeadlessPushMove(50, 50);
    EXPECT_EQ(Next().type, evMouseMove);
    // While suspended, the move is still delivered but the pass is skipped: (50, 50) lies in a,
    // yet the zone found earlier stays.
    EXPECT_EQ(MouseOverZone, &root);
    shell->ResumeMouseOver();
    shell->modalZone = nullptr;
    // MouseOverZone is global and points at the local root, so it has to be cleared before root
    // goes out of scope.
    MouseOverZone = nullptr;
}

TEST_F(ShellTest, NoZoneUnderTheMouseShowsTheArrow) {
    TZone root(0, 0, 100, 100);
    // A shape other than the arrow, so that the change back to the arrow outside root can be seen.
    root.cursorShape = csBeam;
    shell->modalZone = &root;
    HeadlessPushMove(50, 50);
    Next();
    EXPECT_EQ(CurrentCursorShape, csBeam);
    HeadlessPushMove(300, 300);
    Next();
    EXPECT_EQ(MouseOverZone, nullptr);
    EXPECT_EQ(CurrentCursorShape, csArrow);
    shell->modalZone = nullptr;
}

TEST_F(ShellTest, MouseRefreshQueuesAMoveThatFindsTheZoneAgain) {
    TZone root(0, 0, 640, 480);
    Hover* a = new Hover(10, 10, 100, 100);
    root.Add(a);
    shell->modalZone = &root;
    MouseWarp(40, 30);
    TEvent refresh;
    refresh.type = evCommand;
    refresh.command = cmMouseRefresh;
    // The handler does not look for the zone itself. It posts a move at the present pointer
    // position, and fetching that move runs the mouse-over pass, which finds a under (40, 30).
    EXPECT_EQ(shell->HandleEvent(refresh), 1);
    ASSERT_EQ(shell->pendingCount, 1);
    TEvent move = Next();
    EXPECT_EQ(move.type, evMouseMove);
    EXPECT_EQ(move.where, TPoint(40, 30));
    EXPECT_EQ(MouseOverZone, a);
    EXPECT_EQ(a->enters, 1);
    shell->modalZone = nullptr;
    MouseOverZone = nullptr;
}

TEST_F(ShellTest, ExecHandsInputToTheModalZoneAndIdleEventsToTheTree) {
    // A member of the tree that, on the first idle turn, posts the command that ends the modal run.
    class IdlePoster : public Recorder {
    public:
        int16_t HandleEvent(TEvent& event) override {
            Recorder::HandleEvent(event);
            // The event is recorded just before, so the count is 1 on the first idle turn only.
            // Without this check each later idle turn would post the command again.
            if (event.type == evNothing && Count(evNothing) == 1) PostCommand(42);
            return 0;
        }
    };
    IdlePoster* child = new IdlePoster();
    shell->Add(child);
    Recorder modal;  // not in the tree
    modal.endOn = 42;
    // The run goes through command 7, then the key, then two empty turns: a clock event and an
    // evNothing. Those two go to the tree, where child posts 42, and that reaches modal and ends
    // the run.
    PostCommand(7);
    HeadlessPushKey('z');
    EXPECT_EQ(shell->Exec(&modal), 42);
    EXPECT_EQ(modal.Count(evCommand, 7), 1);
    EXPECT_EQ(modal.Count(evKeyDown), 1);
    EXPECT_EQ(modal.Count(evNothing), 0);
    EXPECT_EQ(modal.Count(evClock), 0);
    EXPECT_EQ(child->Count(evCommand), 0);
    EXPECT_EQ(child->Count(evKeyDown), 0);
    EXPECT_EQ(child->Count(evClock), 1);
    EXPECT_EQ(child->Count(evNothing), 1);
    EXPECT_EQ(shell->modalZone, nullptr);
}

TEST_F(ShellTest, ExecNestsAndRestoresTheOuterZone) {
    class Outer : public Recorder {
    public:
        // Hides the fixture's member of the same name inside this class, so the test must set it
        // before Exec.
        TShell* shell = nullptr;
        Recorder inner;
        TObject* modalDuringInner = nullptr;
        int32_t innerResult = 0;
        int16_t HandleEvent(TEvent& event) override {
            if (event.type == evCommand && event.command == 10) {
                TEvent end;
                end.type = evCommand;
                end.command = 20;
                // Posted before the inner run starts, 20 lies on top of the 30 already waiting.
                // The inner loop takes 20 first and ends without touching the outer command.
                shell->PutEvent(end);
                innerResult = shell->Exec(&inner);
                modalDuringInner = shell->modalZone;
                return 1;
            }
            return Recorder::HandleEvent(event);
        }
    };
    Outer outer;
    outer.shell = shell;
    outer.endOn = 30;
    outer.inner.endOn = 20;
    // The last posted comes first, so 10 starts the inner run while 30 stays behind to end the
    // outer one.
    PostCommand(30);
    PostCommand(10);
    EXPECT_EQ(shell->Exec(&outer), 30);
    EXPECT_EQ(outer.innerResult, 20);
    EXPECT_EQ(outer.modalDuringInner, &outer);
    EXPECT_EQ(outer.inner.Count(evCommand, 30), 0);  // the outer command waited for the outer loop
    EXPECT_EQ(shell->modalZone, nullptr);
}

TEST_F(ShellTest, MouseRefreshPostedInANestedRunFindsTheZoneUnderTheMouse) {
    // A dialog-like zone run by a nested Exec: it ends on the first key and notes what came before it.
    class Dialog : public TZone {
    public:
        using TZone::TZone;
        std::vector<uint32_t> kinds;
        int16_t HandleEvent(TEvent& event) override {
            kinds.push_back(event.type);
            if (event.type == evKeyDown) endState = cmOK;
            return TZone::HandleEvent(event);
        }
    };
    Dialog dialog(100, 100, 200, 100);
    Hover* button = new Hover(20, 20, 60, 20);  // screen (120, 120)-(179, 139)
    dialog.Add(button);
    MouseWarp(150, 130);  // the dialog comes up under a still pointer
    TEvent refresh;
    refresh.type = evCommand;
    refresh.command = cmMouseRefresh;
    shell->PutEvent(refresh);
    HeadlessPushKey('x');
    EXPECT_EQ(shell->Exec(&dialog), cmOK);
    EXPECT_EQ(MouseOverZone, button);
    EXPECT_EQ(button->enters, 1);
    EXPECT_TRUE(button->GetState(sfMouseIn));
    // The posted refresh comes before the key. evMouseOver precedes evMouseMove because the pass
    // runs while the move is being fetched, before the loop hands the move to the dialog.
    const std::vector<uint32_t> want = {evCommand, evMouseOver, evMouseMove, evKeyDown};
    EXPECT_EQ(dialog.kinds, want);
    MouseOverZone = nullptr;
}

TEST_F(ShellTest, ExecOfNoZoneReturnsAtOnce) { EXPECT_EQ(shell->Exec(nullptr), 0); }

// A saver that looks at the screen while it runs and ends itself with a key after some steps.
class WatchingSaver : public TScreenSaver {
public:
    int16_t endAfter = 6;
    bool screenBlack = true;
    int shapeSeen = -1;
    int movedTo = 0;
    explicit WatchingSaver(TShell* shell) : TScreenSaver(shell) {}
    void Step() override {
        if (HeadlessPixelRGB(0, 0) != 0 || HeadlessPixelRGB(GrMaxX(), GrMaxY()) != 0) screenBlack = false;
        shapeSeen = CurrentCursorShape;
        int x0 = MousePosX(), y0 = MousePosY();
        TScreenSaver::Step();
        if (MousePosX() != x0 || MousePosY() != y0) {
            ++movedTo;
            EXPECT_GE(MousePosX(), 20);
            EXPECT_LE(MousePosX(), GrMaxX() - 20);
            EXPECT_GE(MousePosY(), 20);
            EXPECT_LE(MousePosY(), GrMaxY() - 20);
        }
        HeadlessAdvanceClock(60);
        if (steps + 1 == endAfter) {
            if (endWith == evKeyDown) HeadlessPushKey('k');
            if (endWith == evMouseMove) HeadlessPushMove(300, 200);
            if (endWith == evLeftDown) HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
            if (endWith == 0) HeadlessPushButton(MOUSE_MIDDLE_BUTTON, 1);
            if (endWith == evWheel) HeadlessPushWheel(1);
        }
        // Input that did not wake it: a key, so that the run ends and the test can say so.
        if (steps == endAfter + 10) HeadlessPushKey('k');
    }
    uint32_t endWith = evKeyDown;  // the kind of input that wakes it; 0: a middle press, which has no kind
};

// The whole screen as one zone that keeps its damage and paints it on an idle turn, as the desktop does.
class ScreenFace : public TZone {
public:
    std::vector<TRect> damage;
    // GrMaxX and GrMaxY are the last pixel's coordinates, so the size is one more. The display
    // must be up before this zone is built.
    ScreenFace() : TZone(0, 0, int16_t(GrMaxX() + 1), int16_t(GrMaxY() + 1)) {}
    void Draw(const TRect& clip) override {
        SetColour(lcMidGrey);
        FilledBox(clip.a.x, clip.a.y, clip.b.x, clip.b.y);
    }
    void Invalidate(const TRect& rect) override { damage.push_back(rect); }
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evNothing) {
            for (const TRect& r : damage) Paint(r);
            damage.clear();
        }
        return TZone::HandleEvent(event);
    }
};

using ScreenSaver = LibraryTest;

class SaverShell : public TShell {
public:
    // A virtual call from the base constructor would not reach this override, so the saver is made
    // later, by InstallScreenSaver or when the shell takes its state.
    TScreenSaver* CreateScreenSaver() override { return new WatchingSaver(this); }
};

TEST_F(ScreenSaver, StartsAfterSixtyOneIdleSecondsAndRepaintsTheScreenWhenItEnds) {
    // Any key or mouse action ends it, a middle press and the wheel too; the input that does is not delivered.
    for (uint32_t endWith : {evKeyDown, evMouseMove, evLeftDown, uint32_t(0), evWheel}) {
        SCOPED_TRACE(endWith);
        ResetInput();
        SaverShell shell;
        shell.InstallScreenSaver();
        ScreenFace* screen = new ScreenFace();
        shell.Add(screen);
        screen->InvalidateAll();
        shell.modalZone = &shell;
        TEvent idle;
        idle.type = evNothing;
        shell.Dispatch(idle);  // paints the screen
        const uint32_t grey = HeadlessPixelRGB(GrMaxX(), GrMaxY());
        ASSERT_NE(grey, 0u);
        shell.pendingCount = 0;

        AlignToSecond();
        shell.SetScreenSaverDelay(60);
        auto* saver = static_cast<WatchingSaver*>(CurrentScreenSaver);
        saver->endWith = endWith;
        uint8_t shapeBefore = CurrentCursorShape;
        const long warps = HeadlessWarpCount();
        HeadlessAdvanceClock(6000);
        TEvent e;
        shell.GetEvent(e);
        EXPECT_EQ(saver->steps, 0) << "60 seconds are not enough";
        HeadlessAdvanceClock(99);
        shell.GetEvent(e);
        EXPECT_EQ(saver->steps, 0);
        HeadlessAdvanceClock(1);
        shell.GetEvent(e);
        EXPECT_EQ(saver->steps, saver->endAfter);
        EXPECT_EQ(e.type, 0u);
        EXPECT_TRUE(saver->screenBlack);
        EXPECT_EQ(saver->shapeSeen, 5);
        EXPECT_GE(saver->movedTo, 1);
        EXPECT_EQ(HeadlessWarpCount(), warps) << "the bubble wanders as a picture; the user's pointer stays";
        EXPECT_EQ(CurrentCursorShape, shapeBefore);

        // The input that ended it is not delivered; the next empty turn repaints the whole screen.
        shell.GetEvent(e);
        EXPECT_NE(e.type, endWith);
        EXPECT_FALSE(e.type & (evMouse | evKeyDown)) << e.type;
        ASSERT_EQ(screen->damage.size(), 1u);
        EXPECT_EQ(screen->damage[0], ScreenRect);
        shell.Dispatch(idle);
        EXPECT_EQ(HeadlessPixelRGB(GrMaxX(), GrMaxY()), grey);
        EXPECT_EQ(HeadlessPixelRGB(0, 0), grey);
        // The wake-up counts as activity: the saver does not come back at once.
        HeadlessAdvanceClock(100);
        shell.GetEvent(e);
        EXPECT_EQ(saver->steps, saver->endAfter);
        shell.modalZone = nullptr;
    }
}

TEST_F(ScreenSaver, AMiddlePressKeepsItAwayThoughNothingIsDelivered) {
    ResetInput();
    SaverShell shell;
    shell.InstallScreenSaver();
    shell.modalZone = &shell;
    AlignToSecond();
    shell.SetScreenSaverDelay(60);
    auto* saver = static_cast<WatchingSaver*>(CurrentScreenSaver);
    TEvent e;
    HeadlessAdvanceClock(5000);
    for (const int down : {1, 0}) {
        HeadlessPushButton(MOUSE_MIDDLE_BUTTON, down);
        shell.GetEvent(e);
        EXPECT_FALSE(e.type & (evMouse | evKeyDown)) << "the record has no kind for it: " << e.type;
    }
    // 61 seconds after the start, but 11 after the press: the saver stays away.
    HeadlessAdvanceClock(1100);
    shell.GetEvent(e);
    EXPECT_EQ(saver->steps, 0);
    EXPECT_EQ(LastActivity, ClockHundredths() / 100 - 11);
    shell.modalZone = nullptr;
}

// A saver that puts the pointer at one place and is woken by a key on its first step.
class WarpingSaver : public TScreenSaver {
public:
    explicit WarpingSaver(TShell* shell) : TScreenSaver(shell) {}
    void Step() override {
        MouseWarp(300, 300);
        HeadlessPushKey('k');
    }
};

class WarpingShell : public TShell {
public:
    TScreenSaver* CreateScreenSaver() override { return new WarpingSaver(this); }
};

TEST_F(ScreenSaver, AfterItTheZoneUnderTheMovedPointerHasTheMouse) {
    // The pointer rests on a, the saver leaves it on b: a press now must find b, not a.
    for (int suspended : {0, 1}) {
        SCOPED_TRACE(suspended);
        ResetInput();
        WarpingShell shell;
        shell.InstallScreenSaver();
        TZone root(0, 0, 640, 480);
        Hover* a = new Hover(10, 10, 100, 100);
        Hover* b = new Hover(250, 250, 100, 100);
        root.Add(a);
        root.Add(b);
        shell.modalZone = &root;
        shell.SetScreenSaverDelay(60);
        HeadlessPushMove(50, 50);
        TEvent e;
        shell.GetEvent(e);
        ASSERT_EQ(MouseOverZone, a);
        if (suspended) shell.SuspendMouseOver();  // a drag loop's own business: left alone
        // The clock was not aligned to a second in this test, so 62 seconds are used to be past
        // the 61-second edge wherever it started.
        HeadlessAdvanceClock(6200);
        shell.GetEvent(e);
        EXPECT_EQ(e.type, 0u);  // the saver ran; nothing is delivered
        EXPECT_EQ(MousePosX(), 300);
        // When not suspended, the pass is made again before GetEvent returns, although no move
        // event is delivered.
        EXPECT_EQ(MouseOverZone, suspended ? a : b);
        EXPECT_EQ(a->GetState(sfMouseIn) != 0, suspended != 0);
        EXPECT_EQ(b->GetState(sfMouseIn) != 0, suspended == 0);
        EXPECT_EQ(a->leaves, suspended ? 0 : 1);
        EXPECT_EQ(b->enters, suspended ? 0 : 1);
        shell.GetEvent(e);
        EXPECT_FALSE(e.type & (evMouse | evKeyDown)) << e.type;
        shell.ResumeMouseOver();
        shell.modalZone = nullptr;
        MouseOverZone = nullptr;
    }
}

TEST_F(ScreenSaver, ReplacingTheSaverAndDestroyingTheShellLeaveNoneBehind) {
    {
        SaverShell shell;
        // Called directly here; in the other tests it is reached through the first GetEvent or
        // Exec.
        shell.TakeShellState();  // the shell that runs installs its saver
        EXPECT_NE(CurrentScreenSaver, nullptr);
        EXPECT_EQ(CurrentScreenSaver->shell, &shell);
        shell.InstallScreenSaver();  // the first saver is destroyed, not leaked (the leak checker sees it)
        EXPECT_NE(dynamic_cast<WatchingSaver*>(CurrentScreenSaver), nullptr);
    }
    EXPECT_EQ(CurrentScreenSaver, nullptr);
}

// Who owns the shell-wide state (the delayed command, the screen saver, the double-click limit), and the
// Insert toggle in the keyboard flags.

using ShellState = LibraryTest;

TEST_F(ShellState, RunningShellResetsTheShellWideState) {
    // Stale values in the globals, as an earlier shell might leave them. Building the next shell
    // does not reset them; its first GetEvent does.
    DoubleClickLimit = 5;
    LastLeftPress = 1234;
    DelayedCommand = 9;
    MouseOverSuspended = 1;
    TShell shell;
    EXPECT_EQ(shell.pendingCount, 0);
    EXPECT_EQ(shell.lastClock.hours, 25);
    EXPECT_EQ(shell.IsFocused(), 1);
    EXPECT_STREQ(shell.className, "TShell");
    TEvent first;
    shell.GetEvent(first);
    EXPECT_EQ(DoubleClickLimit, 20);
    EXPECT_EQ(LastLeftPress, -10000);
    EXPECT_EQ(DelayedCommand, 0);
    EXPECT_EQ(MouseOverSuspended, 0);
}

// A saver the tests can tell from the plain one.
class OwnSaver : public TScreenSaver {
public:
    explicit OwnSaver(TShell* shell) : TScreenSaver(shell) {}
};

class RunningShell : public TShell {
public:
    TScreenSaver* CreateScreenSaver() override { return new OwnSaver(this); }
};

// Ends its modal run on the first command it sees.
class EndsOnCommand : public TObject {
public:
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evCommand) endState = event.command;
        return 1;
    }
};

// Runs the shell's modal loop for one posted command.
void RunOnce(TShell& shell) {
    EndsOnCommand zone;
    TEvent end;
    end.type = evCommand;
    end.command = 4242;
    shell.PutEvent(end);
    ASSERT_EQ(shell.Exec(&zone), 4242);
}

std::string StoredShellFile() { return "/tmp/kavro-shell-state-" + std::to_string(getpid()) + ".stm"; }

TAtom* LoadStoredShell() {
    const std::string path = StoredShellFile();
    {
        TShell stored;
        ErrorCode = 0;
        TStream out(path.c_str(), smWrite);
        stored.Store(out);
        out.Close();
    }
    TAtom* loaded = nullptr;
    {
        TStream in(path.c_str(), smRead);
        loaded = LoadObject(in);
    }
    std::remove(path.c_str());
    return loaded;
}

struct BuildCase {
    const char* what;
    std::function<TAtom*()> build;
};

TEST_F(ShellState, ShellsBuiltOrLoadedDuringARunLeaveItsStateAlone) {
    const BuildCase cases[] = {
        {"the register's prototype built again", [] { return RegisteredPrototype(TShell::ClassId)->Build(); }},
        {"a shell made by hand", [] { return static_cast<TAtom*>(new TShell()); }},
        {"a shell loaded from a stream", LoadStoredShell},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetInput();
        RunningShell* running = new RunningShell();
        running->InstallScreenSaver();  // as an application does once its final class is in force
        running->SetScreenSaverDelay(30000);
        RunOnce(*running);
        TScreenSaver* saver = CurrentScreenSaver;
        ASSERT_NE(dynamic_cast<OwnSaver*>(saver), nullptr);
        ASSERT_EQ(saver->shell, running);

        // A held repeating button has its repeat waiting; the application chose its double-click limit.
        int target = 0;
        running->PostDelayed(cmRepeat, 30, &target);
        DoubleClickLimit = 35;
        MouseOverSuspended = 1;

        ErrorCode = 0;
        TAtom* other = c.build();
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(ErrorCode, 0);
        ASSERT_NE(dynamic_cast<TShell*>(other), nullptr);
        EXPECT_EQ(DelayedCommand, cmRepeat);
        EXPECT_EQ(CurrentScreenSaver, saver);
        EXPECT_EQ(DoubleClickLimit, 35);
        EXPECT_EQ(MouseOverSuspended, 1);
        delete other;
        EXPECT_EQ(CurrentScreenSaver, saver) << "the run keeps its screen saver";
        MouseOverSuspended = 0;

        // The repeat still arrives, for the button it names.
        HeadlessAdvanceClock(31);
        TEvent e;
        running->GetEvent(e);
        EXPECT_EQ(e.type, evCommand);
        EXPECT_EQ(e.command, cmRepeat);
        EXPECT_EQ(e.object, &target);
        delete running;
        EXPECT_EQ(CurrentScreenSaver, nullptr);
        DoubleClickLimit = DefaultDoubleClickLimit;
    }
}

TEST_F(ShellState, TheShellThatRunsTakesTheStateOnceAndGivesItUpWhenDestroyed) {
    // Two ways of running: the modal loop, and a turn-by-turn loop that only fetches events.
    for (int byExec : {1, 0}) {
        SCOPED_TRACE(byExec ? "Exec" : "GetEvent");
        ResetInput();
        DoubleClickLimit = 5;
        LastLeftPress = 1234;
        DelayedCommand = 9;
        MouseOverSuspended = 1;
        RunningShell* shell = new RunningShell();
        shell->SetScreenSaverDelay(30000);
        EXPECT_EQ(DoubleClickLimit, 5) << "building a shell is not running it";
        EXPECT_EQ(DelayedCommand, 9);
        EXPECT_EQ(dynamic_cast<OwnSaver*>(CurrentScreenSaver), nullptr);
        if (byExec) {
            RunOnce(*shell);
        } else {
            TEvent e;
            shell->GetEvent(e);
            EXPECT_NE(e.type, evCommand) << "the stale delayed command is gone";
        }
        EXPECT_EQ(DoubleClickLimit, DefaultDoubleClickLimit);
        EXPECT_EQ(LastLeftPress, -10000);
        EXPECT_EQ(DelayedCommand, 0);
        EXPECT_EQ(MouseOverSuspended, 0);
        ASSERT_NE(dynamic_cast<OwnSaver*>(CurrentScreenSaver), nullptr);
        EXPECT_EQ(CurrentScreenSaver->shell, shell);

        // Running again is no new start: what was set meanwhile stays.
        TScreenSaver* saver = CurrentScreenSaver;
        DoubleClickLimit = 33;
        RunOnce(*shell);
        EXPECT_EQ(DoubleClickLimit, 33);
        EXPECT_EQ(CurrentScreenSaver, saver);
        delete shell;
        EXPECT_EQ(CurrentScreenSaver, nullptr);
        DoubleClickLimit = DefaultDoubleClickLimit;
    }
}

TEST_F(ShellState, TheInsertKeyTogglesTheInsertBitOfTheKeyboardFlags) {
    ResetInput();
    TShell shell;
    shell.SetScreenSaverDelay(30000);
    HeadlessSetShift(kbLeftShift);
    for (uint16_t start : {uint16_t(1), uint16_t(0)}) {
        SCOPED_TRACE(start);
        InsertMode = start;
        EXPECT_EQ(ShiftState(), start ? kbInsState | kbLeftShift : kbLeftShift);
        HeadlessPushKey(KEY_SCAN + 0x52);  // Insert
        TEvent e;
        shell.GetEvent(e);
        EXPECT_EQ(InsertMode, start ? 0 : 1);
        EXPECT_EQ(ShiftState(), start ? kbLeftShift : kbInsState | kbLeftShift);
    }
    HeadlessSetShift(0);
    InsertMode = 1;
}

}  // namespace
