// The gallery's "Edit lines..." (F3): a modal dialog with a text line, an integer line stepped by an
// integer lift, a real line and a gauge that follows the integer; after OK a window shows what came back.
#pragma once
#include <cstdint>

namespace kavro {
class TApp;
}  // namespace kavro
using namespace kavro;

const int16_t cmGalleryEditLines = 5030;

// Runs the dialog on app with the values of the last OK (the first time: the gallery's own).
void RunEditLinesDialog(TApp* app);
