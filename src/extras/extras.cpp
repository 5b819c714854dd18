#include "extras/extras.h"

#include "core/atom.h"
#include "core/trace.h"
#include "extras/listbox.h"

namespace kavro {

// Naming the classes here links their files into every program that starts the module.
extern const uint16_t* const LinkedExtrasClasses[];
const uint16_t* const LinkedExtrasClasses[] = {&TListBox::ClassId};

namespace {
bool Started = false;
}  // namespace

void StartExtras() {
    if (Started) return;
    Started = true;
    RegisterModuleClasses(rmExtras);
    Trace("  EXTRAS...    Initialized.\n");
}

void CloseExtras() {
    if (!Started) return;
    Started = false;
    Trace("  EXTRAS...    Closed.\n");
}

bool ExtrasStarted() { return Started; }

}  // namespace kavro
