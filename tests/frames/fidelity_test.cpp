// A title with a hot letter is centred by what is drawn of it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/fonts.h"
#include "stdwindow_fixture.h"

using namespace kavro;

namespace {

// Leftmost and rightmost columns of the bar (its own coordinates) that hold the given colour.
struct Span {
    int left = 10000, right = -1;
};
Span SpanOf(TTitleBar* bar, uint32_t rgb) {
    TPoint o;
    bar->MakeGlobal(bar->bounds.a, o);
    Span span;
    for (int y = 0; y < RectHeight(bar->bounds) - 1; ++y)
        for (int x = 0; x < RectWidth(bar->bounds); ++x)
            if (HeadlessPixelRGB(o.x + x, o.y + y) == rgb) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
    return span;
}

class TitleWithHotLetter : public WindowScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(TitleWithHotLetter, IsCentredByItsDrawnWidth) {
    const char* title = GetParam();
    TStdWindow* window = new TStdWindow(20, 30, 300, 80, title, 0);
    desktop->Add(window);
    Settle();
    TTitleBar* bar = window->TitleBar();
    const int w = RectWidth(bar->bounds);

    SystemFont->SetStyle(1);
    std::vector<char> shown(std::strlen(title) + 1);
    SystemFont->FitText(int16_t(w - TitleMargin), title, shown.data(), int(shown.size()));
    const int drawn = SystemFont->MnemonicTextWidth(shown.data());
    const int plain = SystemFont->TextWidth(shown.data());
    SystemFont->SetStyle(0);
    ASSERT_GT(plain - drawn, 4) << "the '&' takes room when measured plain";
    const int left = (w - drawn) / 2;

    const Span ink = SpanOf(bar, RgbWhite);
    ASSERT_LE(ink.left, ink.right);
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + drawn - 1);
    // The margins on either side differ by no more than the glyphs' side bearings.
    EXPECT_LE(std::abs(ink.left - (w - 1 - ink.right)), 4);
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleWithHotLetter, ::testing::Values("&Editor", "Save &as", "Mode&s"));

}  // namespace
