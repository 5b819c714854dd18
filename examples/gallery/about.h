// The gallery's "About..." (F1, in "Help"): a modal dialog naming the toolkit and the gallery, ended by OK,
// Enter or Esc.
#pragma once
#include <cstdint>

namespace kavro {
class TApp;
}  // namespace kavro
using namespace kavro;

const int16_t cmGalleryAbout = 5050;

// Runs the dialog on app; the trace gets "gallery about ended N" with the command that ended it.
void RunAboutDialog(TApp* app);
