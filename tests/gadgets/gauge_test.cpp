// The gauge on the headless display: its fill at 0, 50 and 100 pixel by pixel with the sunken bevel and the
// figure over its middle; values outside 0..100 and the value it already shows change and repaint nothing.
#include <string>

#include "gadgets/gauge.h"
#include "graphics/fonts.h"
#include "support/gadgets.h"

using namespace kavro;

namespace {

// The window lies at (100, 80); a gauge at (20, 20), 204 by 30, shows on the screen at (120, 100). Its
// inside is 200 wide, so the fill is two pixels per percent; the figure, 15 high and centred on row 15,
// keeps to rows 8 to 22.
class GaugeTest : public GadgetTest {
protected:
    TGauge* AddGauge(int16_t width = 204, int16_t height = 30, TZone* parent = nullptr) {
        TGauge* gauge = new TGauge(20, 20, width, height);
        (parent ? parent : window)->Add(gauge);
        gauge->InvalidateAll();
        Settle();
        return gauge;
    }
    // The first pixel of the inside's rows without the figure that is not dark grey up to the fill and mid
    // grey after it, or "".
    std::string FillMismatch(TGauge* gauge, int filled) {
        const TPoint p = ScreenOf(gauge);
        const int w = RectWidth(gauge->bounds), h = RectHeight(gauge->bounds);
        for (int y = 2; y <= h - 3; ++y) {
            if (y >= 8 && y <= 22) continue;
            for (int x = 2; x <= w - 3; ++x) {
                const uint32_t want = x <= filled + 1 ? RgbDarkGrey : RgbMidGrey;
                if (Pixel(p.x + x, p.y + y) != want) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
        return "";
    }
    // Left and right columns of the light-grey figure inside the gauge.
    void FigureColumns(TGauge* gauge, int& left, int& right) {
        const TPoint p = ScreenOf(gauge);
        left = 10000, right = -1;
        for (int y = 2; y <= RectHeight(gauge->bounds) - 3; ++y)
            for (int x = 2; x <= RectWidth(gauge->bounds) - 3; ++x)
                if (Pixel(p.x + x, p.y + y) == RgbLightGrey) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
    }
    static int BoldWidth(const char* text) {
        SystemFont->SetStyle(1);
        const int w = SystemFont->TextWidth(text);
        SystemFont->SetStyle(0);
        return w;
    }
};

TEST_F(GaugeTest, FillBevelAndFigureAtZeroFiftyAndAHundred) {
    TGauge* gauge = AddGauge();
    const TPoint p = ScreenOf(gauge);
    const struct {
        int16_t percent;
        int filled;
        const char* figure;
    } cases[] = {{0, 0, "0 %"}, {50, 100, "50 %"}, {100, 200, "100 %"}};
    for (const auto& c : cases) {
        gauge->SetPercent(c.percent);
        Settle();
        EXPECT_EQ(gauge->percent, c.percent);
        EXPECT_EQ(FillMismatch(gauge, c.filled), "") << c.figure;
        // The figure in bold, centred on column 102, as wide as its text.
        int left, right;
        FigureColumns(gauge, left, right);
        const int width = BoldWidth(c.figure);
        EXPECT_LE(right - left + 1, width) << c.figure;
        EXPECT_GE(right - left + 1, width - 4) << c.figure;
        EXPECT_NEAR((left + right) / 2.0, 102.0, 2.0) << c.figure;
        // The sunken bevel: dark grey and black at the top left, mid and light grey at the bottom right.
        EXPECT_EQ(Pixel(p.x + 50, p.y), RgbDarkGrey);
        EXPECT_EQ(Pixel(p.x + 50, p.y + 1), RgbBlack);
        EXPECT_EQ(Pixel(p.x + 50, p.y + 28), RgbMidGrey);
        EXPECT_EQ(Pixel(p.x + 50, p.y + 29), RgbLightGrey);
        EXPECT_EQ(Pixel(p.x, p.y + 15), RgbDarkGrey);
        EXPECT_EQ(Pixel(p.x + 203, p.y + 15), RgbLightGrey);
    }
}

TEST_F(GaugeTest, ValuesOutsideTheRangeAndTheSameValueChangeAndRepaintNothing) {
    TGauge* gauge = AddGauge();
    gauge->SetPercent(100);
    Settle();
    for (int16_t p : {int16_t(100), int16_t(101), int16_t(-1), int16_t(32767), int16_t(-32768)}) {
        gauge->SetPercent(p);
        EXPECT_EQ(gauge->percent, 100) << p;
        EXPECT_TRUE(DamageIsEmpty()) << p;
    }
    // A new value repaints the inside only.
    gauge->SetPercent(40);
    ASSERT_FALSE(DamageIsEmpty());
    const TPoint at = ScreenOf(gauge);
    for (TScreenZone* n = First(desktop->damage); n; n = Next(n))
        EXPECT_EQ(n->rect, TRect(int16_t(at.x + 2), int16_t(at.y + 2), int16_t(at.x + 201), int16_t(at.y + 27)));
    Settle();
    EXPECT_EQ(FillMismatch(gauge, 80), "");
}

TEST_F(GaugeTest, AWideGaugeIsFilledWholeAtAHundred) {
    TWindow* wide = new TWindow(10, 300, 460, 80);
    desktop->Add(wide);
    TGauge* gauge = AddGauge(400, 30, wide);
    gauge->SetPercent(100);
    Settle();
    EXPECT_EQ(FillMismatch(gauge, 396), "");
    gauge->SetPercent(99);
    Settle();
    EXPECT_EQ(FillMismatch(gauge, 392), "");  // 396 * 99 / 100, truncated
}

}  // namespace
