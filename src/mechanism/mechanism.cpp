/*
 * Brings up the class register, set-up and clipboard in turn, and takes them down in reverse.
 */
#include "mechanism/mechanism.h"

#include "core/atom.h"
#include "core/trace.h"
#include "core/utils.h"
#include "mechanism/setup.h"

namespace kavro {

void InitMechanism() {
    RegisterOpen();
    RegisterModuleClasses(rmMechanism);
    ReadSetup();
    InitClipboard();
    Trace("  MECANISM...  Initialized.\n");
}

// The register goes last, so it is still open while clipboard and set-up close.
void CloseMechanism() {
    CloseClipboard();
    CloseSetup();
    RegisterClose();
    Trace("  MECANISM...  Closed.\n");
}

}  // namespace kavro
