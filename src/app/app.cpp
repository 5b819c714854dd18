#include "app/app.h"

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "graphics/graphics.h"
#include "gadgets/gadgets.h"
#include "mechanism/mechanism.h"
#include "windows/desktop.h"

uint16_t TApp::ClassId = 0;
const char* const TApp::ClassName = "TApp";

TApp* Application = nullptr;

TApp::TApp() : closed(1) {
    classId = ClassId;
    className = ClassName;
}

TApp::TApp(const char* programName) : TApp() { Init(programName); }

TApp::~TApp() {
    if (!closed) Close();
    if (Application == this) Application = nullptr;
}

TAtom* TApp::Build() { return new TApp(); }

int16_t TApp::HandleEvent(TEvent& event) {
    if (TShell::HandleEvent(event)) return 1;
    if (event.type == evCommand && event.command == cmQuit) {
        endState = cmQuit;
        return 1;
    }
    return 0;
}

TDesktop* TApp::CreateDesktop() {
    Trace("TApp::DesktopCreation\n");
    return new TDesktop();
}

void TApp::Init(const char* programName) {
    closed = 0;
    TraceOpen(1);
    Trace("Initialisation...\n");
    ErrorInit();
    InitBasic(programName);

    // Mechanism module: class register and its log, set-up file, clipboard.
    InitMechanism();

    ConsolePrint("\nPress a key...\n");
    ConsoleReadKey();

    // Graphics: graphics mode from the set-up, colours, cursors, mouse, bitmaps, fonts.
    InitGraphics();
    // Boxes module.
    // Gadgets module.
    GadgetsStart();
    // Tools module.
    // Screen saver (this object's final class is in force now), desktop, phase windows, screen-saver delay,
    // Application, menu bar.
    InstallScreenSaver();
    Add(CreateDesktop());
    // Phase windows.
    SetScreenSaverDelay(60);
    Application = this;
    // Menu bar.
}

void TApp::Run() {
    Trace("Application begins...\n\n");
    TraceIndent();

    // The shell's modal loop, with this object as the modal zone.
    Exec(this);

    TraceUnindent();
    Trace("\nApplication finished\n\n");
}

void TApp::Close() {
    // An explicit Close followed by the destructor must not close the modules twice.
    if (closed) return;
    closed = 1;

    // Children of the application (desktop, windows, menu bar).
    TAtom::Remove();
    while (firstChild != nullptr) delete firstChild;
    // Tools module.
    // Gadgets module.
    GadgetsClose();
    // Boxes module.
    // Graphics: back to text mode.
    CloseGraphics();
    // Mechanism module.
    CloseMechanism();

    CloseBasic();
    ErrorClose();
    TraceClose();
}
