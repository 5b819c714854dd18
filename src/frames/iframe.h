/// \file
/// The window inner frame: the sunken two-pixel frame a window draws around a working area of its client
/// rectangle. Added before the zones it surrounds, it narrows the window's client rectangle by its border,
/// so that those zones are laid out inside it.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "graphics/zone.h"

namespace kavro {

/// The frame's border on every side.
constexpr int16_t InnerFrameBorder = 2;

/// A sunken frame drawn around an area of a window, which narrows the window's client rectangle.
class TWindowIFrame : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TWindowIFrame);

    /// The zone's default bounds (the form the class register and the loader use).
    TWindowIFrame();
    /// Placed over the portion of the window's client rectangle it is to surround.
    ///@{
    TWindowIFrame(int16_t x, int16_t y, int16_t width, int16_t height);
    explicit TWindowIFrame(const TRect& rect);
    ///@}
    ~TWindowIFrame() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The sunken bevel around the whole zone, and the inside in mid grey wherever none of the zones added after
    /// the frame (those within it) lies.
    void Draw(const TRect& clip) override;
    /// Takes the border off the parent's client rectangle.
    void ParentChanged(const TRect& parentClient) override;

private:
    void InitFrame();
};

}  // namespace kavro
