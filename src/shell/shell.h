/// \file
/// The shell: turns the mouse layer, the clock and the stack of posted events into one stream of events,
/// runs the modal loop that hands them to the object tree, and does the idle work (mouse-over pass, the
/// Insert key's mode switch, the one delayed command, the clock event once a second, the screen saver).
/// The application object derives from it and is the root of the object tree.
#pragma once
#include <cstdint>

#include "core/datetime.h"
#include "core/object.h"
#include "core/event.h"
#include "graphics/zone.h"  // MouseOverZone, the cursor shapes

namespace kavro {

class TShell;

/// Room in the stack of posted events; a PutEvent beyond it is dropped.
constexpr int16_t ShellPendingSize = 50;
/// Default longest gap, in hundredths, between two left presses that make a double click.
constexpr int32_t DefaultDoubleClickLimit = 20;

/// Runs while the user is away: blacks the screen and moves a sleep cursor about once a second.
class TScreenSaver {
public:
    TShell* shell;    ///< the shell that made it
    int16_t steps;    ///< Step calls in the current run
    int32_t lastMove; ///< second at which the cursor last moved

    explicit TScreenSaver(TShell* shell);  ///< a saver for shell, not running
    /// Clips to the whole screen, fills it black, shows the sleep cursor (csSleep).
    virtual void Start();
    /// At most once a second: moves the cursor to a random place 20 pixels or more inside the screen.
    virtual void Step();
    /// Brings back the cursor shape that was shown before Start.
    virtual void Stop();
    /// While it runs, the hundredths until its picture next changes (0: at the next Step): the program sleeps
    /// that long. The plain saver's changes once a second, when the cursor moves.
    virtual int32_t HundredthsUntilStep() const;
    /// Savers are owned by the shell module (see InstallScreenSaver), so they are destroyed through this.
    virtual ~TScreenSaver();
};

/// The event loop: the root of the object tree, which fetches every event and hands it to the tree.
/// Exec runs a modal loop for one zone until its endState is set; the application's Run is the outermost one.
/// PutEvent and the objects' PostCommand stack posted events here; the last posted is fetched first.
class TShell : public TObject {
public:
    KAVRO_CLASS_MEMBERS(TShell);

    TEvent pending[ShellPendingSize];  ///< posted events not yet fetched; the last posted is fetched first
    int16_t pendingCount;              ///< valid entries at the start of pending
    TLink<TObject> modalZone;          ///< the zone the running Exec serves; none once it is destroyed
    TDateTime lastClock;               ///< time of day of the last evClock (25:70:70 at start)
    int16_t modalRuns = 0;             ///< runs of Exec going on now for zones other than the shell, nested

    TShell();  ///< the default form, which the class register and the loader build
    ~TShell() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The object's handling (Tab, Shift+Tab, hot keys), then cmMouseRefresh: queue a mouse move at the
    /// pointer's current position.
    int16_t HandleEvent(TEvent& event) override;
    /// Fills event with the next event; never leaves it empty (evNothing at the least).
    void GetEvent(TEvent& event) override;
    /// Pushes a copy of event on the stack of posted events, unless it holds 50 already.
    void PutEvent(TEvent& event) override;
    /// The shell is the root of every focus chain.
    int16_t IsFocused() override;
    /// A new screen saver bound to this shell; an application overrides it to bring its own.
    virtual TScreenSaver* CreateScreenSaver();

    /// Makes a saver from CreateScreenSaver (the most derived class's) the current screen saver.
    void InstallScreenSaver();
    /// Makes this the shell that owns the shell-wide state: resets the marked items below and installs this
    /// shell's screen saver unless it has one already. A shell takes it when it starts to run (its first
    /// Exec or GetEvent; the application at its start); building or loading one leaves the state alone.
    void TakeShellState();
    /// The modal loop: hands every event to zone (clock and idle events to the whole tree) until zone's end
    /// state is nonzero, and returns it. Nests. A zone destroyed during its run ends it with cmCancel and a
    /// trace line (a zone ends its run by setting its end state).
    int32_t Exec(TObject* zone);
    /// One turn of the modal loop, the only one there is (Exec runs it, and so do tests turn by turn): the next
    /// event to the whole tree (clock and idle events) or to modalZone (the shell itself when it has none), and
    /// a mouse refresh the modal zone of a nested run left unhandled to the shell. Returns the event as fetched.
    TEvent Turn();
    /// Idle seconds before the screen saver runs; restarts the idle time.
    void SetScreenSaverDelay(int16_t seconds);
    /// The one delayed command: fires as an evCommand on the first empty turn more than delay hundredths
    /// after this call. A new call replaces a waiting one.
    void PostDelayed(int32_t command, int32_t delay, void* object);
    /// While suspended, mouse moves are delivered without the mouse-over pass (drag loops use it).
    ///@{
    void SuspendMouseOver();
    void ResumeMouseOver();
    ///@}

    /// One event from the mouse layer into event, its kind from the kit's table of input kinds (double clicks
    /// found here); leaves event untouched when the layer has nothing, or input the record has no kind for (the
    /// middle button). Returns nonzero when input was read, delivered or not.
    int16_t ReadInput(TEvent& event);
    /// The delayed command, else an evClock when the time of day changed; else event stays empty.
    void CheckTimers(TEvent& event);
    /// Hundredths until the next timed thing is due (the delayed command, the clock event, the screen saver;
    /// while the saver runs, its next step); 0 when one is due now. What the idle wait may sleep, by the same
    /// rules as the checks.
    int32_t HundredthsUntilDue() const;
    /// The time of day differs from the last clock event's.
    bool ClockChanged() const;
    /// Runs the current screen saver until input arrives; the input that ends it is dropped.
    void RunScreenSaver();
};

/// \cond internal
/// Shell-wide state, one copy for the process; the shell that runs resets the marked items when it takes
/// the state (TakeShellState).
///@{
extern TScreenSaver* CurrentScreenSaver;  ///< reset; owned: replacing it destroys the previous one
extern int32_t ScreenSaverDelay;          ///< seconds (the application sets 60)
extern int32_t LastActivity;              ///< second of the last input event or screen-saver end
extern int32_t DoubleClickLimit;          ///< reset to 20 hundredths
extern int32_t LastLeftPress;             ///< reset to -10000; -10000 again after a double click
extern int32_t DelayedCommand;            ///< reset to 0: none
extern int32_t DelayedStart;
extern int32_t DelayedTicks;
extern void* DelayedObject;
///@}
/// MouseOverZone (declared with the zone) is reset with them.
extern int16_t MouseOverSuspended;        ///< reset to 0
/// \endcond

/// The shell at the root of the tree atom lives in, or null.
TShell* ShellAbove(TAtom* atom);
/// The inner loop of the drags (frame corners, title bar, lift thumb): reads events through from (up to the
/// shell) and drops them until the left button is released, with the shell's mouse-over pass suspended
/// meanwhile. Returns 1 with the release in release; 0 at once when from is not in a tree that reaches a
/// shell (nothing could ever release it).
int16_t WaitLeftRelease(TObject* from, TEvent& release);

}  // namespace kavro
