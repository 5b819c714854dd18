#include "tools/tools.h"

#include "core/atom.h"
#include "core/event.h"
#include "core/trace.h"
#include "shell/shell.h"
#include "tools/command.h"
#include "tools/toolwin.h"
#include "windows/desktop.h"

namespace kavro {

TObject* ToolsApplication = nullptr;

void InitTools() {
    ToolWindowNextX = CascadeStart;
    ToolWindowNextY = CascadeStart;
    PhaseDepth = 0;
    PhasesEnabled = 0;
    // Windows of an earlier start are gone with their desktop.
    for (TPhaseWindow*& slot : PhaseStack) slot = nullptr;
    RegisterModuleClasses(rmTools);
    Trace("  TOOLS...     Initialized.\n");
}

// The prototypes stay with the register, which frees them when it closes.
void CloseTools() {
    CloseCommandLog();
    Trace("  TOOLS...     Closed.\n");
}

int32_t RunToolDialog(TZone* zone, void* data) {
    // The shell that holds the desktop: the application in a program.
    return ExecOnDesktop(Desktop ? ShellAbove(Desktop) : nullptr, zone, data);
}

}  // namespace kavro
