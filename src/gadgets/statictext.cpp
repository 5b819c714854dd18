/*
 * Draws a one-line label from a private copy of its text, fitted to the zone's width when it is
 * set. The constructors and SetText go through LayoutText, which replaces the copy and then calls
 * PlaceText to centre it vertically. Draw uses only the stored text and textY, so code that
 * changes either the text or the height has to place it again. Loading skips the fitting but still
 * places the text.
 */
#include "gadgets/statictext.h"

#include <cstdlib>
#include <cstring>

#include "core/atom.h"
#include "core/errors.h"
#include "core/stream.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"

namespace kavro {

KAVRO_CLASS(TStaticText);

TStaticText::TStaticText() : TZone(), text(nullptr), textY(0) {}

TStaticText::TStaticText(int16_t x, int16_t y, int16_t width, int16_t height, const char* text_) : TStaticText() {
    Locate(x, y, width, height);
    LayoutText(text_);
}

TStaticText::TStaticText(const TRect& rect, const char* text_)
    : TStaticText(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), text_) {}

TStaticText::~TStaticText() { FreeAndNull(text); }

TAtom* TStaticText::Build() { return new TStaticText(); }

void TStaticText::LayoutText(const char* source) {
    FreeAndNull(text);
    if (source) {
        const size_t size = std::strlen(source) + 1;
        text = static_cast<char*>(std::malloc(size));
        if (text) {
            // Every character counts, an '&' too: a label has no hot letter.
            if (SystemFont)
                SystemFont->FitText(int16_t(RectWidth(bounds)), source, text, int(size));
            else
                std::memcpy(text, source, size);
            // Cut away to nothing, the label is as empty as one built without a text.
            if (!text[0]) FreeAndNull(text);
        }
    }
    PlaceText();
}

void TStaticText::SetText(const char* source) {
    // The new text may be the label's own.
    char* old = text;
    // LayoutText frees whatever the member holds before it reads the source. Detaching the old
    // block first keeps a source that points into it readable until the copy is made.
    text = nullptr;
    LayoutText(source);
    std::free(old);
    InvalidateAll();
}

void TStaticText::PlaceText() {
    const int32_t textHeight = SystemFont ? SystemFont->TextHeight(text) : 0;
    // A height of 20 with text 13 high gives 3. Text taller than the zone gives a negative offset,
    // so it starts above the top edge.
    textY = int16_t((RectHeight(bounds) - textHeight) / 2);
}

void TStaticText::Store(TStream& stream) {
    TZone::Store(stream);
    WriteString(stream, text);
}

void TStaticText::Load(TStream& stream) {
    TZone::Load(stream);
    FreeAndNull(text);
    ReadString(stream, text);
    PlaceText();
}

void TStaticText::Draw(const TRect&) {
    SetColour(lcMidGrey);
    FilledBox(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
    SetColour(lcBlack);
    if (text && SystemFont) DrawText(0, textY, text, SystemFont);
}

}  // namespace kavro
