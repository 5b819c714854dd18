/// \file
/// The gauge: a sunken bar that shows a percentage from 0 to 100 as a dark fill, with the figure ("50 %")
/// printed over its middle. The phase window sets it while work advances.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "graphics/zone.h"

namespace kavro {

/// A bar that shows how far some work has gone, from 0 to 100 percent.
class TGauge : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TGauge);

    int16_t percent;  ///< 0 to 100

    TGauge();  ///< the default form, which the class register and the loader build
    /// A gauge at 0 % at (x, y) of its parent, width by height (or with rect as its bounds).
    ///@{
    TGauge(int16_t x, int16_t y, int16_t width, int16_t height);
    explicit TGauge(const TRect& rect);
    ///@}
    ~TGauge() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The fill, the rest of the inside, the sunken bevel and the figure.
    void Draw(const TRect& clip) override;

    /// A value from 0 to 100 that differs from the one shown takes its place and the inside is repainted;
    /// anything else is ignored, not clamped.
    void SetPercent(int16_t p);
};

}  // namespace kavro
