// Glyphs are rendered when first measured or drawn, not all at the font's load. Whatever the order they are
// asked for in, each is the glyph a font rendering all 256 in order gives, bit for bit, for every font of the
// map; and text measured and drawn with a font loaded a moment ago is the text of a font fully rendered.
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "kit_fixture.h"

using namespace kavro;

namespace {

const char* const kFonts[] = {"HELV15", "HELV15B", "HELV15I", "HELV15BI", "COUR14", "COUR14B", "COUR14I", "COUR14BI"};

struct Copy {
    int advance, left, top, w, h;
    bool inked;
    std::vector<uint8_t> bits;
    bool operator==(const Copy& o) const {
        return advance == o.advance && left == o.left && top == o.top && w == o.w && h == o.h && inked == o.inked &&
               bits == o.bits;
    }
};

Copy Take(GrFont* font, int c) {
    const KitGlyphView g = KitFontGlyph(font, c);
    Copy copy{g.advance, g.left, g.top, g.w, g.h, g.inked, {}};
    if (g.bits) copy.bits.assign(g.bits, g.bits + size_t(g.w) * size_t(g.h));
    return copy;
}

class KitFontGlyphs : public KitScreen {
protected:
    void SetUp() override {
        unsetenv("KAVROPATH");  // the built-in table, the same as system/fonts.map
        Open(200, 40, 16);
    }
};

TEST_F(KitFontGlyphs, EachGlyphIsTheSameWhateverTheOrderItIsRenderedIn) {
    std::mt19937 rng(5);
    for (const char* name : kFonts) {
        GrFont* inOrder = GrLoadFont(name);
        GrFont* shuffled = GrLoadFont(name);
        ASSERT_NE(inOrder, nullptr) << name << ": fonts-liberation2 is needed";
        ASSERT_NE(shuffled, nullptr) << name;
        std::vector<Copy> want;
        for (int c = 0; c < 256; ++c) want.push_back(Take(inOrder, c));
        std::vector<int> order(256);
        for (int c = 0; c < 256; ++c) order[size_t(c)] = c;
        std::shuffle(order.begin(), order.end(), rng);
        for (int c : order) ASSERT_EQ(Take(shuffled, c), want[size_t(c)]) << name << " character " << c;
        // Asked for again: the same, kept.
        for (int c = 0; c < 256; ++c) ASSERT_EQ(Take(shuffled, c), want[size_t(c)]) << name << " again, " << c;
        EXPECT_TRUE(want[size_t('W')].inked) << name;
        GrUnloadFont(shuffled);
        GrUnloadFont(inOrder);
    }
}

TEST_F(KitFontGlyphs, TextOfAFreshFontIsTheTextOfAFullyRenderedOne) {
    const std::string text = "Quindle: File, Edit & Quit 0123 \x82\xE1\xF8 {[|]}";
    for (const char* name : kFonts) {
        GrFont* full = GrLoadFont(name);
        GrFont* fresh = GrLoadFont(name);
        ASSERT_NE(full, nullptr) << name;
        ASSERT_NE(fresh, nullptr) << name;
        for (int c = 0; c < 256; ++c) KitFontGlyph(full, c);
        GrTextOption a, b;
        a.font = full;
        b.font = fresh;
        a.fgColor = b.fgColor = 15 | GrUNDERLINE;
        a.bgColor = b.bgColor = 1;
        a.xMag = b.xMag = 2;
        EXPECT_EQ(GrStringWidth(text.data(), int(text.size()), &b), GrStringWidth(text.data(), int(text.size()), &a))
            << name;
        GrClearContext(0);
        GrDrawString(text.data(), int(text.size()), 2, 5, &a);
        const std::vector<GrColor> drawnFull = Snapshot();
        GrClearContext(0);
        GrDrawString(text.data(), int(text.size()), 2, 5, &b);
        EXPECT_EQ(Snapshot(), drawnFull) << name;
        GrUnloadFont(fresh);
        GrUnloadFont(full);
    }
}

}  // namespace
