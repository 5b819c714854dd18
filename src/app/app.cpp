#include "app/app.h"

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "graphics/graphics.h"
#include "gadgets/boxes.h"
#include "gadgets/editline.h"
#include "gadgets/gauge.h"
#include "gadgets/intlift.h"
#include "gadgets/gadgets.h"
#include "gadgets/lift.h"
#include "gadgets/scroller.h"
#include "gadgets/statictext.h"
#include "frames/dialog.h"
#include "frames/iframe.h"
#include "frames/menu.h"
#include "extras/extras.h"
#include "mechanism/mechanism.h"
#include "tools/coloredit.h"
#include "tools/command.h"
#include "tools/perfviewer.h"
#include "tools/toolwin.h"
#include "tools/tools.h"
#include "windows/desktop.h"

namespace kavro {

KAVRO_CLASS(TApp);

// Toolkit classes that nothing below the application names. A program may meet them only in a stored tree,
// so they must be registered all the same; naming them here keeps the linker from leaving their files out.
extern const uint16_t* const LinkedToolkitClasses[];
const uint16_t* const LinkedToolkitClasses[] = {
    &TDialog::ClassId,      &TStaticText::ClassId,   &TWindowIFrame::ClassId, &TLiftButton::ClassId,
    &TLift::ClassId,        &TScroller::ClassId,     &TTextScroller::ClassId, &TPerfViewer::ClassId,
    &TGauge::ClassId,       &TEditLine::ClassId,     &TEditReal::ClassId,     &TEditInteger::ClassId,
    &TIntegerLift::ClassId, &TToolWindow::ClassId,   &TPhaseWindow::ClassId,  &TCommandViewer::ClassId,
    &TCommandEdit::ClassId, &TCommandWindow::ClassId, &TColorView::ClassId,    &TColorHSView::ClassId,
    &TColorEdit::ClassId};

TApp* Application = nullptr;

TApp::TApp() : closed(1) {}

TApp::TApp(const char* programName) : TApp() { Init(programName); }

TApp::~TApp() {
    if (!closed) Close();
    if (Application == this) Application = nullptr;
    if (ToolsApplication == this) ToolsApplication = nullptr;
}


TAtom* TApp::Build() { return new TApp(); }

int16_t TApp::HandleEvent(TEvent& event) {
    if (TShell::HandleEvent(event)) return 1;
    if (event.type == evCommand && event.command == cmQuit) {
        // A refused quit is consumed all the same.
        if (CanQuit()) endState = cmQuit;
        return 1;
    }
    return 0;
}

int16_t TApp::HandleKey(uint16_t key, uint16_t shift) {
    if (TShell::HandleKey(key, shift)) return 1;
    if (!MenuBar) return 0;
    TMenuChoice* entry = MenuBar->FindHotKey(key);
    if (!entry) return 0;
    PostCommand(int32_t(entry->command));
    return 1;
}

void TApp::CreateMenu(TMenu* menu) {
    if (menu) menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
}

int16_t TApp::CanQuit() { return 1; }

int32_t TApp::ExecView(TZone* zone, void* data) {
    return ExecOnDesktop(Application ? static_cast<TShell*>(Application) : this, zone, data);
}

int32_t TApp::ExecRecord(TZone* zone, void* data, size_t size) {
    if (zone && !CheckRecordSize(zone, size)) {
        if (!zone->parent) delete zone;
        return 0;
    }
    return ExecView(zone, data);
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
    // The boxes module, then the gadgets module, which registers the classes of both and of the framed
    // windows, then the tools module.
    BoxesStart();
    GadgetsStart();
    InitTools();
    // Screen saver (this object's final class is in force now), desktop, screen-saver delay, Application,
    // menu bar. The application is the shell that runs: it takes the shell-wide state now,
    // with its own saver, so that what it sets before Run stays.
    TakeShellState();
    Add(CreateDesktop());
    EnablePhases();
    SetScreenSaverDelay(60);
    Application = this;
    ToolsApplication = this;
    // Menu bar: titled with the short name, filled by the application, sized, and shown.
    TMenu* menu = new TMenu(ShortVersion, ofMenuBar);
    CreateMenu(menu);
    menu->Arrange();
    if (Desktop)
        Desktop->Add(menu);
    else
        delete menu;
}

void TApp::Run() {
    Trace("Application begins...\n\n");
    TraceIndent();

    // The shell's modal loop, with this object as the modal zone.
    Exec(this);

    TraceUnindent();
    Trace("\nApplication finished\n\n");
    // The run's end is the application's: it closes here, while the whole object is alive. Left to ~TApp,
    // the close would destroy the windows after the derived application's own part (its members, its
    // destructor) is gone, and a window reaching into that part on its way out would reach freed state.
    Close();
}

void TApp::Close() {
    // An explicit Close followed by the destructor must not close the modules twice.
    if (closed) return;
    closed = 1;

    // Children of the application (desktop, windows, menu bar).
    TAtom::Remove();
    while (firstChild != nullptr) delete firstChild;
    // The extras, started after Init when the program wanted them, close first.
    CloseExtras();
    CloseTools();
    GadgetsClose();
    BoxesClose();
    // Graphics: back to text mode.
    CloseGraphics();
    // The register, the set-up file and the clipboard.
    CloseMechanism();

    CloseBasic();
    ErrorClose();
    TraceClose();
}

}  // namespace kavro
