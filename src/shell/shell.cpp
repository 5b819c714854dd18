#include "shell/shell.h"

#include <algorithm>

#include "core/basic.h"
#include "core/trace.h"
#include "graphics/colors.h"
#include "kit/kit.h"

namespace kavro {

KAVRO_CLASS(TShell);

TScreenSaver* CurrentScreenSaver = nullptr;
int32_t ScreenSaverDelay = 0;
int32_t LastActivity = 0;
int32_t DoubleClickLimit = DefaultDoubleClickLimit;
int32_t LastLeftPress = -10000;
int32_t DelayedCommand = 0;
int32_t DelayedStart = 0;
int32_t DelayedTicks = 0;
void* DelayedObject = nullptr;
int16_t MouseOverSuspended = 0;

namespace {

int32_t NowSeconds() { return ClockHundredths() / 100; }

// The saver whose run is going on (RunScreenSaver); none between runs. Nothing else is due meanwhile.
TScreenSaver* RunningSaver = nullptr;

// The saver is reachable only through CurrentScreenSaver, so replacing it would lose the old one for good:
// the module destroys it instead.
void ReplaceScreenSaver(TScreenSaver* saver) {
    TScreenSaver* old = CurrentScreenSaver;
    CurrentScreenSaver = saver;
    if (old != nullptr && old != saver) {
        if (RunningSaver == old) RunningSaver = nullptr;
        delete old;
    }
}

// The shell whose outermost Exec is running; closing the window posts cmQuit to it.
TShell* RunningShell = nullptr;

// The shell that took the shell-wide state (see TakeShellState); none before the first one runs.
TShell* StateOwner = nullptr;

void CloseRequested() {
    if (RunningShell != nullptr) RunningShell->PostCommand(cmQuit);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Screen saver

TScreenSaver::TScreenSaver(TShell* shell_) : shell(shell_), steps(0), lastMove(0) {}

TScreenSaver::~TScreenSaver() {}

void TScreenSaver::Start() {
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    GrFilledBox(0, 0, GrMaxX(), GrMaxY(), LibraryColors[lcBlack]);
    TZone::SetCursorShape(csSleep);
    lastMove = NowSeconds();
}

void TScreenSaver::Step() {
    int32_t now = NowSeconds();
    if (now - lastMove < 1) return;
    int16_t y = int16_t(20 + Random(int16_t(GrMaxY() - 40)));
    int16_t x = int16_t(20 + Random(int16_t(GrMaxX() - 40)));
    // The bubble wanders as a picture: the user's pointer stays where they left it, over another program maybe.
    MouseMoveCursor(x, y);
    lastMove = now;
}

void TScreenSaver::Stop() { TZone::RestoreCursorShape(); }

int32_t TScreenSaver::HundredthsUntilStep() const { return std::max((lastMove + 1) * 100 - ClockHundredths(), 0); }

// ---------------------------------------------------------------------------------------------------------------
// Shell

// Shells are built as the register's prototype, by the loader and by hand, often while another one runs:
// building one leaves the shell-wide state alone. The shell that runs takes it (TakeShellState).
TShell::TShell() : pendingCount(0) {
    lastClock.hours = 25;
    lastClock.minutes = 70;
    lastClock.seconds = 70;
}

TShell::~TShell() {
    // A saver bound to this shell would point at freed memory.
    if (CurrentScreenSaver != nullptr && CurrentScreenSaver->shell == this) ReplaceScreenSaver(nullptr);
    if (StateOwner == this) StateOwner = nullptr;
    if (RunningShell == this) {
        RunningShell = nullptr;
        GrSetCloseRequestHook(nullptr);
    }
}

TAtom* TShell::Build() { return new TShell(); }

TScreenSaver* TShell::CreateScreenSaver() { return new TScreenSaver(this); }

void TShell::InstallScreenSaver() { ReplaceScreenSaver(CreateScreenSaver()); }

void TShell::TakeShellState() {
    StateOwner = this;
    DoubleClickLimit = DefaultDoubleClickLimit;
    LastLeftPress = -10000;
    DelayedCommand = 0;
    MouseOverZone = nullptr;
    MouseOverSuspended = 0;
    // A saver this shell installed itself before it ran (the application does at its start) is kept.
    if (CurrentScreenSaver == nullptr || CurrentScreenSaver->shell != this) InstallScreenSaver();
}

int16_t TShell::IsFocused() { return 1; }

void TShell::PutEvent(TEvent& event) {
    if (pendingCount >= ShellPendingSize) return;
    pending[pendingCount] = event;
    pendingCount = int16_t(pendingCount + 1);
}

int16_t TShell::HandleEvent(TEvent& event) {
    if (TObject::HandleEvent(event)) return 1;
    if (event.type == evCommand && event.command == cmMouseRefresh) {
        TEvent move;
        move.type = evMouseMove;
        move.where = TPoint(int16_t(MousePosX()), int16_t(MousePosY()));
        PutEvent(move);
        return 1;
    }
    return 0;
}

void TShell::SetScreenSaverDelay(int16_t seconds) {
    LastActivity = NowSeconds();
    ScreenSaverDelay = seconds;
}

void TShell::PostDelayed(int32_t command, int32_t delay, void* object) {
    DelayedCommand = command;
    DelayedTicks = delay;
    DelayedObject = object;
    DelayedStart = ClockHundredths();
}

void TShell::SuspendMouseOver() { MouseOverSuspended = 1; }
void TShell::ResumeMouseOver() { MouseOverSuspended = 0; }

// The notches and the axis of a wheel, in the two argument fields that only a command gives a meaning to
// otherwise (core/event.h).
static void ReadWheel(const MouseEvent& m, TEvent& event) {
    event.longArg = m.steps;
    event.byteArg = m.flags & MOUSE_HWHEEL ? whHorizontal : whVertical;
}

int16_t TShell::ReadInput(TEvent& event) {
    MouseEvent m;
    if (!MouseGetEvent(MOUSE_ALL, &m)) return 0;
    const KitInputKind* input = KitInputKindOf(m.flags);
    if (input == nullptr) return 0;
    // Input the record has no kind for is read all the same: it keeps the screen saver away and ends it.
    if (input->eventKind == 0) return 1;
    uint32_t kind = input->eventKind;
    if (kind == evLeftDown) {
        const int32_t now = ClockHundredths();
        if (now - LastLeftPress > DoubleClickLimit) {
            LastLeftPress = now;
        } else {
            kind = evDoubleClick;
            LastLeftPress = -10000;
        }
    }
    event.type = kind;
    event.where = TPoint(int16_t(m.x), int16_t(m.y));
    event.buttons = uint16_t(m.buttons);
    event.shift = m.shift;
    event.key = KeyFromKitKey(uint16_t(m.key));
    if (kind == evWheel) ReadWheel(m, event);
    return 1;
}

bool TShell::ClockChanged() const {
    const TDateTime time;
    return time.seconds != lastClock.seconds || time.minutes != lastClock.minutes || time.hours != lastClock.hours;
}

int32_t TShell::HundredthsUntilDue() const {
    if (RunningSaver != nullptr) return std::max(RunningSaver->HundredthsUntilStep(), int32_t(0));
    const int32_t now = ClockHundredths();
    // The clock event is due on the first empty turn after a change of the time of day (the start, the screen
    // saver); after that, the next change comes when the clock reaches the next whole second.
    if (ClockChanged()) return 0;
    int32_t wait = (now / 100 + 1) * 100 - now;
    // The screen saver starts once the whole seconds since the last input pass its delay.
    if (CurrentScreenSaver != nullptr) wait = std::min(wait, (LastActivity + ScreenSaverDelay + 1) * 100 - now);
    // The delayed command fires on the first empty turn more than its delay after it was posted.
    if (DelayedCommand != 0) wait = std::min(wait, DelayedStart + DelayedTicks + 1 - now);
    return std::max(wait, int32_t(0));
}

void TShell::CheckTimers(TEvent& event) {
    const int32_t now = ClockHundredths();
    if (DelayedCommand != 0 && now - DelayedStart > DelayedTicks) {
        event.type = evCommand;
        event.command = DelayedCommand;
        event.object = DelayedObject;
        DelayedCommand = 0;
        return;
    }
    if (ClockChanged()) {
        const TDateTime time;
        lastClock.hours = time.hours;
        lastClock.minutes = time.minutes;
        lastClock.seconds = time.seconds;
        event.type = evClock;
    }
}

void TShell::RunScreenSaver() {
    TScreenSaver* saver = CurrentScreenSaver;
    if (saver == nullptr) return;
    saver->steps = 0;
    saver->Start();
    // Each empty read sleeps in the kit until input comes or the saver's picture next changes.
    RunningSaver = saver;
    TEvent scratch;
    do {
        saver->Step();
        saver->steps = int16_t(saver->steps + 1);
    } while (!ReadInput(scratch));
    RunningSaver = nullptr;
    saver->Stop();
}

// Asks every zone of the modal tree whether the mouse is inside it, then tells the zone that lost the
// mouse and the one that gained it.
static void MouseOverPass(TShell* shell, TEvent& event) {
    TZone* old = MouseOverZone;
    MouseOverZone = nullptr;
    event.type = evMouseOver;
    if (shell->modalZone != nullptr) shell->modalZone->Dispatch(event);
    event.type = evMouseMove;
    if (MouseOverZone != old) {
        if (old != nullptr) old->MouseLeave();
        if (MouseOverZone != nullptr)
            MouseOverZone->MouseEnter();
        else
            TZone::SetCursorShape(csArrow);
    }
}

void TShell::GetEvent(TEvent& event) {
    // The shell asked for events is the one that runs, whether by Exec or by a loop of its own.
    if (StateOwner != this) TakeShellState();
    event.type = 0;
    if (pendingCount > 0) {
        pendingCount = int16_t(pendingCount - 1);
        event = pending[pendingCount];
        // A posted event goes out as it was put, except a mouse move: it is posted (cmMouseRefresh) to find
        // the zone under the mouse again, so it gets the mouse-over pass that a move of the mouse gets.
        if (event.type == evMouseMove && MouseOverSuspended == 0) MouseOverPass(this, event);
        return;
    }
    int16_t input = ReadInput(event);
    if (event.type == evMouseMove && MouseOverSuspended == 0) MouseOverPass(this, event);
    if (event.type == evKeyDown && event.key == kbInsert) {
        event.type = evCommand;
        event.command = cmInsertMode;
        if (modalZone != nullptr) modalZone->Dispatch(event);
        InsertMode = InsertMode ? 0 : 1;
        event.type = evCommand;
        event.command = cmInsertMode;
        if (modalZone != nullptr) modalZone->Dispatch(event);
        event.type = 0;
    }
    // Any input keeps the screen saver away, the Insert key included: its event is used up by the mode
    // switch above, but someone pressed it.
    if (input) {
        LastActivity = NowSeconds();
    } else if (NowSeconds() - LastActivity > ScreenSaverDelay && CurrentScreenSaver != nullptr) {
        RunScreenSaver();
        // The zones under the shell (the desktop) are the whole picture the saver blacked out.
        for (TAtom* child = firstChild; child != nullptr; child = child->next)
            if (TZone* zone = AtomCast<TZone>(child)) zone->InvalidateAll();
        LastActivity = NowSeconds();
        // The saver moved the pointer: without a new pass, the zone that had the mouse before it would
        // take the next press at the pointer's new place. Nothing is delivered.
        if (MouseOverSuspended == 0) {
            event.where = TPoint(int16_t(MousePosX()), int16_t(MousePosY()));
            event.buttons = 0;
            MouseOverPass(this, event);
        }
        event.type = 0;
        return;
    }
    if (event.type == 0) CheckTimers(event);
    if (event.type == 0) event.type = evNothing;
}

TEvent TShell::Turn() {
    if (modalZone == nullptr) modalZone = this;
    TEvent event;
    GetEvent(event);
    const TEvent fetched = event;
    if ((event.type & 0xFFFF) & evBroadcast) {
        Dispatch(event);
    } else {
        modalZone->Dispatch(event);
        // A window that comes up posts a mouse refresh; in a nested run (a dialog) the modal zone is not the
        // shell and would leave the command unhandled, so the zone under the mouse would stay unknown until
        // the mouse moved: the shell's own handling queues the move all the same.
        if (modalZone != this && event.type == evCommand && event.command == cmMouseRefresh)
            TShell::HandleEvent(event);
    }
    return fetched;
}

int32_t TShell::Exec(TObject* zone) {
    if (zone == nullptr) return 0;
    if (StateOwner != this) TakeShellState();
    TLink<TObject> savedZone;
    savedZone = static_cast<TObject*>(modalZone);
    modalZone = zone;
    TLink<TObject> running;
    running = zone;
    const char* name = zone->className ? zone->className : "zone";
    bool outermost = RunningShell == nullptr;
    if (outermost) {
        RunningShell = this;
        GrSetCloseRequestHook(CloseRequested);
    }
    zone->endState = 0;
    const int16_t modal = zone != this ? 1 : 0;
    modalRuns = int16_t(modalRuns + modal);
    do {
        Turn();
    } while (running && running->endState == 0);
    modalRuns = int16_t(modalRuns - modal);
    if (outermost && RunningShell == this) {
        RunningShell = nullptr;
        GrSetCloseRequestHook(nullptr);
    }
    modalZone = static_cast<TObject*>(savedZone);
    if (!running) {
        Trace("TShell::Exec: the %s it ran was destroyed during its run; the run ends with cmCancel\n", name);
        return cmCancel;
    }
    return zone->endState;
}

// ---------------------------------------------------------------------------------------------------------------
// Drags

TShell* ShellAbove(TAtom* atom) {
    for (TAtom* a = atom; a; a = a->parent) {
        if (TShell* shell = dynamic_cast<TShell*>(a)) return shell;
    }
    return nullptr;
}

int16_t WaitLeftRelease(TObject* from, TEvent& release) {
    TShell* shell = ShellAbove(from);
    if (!shell) {
        release = TEvent();
        return 0;
    }
    shell->SuspendMouseOver();
    int16_t released = 0;
    for (;;) {
        release = TEvent();
        from->GetEvent(release);
        if (release.type == evLeftUp) {
            released = 1;
            break;
        }
    }
    shell->ResumeMouseOver();
    return released;
}

}  // namespace kavro
