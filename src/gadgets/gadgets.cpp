#include "gadgets/gadgets.h"

#include "core/atom.h"
#include "core/trace.h"

// The module's classes, from the frame corner to the performance viewer, in their fixed ids' order.
void GadgetsStart() {
    RegisterModuleClasses(rmGadgets);
    Trace("  GADGETS...   Initialized.\n");
}

// The prototypes stay with the register, which frees them when it closes.
void GadgetsClose() { Trace("  GADGETS...   Closed.\n"); }
