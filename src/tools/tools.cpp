#include "tools/tools.h"

#include "core/atom.h"
#include "core/event.h"
#include "core/trace.h"
#include "shell/shell.h"
#include "tools/toolwin.h"
#include "windows/desktop.h"

TObject* ToolsApplication = nullptr;
int32_t (*ToolsExecView)(TZone* zone, void* data) = nullptr;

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
void CloseTools() { Trace("  TOOLS...     Closed.\n"); }

int32_t RunToolDialog(TZone* zone, void* data) {
    if (!zone) return 0;
    if (ToolsExecView) return ToolsExecView(zone, data);
    TShell* shell = Desktop ? ShellAbove(Desktop) : nullptr;
    if (!shell) {
        delete zone;
        return 0;
    }
    if (data) zone->SetData(data);
    Desktop->Add(zone);
    const int32_t result = shell->Exec(zone);
    if (data && result == cmOK) zone->GetData(data);
    delete zone;
    shell->PostCommand(cmMouseRefresh);
    return result;
}
