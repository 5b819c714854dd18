/// \file
/// The tools module: registers the classes of the tools layer (the performance viewer and the tool windows) and
/// the application's, so that stored trees of them can be loaded, and writes its trace lines.
#pragma once
#include <cstdint>

namespace kavro {

class TObject;
class TZone;

/// \cond internal
void InitTools();
void CloseTools();
/// \endcond

/// The application as the tools reach it from below: the command window hands its lines to
/// ToolsApplication, which the application's start sets; without it the lines go to the shell above the
/// window.
extern TObject* ToolsApplication;

/// Runs zone (taken over and destroyed) as a modal dialog on the shell above the desktop, data handed in
/// first and filled back on cmOK; the command that ended the run, 0 when it could not run.
int32_t RunToolDialog(TZone* zone, void* data);

}  // namespace kavro
