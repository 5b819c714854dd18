// What the region code offers its tests beyond the regions themselves.
#pragma once

namespace kavro {

// The region code compares a rectangle with eight others at a time where the processor can (AVX2); with
// plain set it uses only the loops every processor runs, so that tests can hold the two to the same answers.
void RegionsUsePlainLoops(bool plain);

}  // namespace kavro
