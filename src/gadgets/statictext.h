/// \file
/// The static text: a one-line label in black on mid grey, left-aligned and centred vertically. Its text is
/// cut to the width once, when it is set; the label takes no input.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "graphics/zone.h"

namespace kavro {

class TStream;

/// A label: one line of text that the user reads and cannot change.
class TStaticText : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TStaticText);

    char* text;     ///< the text as shown (malloc block, owned), or null
    int16_t textY;  ///< where the text is drawn: (height - text height) / 2

    /// No text (the form the class register and the loader use).
    TStaticText();
    /// The text is copied and cut from the right until it fits the width; null leaves the label empty.
    ///@{
    TStaticText(int16_t x, int16_t y, int16_t width, int16_t height, const char* text);
    TStaticText(const TRect& rect, const char* text);
    ///@}
    ~TStaticText() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The zone's part, then the text as a counted text.
    void Store(TStream& stream) override;
    /// The stored text is taken as it stands: it was cut to the width it had when stored.
    void Load(TStream& stream) override;
    /// The text in black on mid grey, as cut to the width.
    void Draw(const TRect& clip) override;
    /// Replaces the text (copied and cut to the width as the constructor does; null empties the label) and
    /// redraws the label.
    void SetText(const char* text);

    TStaticText(const TStaticText&) = delete;
    TStaticText& operator=(const TStaticText&) = delete;

private:
    void LayoutText(const char* source);
    void PlaceText();
};

}  // namespace kavro
