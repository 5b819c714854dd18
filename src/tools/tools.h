// The tools module: registers the tool windows' classes and the application's, so that stored trees of
// them can be loaded, and writes its trace lines.
#pragma once
#include <cstdint>

class TObject;
class TZone;

void InitTools();
void CloseTools();

// The application as the tools reach it from below: the command window hands its lines to
// ToolsApplication, and the colour editor runs modally through ToolsExecView. The application's start sets
// both. Without them the lines go to the shell above the window, and the dialogs run on the shell above
// the desktop.
extern TObject* ToolsApplication;
extern int32_t (*ToolsExecView)(TZone* zone, void* data);

// Runs zone (taken over and destroyed) as a modal dialog, data handed in first and filled back on cmOK;
// the command that ended the run, 0 when it could not run.
int32_t RunToolDialog(TZone* zone, void* data);
