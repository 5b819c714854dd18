// The classes the graphics start registers. They are written in other folders (screen zones and the zone
// with the mechanism, the windows and the desktop, the shell), so their registration is kept here, apart
// from the rest of the graphics module. The order fixes their class ids 0002 to 000A.
#include "graphics/graphics.h"

#include "core/atom.h"
#include "mechanism/screenzone.h"

void RegisterGraphicsClasses() {
    RegisterClass(new TScreenZone, TScreenZone::ClassId);
    // TODO TZone: RegisterClass(new TZone, TZone::ClassId);
    // TODO TDesktop: RegisterClass(new TDesktop, TDesktop::ClassId);
    // TODO TWindow: RegisterClass(new TWindow, TWindow::ClassId);
    // TODO TScreenBitmap: RegisterClass(new TScreenBitmap, TScreenBitmap::ClassId);
    // TODO TMapping: RegisterClass(new TMapping, TMapping::ClassId);
    // TODO TSysIcone: RegisterClass(new TSysIcone, TSysIcone::ClassId);
    // TODO TMappingObject: RegisterClass(new TMappingObject, TMappingObject::ClassId);
    // TODO TShell: RegisterClass(new TShell, TShell::ClassId);
}

// TODO TScreenBitmap: InitBitmaps () once the bitmap module is in.
void StartBitmapModule() {}
void CloseBitmapModule() {}
