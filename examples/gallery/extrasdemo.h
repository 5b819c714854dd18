// The gallery's "Extras" (the last entry of the menu bar): "List box..." opens a window with a list of
// three thousand entries and a line that follows its selection; "Message...", "Question...", "Warning..."
// and "Error..." run the four kinds of message box; "File..." runs the file dialog on the current folder and
// shows the chosen path in a message box. The trace tells what was chosen and answered, so that a script
// can tell.
#pragma once
#include <cstdint>

#include "core/event.h"

using namespace kavro;

const int16_t cmGalleryListBox = 5060;
const int16_t cmGalleryMessage = 5061;
const int16_t cmGalleryQuestion = 5062;
const int16_t cmGalleryWarning = 5063;
const int16_t cmGalleryError = 5064;
const int16_t cmGalleryFile = 5065;

// Entries in the gallery's list box.
constexpr int32_t GalleryListEntries = 3000;

// Handles the commands above; nonzero when the event was one of them.
int16_t HandleExtrasCommand(TEvent& event);
