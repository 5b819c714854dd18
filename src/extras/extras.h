/// \file
/// The extras module: the everyday gadgets beyond the library's own classes (the list box, the message box,
/// the file dialog). A program starts it with StartExtras() after Init and before it registers classes of its
/// own, so that the extras' classes take their fixed ids; the application closes it with the other modules.
/// A program that never starts it keeps the register and trace it had without it.
#pragma once

namespace kavro {

/// Registers the extras' classes and writes the module's trace line; a second start does nothing.
void StartExtras();
/// Writes the module's closing trace line; nothing when the module was not started.
void CloseExtras();
/// Whether StartExtras ran since the last CloseExtras.
bool ExtrasStarted();

}  // namespace kavro
