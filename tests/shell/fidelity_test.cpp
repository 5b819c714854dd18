// Who owns the shell-wide state (the delayed command, the screen saver, the double-click limit), and the
// Insert toggle in the keyboard flags.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/atom.h"
#include "core/basic.h"
#include "core/errors.h"
#include "core/stream.h"
#include "core/utils.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "support/library.h"

using namespace kavro;

namespace {

using ShellState = LibraryTest;

void EmptyInput() {
    MouseUnInit();
    MouseInit();
    MouseWarp(0, 0);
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

std::string StoredShellFile() { return "/tmp/kavro-shell-fidelity-" + std::to_string(getpid()) + ".stm"; }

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
        EmptyInput();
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
        EmptyInput();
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
    EmptyInput();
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
