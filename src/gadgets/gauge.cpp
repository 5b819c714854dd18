/*
 * Shows a percentage as a two-tone horizontal bar with the figure centred over it; SetPercent
 * stores the value and invalidates the inside, and Draw works everything out again from percent
 * and bounds.
 */
#include "gadgets/gauge.h"

#include <cstdio>

#include "core/atom.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"

namespace kavro {

KAVRO_CLASS(TGauge);

TGauge::TGauge() : TZone(), percent(0) {}

TGauge::TGauge(int16_t x, int16_t y, int16_t width, int16_t height) : TGauge() { Locate(x, y, width, height); }

TGauge::TGauge(const TRect& rect) : TGauge(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect))) {}

TGauge::~TGauge() {}

TAtom* TGauge::Build() { return new TGauge(); }

void TGauge::SetPercent(int16_t p) {
    // A value outside 0 to 100 is dropped, not clamped, so the old reading stays.
    if (p < 0 || p > 100 || p == percent) return;
    percent = p;
    InvalidateRect(2, 2, int16_t(RectWidth(bounds) - 3), int16_t(RectHeight(bounds) - 3));
}

void TGauge::Draw(const TRect&) {
    const int32_t w = RectWidth(bounds);
    const int32_t h = RectHeight(bounds);
    // In 32 bits: the inside's width times 100 does not fit 16 for wide gauges.
    const int32_t filled = (w - 4) * int32_t(percent) / 100;
    // With w 104 and percent 50, filled is 50: dark columns 2 to 51, mid-grey 52 to 101.
    if (filled > 0) {
        SetColour(lcDarkGrey);
        FilledBox(2, 2, int16_t(filled + 1), int16_t(h - 3));
    }
    if (w - 4 > filled) {
        SetColour(lcMidGrey);
        FilledBox(int16_t(filled + 2), 2, int16_t(w - 3), int16_t(h - 3));
    }
    BevelAll(1);
    SetColour(lcLightGrey);
    char figure[16];
    std::snprintf(figure, sizeof figure, "%d %%", int(percent));
    if (!SystemFont) return;
    SystemFont->SetStyle(1);
    SystemFont->textOption.xAlign = GrALIGN_CENTER;
    SystemFont->textOption.yAlign = GrALIGN_MIDDLE;
    DrawText(int16_t(w / 2), int16_t(h / 2), figure, SystemFont);
    // SystemFont is shared, so style and alignment go back to plain, left and top for whatever
    // draws next.
    SystemFont->SetStyle(0);
    SystemFont->textOption.xAlign = GrALIGN_LEFT;
    SystemFont->textOption.yAlign = GrALIGN_TOP;
}

}  // namespace kavro
