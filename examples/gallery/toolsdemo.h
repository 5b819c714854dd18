// The gallery's tools: "Commands..." (F6) opens the command window over the message log, whose lines the
// gallery answers (help, clear, phases N, tool, close); "Colours..." (F7) runs the colour editor and then
// shows the chosen colour in a window; "Tool window" (F8) opens one more tool window on the cascade and
// "Remove tool window" (F9) closes the newest.
#pragma once
#include <cstdint>

#include "core/event.h"

using namespace kavro;

const int16_t cmGalleryCommands = 5040;
const int16_t cmGalleryColours = 5041;
const int16_t cmGalleryToolWindow = 5042;
const int16_t cmGalleryRemoveTool = 5043;

// Handles the four commands above and cmCommandLine; nonzero when the event was one of them.
int16_t HandleToolsCommand(TEvent& event);
// Closes the message log if the command window opened it (after the windows are gone or cannot read it).
void CloseToolsDemo();
