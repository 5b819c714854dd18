#include "app/app.h"

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "mechanism/mechanism.h"

TApp::TApp() : closed(1) {}

TApp::TApp(const char* programName) : TApp() { Init(programName); }

TApp::~TApp() {
    if (!closed) Close();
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
    // Boxes module.
    // Gadgets module.
    // Tools module.
    // Screen saver, desktop, phase windows, screen-saver delay, Application, menu bar.
}

void TApp::Run() {
    Trace("Application begins...\n\n");
    TraceIndent();

    // The shell's modal loop, with this object as the modal zone.

    TraceUnindent();
    Trace("\nApplication finished\n\n");
}

void TApp::Close() {
    // An explicit Close followed by the destructor must not close the modules twice.
    if (closed) return;
    closed = 1;

    // Children of the application (desktop, windows, menu bar).
    // Tools module.
    // Gadgets module.
    // Boxes module.
    // Graphics: back to text mode.
    // Mechanism module.
    CloseMechanism();

    CloseBasic();
    ErrorClose();
    TraceClose();
}
