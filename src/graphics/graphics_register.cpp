// The classes the graphics start registers. They are written in other folders (screen zones and the zone
// with the mechanism, the windows and the desktop, the shell), so their registration is kept here, apart
// from the rest of the graphics module. The order fixes their class ids 0002 to 000A.
#include "graphics/graphics.h"

#include "core/atom.h"
#include "graphics/bitmaps.h"
#include "mechanism/screenzone.h"
#include "mechanism/zone.h"
#include "shell/shell.h"
#include "windows/desktop.h"
#include "windows/window.h"

void RegisterGraphicsClasses() {
    RegisterClass(new TScreenZone, TScreenZone::ClassId);
    RegisterClass(new TZone, TZone::ClassId);
    RegisterClass(new TDesktop, TDesktop::ClassId);
    RegisterClass(new TWindow, TWindow::ClassId);
    RegisterClass(new TScreenBitmap, TScreenBitmap::ClassId);
    RegisterClass(new TMapping, TMapping::ClassId);
    RegisterClass(new TSysIcone, TSysIcone::ClassId);
    RegisterClass(new TMappingObject, TMappingObject::ClassId);
    RegisterClass(new TShell, TShell::ClassId);
}

void StartBitmapModule() { InitBitmaps(); }
void CloseBitmapModule() { CloseBitmaps(); }
