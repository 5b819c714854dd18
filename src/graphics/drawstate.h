/// \file
/// The drawing state as one value: the kit's drawing target and its clip box, a zone's origin, colour and write
/// mode, and the text settings of the two shared fonts. The paint pass runs every Draw in the state its caller
/// had and puts it back afterwards, so what one Draw changes reaches neither the next piece, nor the children,
/// nor the caller. Code that draws outside the paint pass (a caret, a live drag) does the same with a
/// TDrawScope:
///
///     void TMyGadget::ShowMark() {
///         TDrawScope draw(this);  // BeginDraw; everything below is put back at the closing brace
///         draw.ClipToScreen();
///         SetWriteMode(1);
///         VLine(markX, 2, 12);
///     }
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "kit/kit.h"

namespace kavro {

class TFont;
class TZone;

/// The settings of a font that drawing code changes: style (the face in use), alignment, background, and the
/// underline and engraved flags.
struct TFontState {
    TFont* font = nullptr;  ///< whose settings these are; none: nothing was saved
    GrTextOption textOption;  ///< the font's text options (style, alignment, background)
    GrColor underline = 0;    ///< the font's underline flag
    int16_t engraved = 0;     ///< the font's engraved flag
};

/// The whole drawing state as one value, taken and put back around code that draws.
struct TDrawState {
    GrContext* context = nullptr;  ///< the drawing target; none: the screen
    /// Its clip box; x1 > x2 or y1 > y2: empty.
    ///@{
    int clipX1 = 0, clipY1 = 0, clipX2 = -1, clipY2 = -1;
    ///@}
    /// The zone's part; not restored when the state was taken without a zone.
    ///@{
    bool hasZone = false;
    TPoint origin;
    GrColor colour = 0;
    GrColor writeMode = GrWRITE;
    TFontState systemFont;  ///< SystemFont's settings
    TFontState fixedFont;   ///< FixedFont's
    ///@}
};

/// The state now, with zone's origin, colour and write mode (zone may be none).
TDrawState SaveDrawState(const TZone* zone);
/// Puts back everything SaveDrawState took: the target and its clip box (an empty box stays empty), the zone's
/// part into zone when the state has one, and the settings of each shared font that is still the one saved.
void RestoreDrawState(TZone* zone, const TDrawState& state);

/// Lets code draw on a zone outside the paint pass, and puts the drawing state back afterwards.
///
/// Drawing now, outside the paint pass, leaving everything as it was: the constructor saves the state and
/// calls the zone's BeginDraw (so origin is current); the destructor calls EndDraw and restores the state.
/// Nests, and may be used inside a Draw too.
class TDrawScope {
public:
    explicit TDrawScope(TZone* zone);  ///< saves the drawing state, then zone's BeginDraw
    ~TDrawScope();  ///< the zone's EndDraw, then the saved state back

    /// The kit's clip box on the zone's local rectangle (on the screen, cut to it).
    void ClipTo(const TRect& local);
    /// The kit's clip box on the whole screen.
    void ClipToScreen();

    TDrawScope(const TDrawScope&) = delete;
    TDrawScope& operator=(const TDrawScope&) = delete;

private:
    TZone* zone;
    TDrawState saved;
};

}  // namespace kavro
