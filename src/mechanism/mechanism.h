/// \file
/// Start and close of the mechanism module: class register, TAtom and TObject, set-up file, clipboard.
#pragma once

namespace kavro {

/// \cond internal
void InitMechanism();
void CloseMechanism();
/// \endcond

}  // namespace kavro
