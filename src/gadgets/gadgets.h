/// \file
/// The gadgets module: registers the classes of the gadgets and the framed windows, so that stored trees of
/// them can be loaded, and writes its trace lines.
#pragma once

namespace kavro {

/// \cond internal
void GadgetsStart();
void GadgetsClose();
/// \endcond

}  // namespace kavro
