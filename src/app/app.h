/// \file
/// The application object: starts every library module in a fixed order, runs the main loop and closes
/// the modules again in the reverse order, exactly once.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/object.h"
#include "shell/shell.h"

namespace kavro {

class TDesktop;
class TMenu;
class TZone;

/// The application: the root of a program, which starts the toolkit, runs the main loop and closes it all.
/// A program derives its own class from TApp, builds its menu bar in CreateMenu, answers its commands in
/// HandleEvent, and calls Run. Init starts the modules (the trace, the register, graphics, the desktop and the
/// menu bar); Run's end closes them in the reverse order, destroying the desktop with every window.
class TApp : public TShell {
public:
    KAVRO_CLASS_MEMBERS(TApp);

    /// Nothing is started; this is the form the class register builds.
    TApp();
    /// The default initialisation, then Init with the program file's name (argv[0]). Init calls the
    /// factories (CreateScreenSaver, CreateDesktop, CreateMenu); from this constructor they are TApp's own,
    /// so an application that overrides them builds with TApp() and calls Init in its own constructor.
    explicit TApp(const char* programName);
    /// Runs Close, unless it already ran (Run's end closes): for an application that never ran, after the
    /// derived part is gone, so such an application's windows must not reach into that part as they go.
    ~TApp() override;

    TAtom* Build() override;
    /// The shell's handling, then cmQuit, which ends Run when CanQuit agrees (consumed either way).
    int16_t HandleEvent(TEvent& event) override;
    /// Tab and Shift+Tab, then the hot keys of the menu bar's entries: the first match posts its command.
    int16_t HandleKey(uint16_t key, uint16_t shift) override;
    /// The desktop the application shows (a plain TDesktop).
    virtual TDesktop* CreateDesktop();
    /// Fills the menu bar; the default is one entry "&Quit" with Alt+Q posting cmQuit.
    virtual void CreateMenu(TMenu* menu);
    /// Nonzero when the application may end now (always, by default).
    virtual int16_t CanQuit();

    /// Runs zone (a new zone, usually a dialog, which the call takes over and destroys) as a modal dialog on
    /// the desktop. data, when given, is handed to the zone first and filled from it only when the result
    /// is cmOK. Returns the command that ended the run; 0 for a null zone or when there is no desktop. A zone
    /// that has a parent already (a dialog on the desktop) is refused with a trace line and left as it is.
    int32_t ExecView(TZone* zone, void* data);
    /// The same with a typed record, filled on cmOK: before anything is touched, the record must be the
    /// zone's DataSize bytes (frames/dialog.h says how a dialog's record is laid out); a mismatch is a
    /// programming error that ends the program, naming the zone's class and both sizes.
    template <class Record, class = EnableIfRecord<Record>>
    int32_t ExecView(TZone* zone, Record& record) {
        static_assert(IsPlainRecord<Record>, "a record is plain bytes that ExecView can fill");
        return ExecRecord(zone, &record, sizeof record);
    }

    /// Starts the modules (trace, register, set-up, graphics, gadgets, tools), the desktop and the menu bar,
    /// for the program file programName (argv[0]); TApp(programName) calls it.
    void Init(const char* programName);
    /// The main loop until cmQuit, then Close: the desktop with every window goes while the derived
    /// application is whole, so its destructor needs nothing of its own. Work to save goes in CanQuit.
    ///@{
    void Run();
    void Close();  ///< once: later calls do nothing
    ///@}

    TApp(const TApp&) = delete;
    TApp& operator=(const TApp&) = delete;

protected:
    /// ExecView with a record of size bytes, once CheckRecordSize agrees; a refused zone is destroyed
    /// unless it stands in a tree, and the record is left as it was.
    int32_t ExecRecord(TZone* zone, void* data, size_t size);

    uint8_t closed;  ///< 1 once Close has run (or when nothing was started)
};

/// The running application (set at the end of Init).
extern TApp* Application;

}  // namespace kavro
