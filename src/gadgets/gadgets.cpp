#include "gadgets/gadgets.h"

#include "core/atom.h"
#include "core/trace.h"

namespace kavro {

// The classes of the gadgets and frames layers, from the frame corner to the integer lift, in their fixed ids' order.
void GadgetsStart() {
    RegisterModuleClasses(rmGadgets);
    Trace("  GADGETS...   Initialized.\n");
}

// The prototypes stay with the register, which frees them when it closes.
void GadgetsClose() { Trace("  GADGETS...   Closed.\n"); }

}  // namespace kavro
