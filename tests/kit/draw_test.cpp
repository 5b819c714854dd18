// Primitives, clipping, write operations, block copies and palettes on the headless screen.
#include <functional>

#include "kit_fixture.h"

using namespace kavro;

namespace {

using Draw = std::function<void(GrColor)>;

// The test supplies the colour and sets the clip box beforehand, so draw must not touch the clip
// itself, and it must put at least one pixel inside 10..40 by 12..30.
struct Primitive {
    const char* name;
    Draw draw;  // draws across the whole 64 x 48 screen, well past the clip box
};

// Several entries pass their ends in reverse, such as the vline from 60 up to -20 and the filled
// box from (70,60) to (-9,-9), so swapped coordinates are clipped too.
const Primitive kPrimitives[] = {
    {"plot", [](GrColor c) { for (int i = -5; i < 70; ++i) GrPlot(i, i / 2, c); }},
    {"hline", [](GrColor c) { for (int y = 0; y < 48; ++y) GrHLine(-10, 80, y, c); }},
    {"vline", [](GrColor c) { for (int x = 0; x < 64; ++x) GrVLine(x, 60, -20, c); }},
    {"line", [](GrColor c) { GrLine(-20, -20, 90, 70, c); GrLine(70, -5, -5, 40, c); }},
    {"box", [](GrColor c) { for (int i = 0; i < 30; ++i) GrBox(i, i, 63 - i, 47 - i, c); }},
    {"filledbox", [](GrColor c) { GrFilledBox(70, 60, -9, -9, c); }},
};

}  // namespace

class KitDraw : public KitScreen {};

TEST_F(KitDraw, EveryPrimitiveStaysInsideTheClipBox) {
    for (const Primitive& p : kPrimitives) {
        SCOPED_TRACE(p.name);
        // Each round starts from an unclipped black screen; white left by the previous primitive
        // would be counted as this one's.
        GrResetClipBox();
        GrClearContext(0);
        GrSetClipBox(40, 30, 10, 12);  // corners in any order
        p.draw(0xFFFFFF);
        int inside = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool in = x >= 10 && x <= 40 && y >= 12 && y <= 30;
                if (GrPixel(x, y) == 0xFFFFFF) {
                    ASSERT_TRUE(in) << "pixel " << x << "," << y << " outside the clip box";
                    ++inside;
                }
            }
        // A primitive that drew nothing would pass the loop above, so some ink inside the box is
        // required as well.
        EXPECT_GT(inside, 0);
    }
}

TEST_F(KitDraw, ClipEdgesAreInclusiveAndOutsideBoxesClipAll) {
    GrSetClipBox(10, 10, 20, 20);
    GrFilledBox(0, 0, 63, 47, 7);
    // Both edges belong to the box: 10..20 is 11 pixels a side, 121 in all, and x = 21 is the
    // first column left untouched.
    EXPECT_EQ(Count(7), 11 * 11);
    EXPECT_EQ(GrPixel(10, 10), 7u);
    EXPECT_EQ(GrPixel(20, 20), 7u);
    EXPECT_EQ(GrPixel(21, 20), 0u);
    // A clip box wholly off the screen clips everything; one partly off is cut to the screen.
    GrClearContext(0);
    GrSetClipBox(100, 100, 200, 200);
    GrFilledBox(0, 0, 63, 47, 7);
    EXPECT_EQ(Count(7), 0);
    GrSetClipBox(-50, -50, 3, 3);
    int x1, y1, x2, y2;
    GrGetClipBox(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, 3);
    EXPECT_EQ(y2, 3);
}

TEST_F(KitDraw, WriteOperations) {
    struct Case {
        GrColor op;
        GrColor expected;
    } cases[] = {
        {GrWRITE, 0x00FF00}, {GrXOR, 0x0FF00F}, {GrOR, 0x0FFF0F}, {GrAND, 0x000F00},
    };
    // The first plot is a plain write that puts the pixel back to 0x0F0F0F, so no case depends on
    // the one before. For XOR, 0x0F0F0F with 0x00FF00 gives 0x0FF00F.
    for (const Case& c : cases) {
        GrPlot(5, 5, 0x0F0F0F);
        GrPlot(5, 5, 0x00FF00 | c.op);
        EXPECT_EQ(GrPixel(5, 5), c.expected) << "op " << std::hex << c.op;
    }
    // The underline bit and the write operation never reach the framebuffer.
    GrPlot(6, 6, 0x123456 | GrUNDERLINE);
    EXPECT_EQ(GrPixel(6, 6), 0x123456u);
    // GrNOCOLOR as a colour draws nothing: the pixel keeps the value of the plot before.
    GrPlot(6, 6, GrNOCOLOR);
    EXPECT_EQ(GrPixel(6, 6), 0x123456u);
}

TEST_F(KitDraw, XorBoxesAndLinesDrawnTwiceLeaveTheScreenAsItWas) {
    // A varied background makes the comparison sensitive to the place as well as the colour of a
    // pixel that is not restored.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) GrPlot(x, y, static_cast<GrColor>((x * 7919 + y * 104729) & 0xFFFFFF));
    const std::vector<GrColor> before = Snapshot();
    // The shapes include a single pixel, a flat row, a flat column and a 2 x 2 box, where edges
    // coincide, and one box of which only the column x = 30 is on the screen.
    struct Shape { int x1, y1, x2, y2; } shapes[] = {
        {3, 4, 40, 30}, {50, 10, 10, 40}, {5, 5, 5, 5}, {2, 9, 60, 9}, {12, 1, 12, 46}, {0, 0, 1, 1}, {-5, -5, 30, 60},
    };
    for (const Shape& s : shapes) {
        GrBox(s.x1, s.y1, s.x2, s.y2, 0xFFFFFF | GrXOR);
        // Without this check a box that draws nothing would also leave the screen as it was.
        EXPECT_NE(Snapshot(), before);
        GrBox(s.x1, s.y1, s.x2, s.y2, 0xFFFFFF | GrXOR);
        EXPECT_EQ(Snapshot(), before) << "box " << s.x1 << "," << s.y1 << "-" << s.x2 << "," << s.y2;
        GrLine(s.x1, s.y1, s.x2, s.y2, 0xFFFFFF | GrXOR);
        GrLine(s.x1, s.y1, s.x2, s.y2, 0xFFFFFF | GrXOR);
        EXPECT_EQ(Snapshot(), before) << "line";
    }
}

TEST_F(KitDraw, BoxTouchesEachOutlinePixelOnce) {
    // The first box is 10 wide and 5 high; its four corners lie on two edges each, hence 20 + 10 -
    // 4 = 26. In the flat boxes opposite edges fall together and must still be drawn once.
    struct Case { int x1, y1, x2, y2, pixels; } cases[] = {
        {10, 10, 19, 14, 2 * 10 + 2 * 5 - 4}, {3, 3, 3, 3, 1}, {3, 3, 9, 3, 7}, {3, 3, 3, 9, 7}, {3, 3, 4, 4, 4},
    };
    for (const Case& c : cases) {
        GrClearContext(0);
        GrBox(c.x1, c.y1, c.x2, c.y2, 1 | GrXOR);  // a pixel drawn twice would be back to 0
        EXPECT_EQ(Count(1), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
}

TEST_F(KitDraw, LinesReachBothEnds) {
    GrLine(2, 40, 60, 3, 9);
    EXPECT_EQ(GrPixel(2, 40), 9u);
    EXPECT_EQ(GrPixel(60, 3), 9u);
    // Columns 2 to 60 are 59, and the line falls only 37 rows, so x is the longer axis.
    EXPECT_EQ(Count(9), 59);  // one pixel a column along the longer axis
}

TEST_F(KitDraw, OverlappingScreenCopiesInEveryDirection) {
    // The signs matter because a copy within one buffer must not overwrite source pixels it has
    // yet to read, and which end is safe to start from depends on the direction.
    struct Case { int dx, dy; } cases[] = {{5, 3}, {-5, -3}, {7, 0}, {-7, 0}, {0, 4}, {0, -4}, {6, -2}, {-6, 2}};
    for (const Case& c : cases) {
        GrResetClipBox();
        // As x stays below 100, x + 100 * y is different for every pixel, so a pixel fetched from
        // the wrong place shows up.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) GrPlot(x, y, static_cast<GrColor>(x + 100 * y));
        const std::vector<GrColor> orig = Snapshot();
        // Copy (10,10)-(39,29) by (dx, dy): a block overlapping its destination.
        GrBitBlt(nullptr, 10 + c.dx, 10 + c.dy, nullptr, 10, 10, 39, 29);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // Works back from a screen pixel to its source: with shift (5, 3), pixel (15, 13)
                // must hold what (10, 10) held, 1010. The source may be off the screen for pixels
                // outside the destination, so orig is indexed with it only when inDest holds.
                const int sx = x - c.dx, sy = y - c.dy;
                const bool inDest = x >= 10 + c.dx && x <= 39 + c.dx && y >= 10 + c.dy && y <= 29 + c.dy;
                const GrColor want = inDest ? orig[sy * 64 + sx] : orig[y * 64 + x];
                ASSERT_EQ(GrPixel(x, y), want) << "shift " << c.dx << "," << c.dy << " at " << x << "," << y;
            }
    }
}

TEST_F(KitDraw, MemoryContextToScreenIsClipped) {
    GrContext* ctx = GrCreateContext(10, 10);
    ASSERT_NE(ctx, nullptr);
    GrSetContext(ctx);
    // The values run from 1 to 100, never 0, so a copied pixel cannot be mistaken for the
    // background.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) GrPlot(x, y, static_cast<GrColor>(1 + x + 10 * y));
    GrSetContext(nullptr);
    EXPECT_EQ(Count(0), 64 * 48) << "drawing into the context left the screen alone";

    GrBitBlt(nullptr, -3, -2, ctx, 0, 0, 9, 9);  // partly off the top-left
    // With the destination at (-3, -2), screen (0, 0) shows context pixel (3, 2), which is 24; the
    // last context pixel, 100, lands on (6, 7).
    EXPECT_EQ(GrPixel(0, 0), static_cast<GrColor>(1 + 3 + 10 * 2));
    EXPECT_EQ(GrPixel(6, 7), static_cast<GrColor>(1 + 9 + 10 * 9));
    EXPECT_EQ(GrPixel(7, 7), 0u);

    GrClearContext(0);
    GrSetClipBox(30, 30, 32, 31);
    GrBitBlt(nullptr, 28, 28, ctx, 0, 0, 99, 99);  // source rectangle larger than the context
    // The clip box is 3 by 2, so six pixels change. Screen (30, 30) is two right and two down from
    // the destination corner and takes context pixel (2, 2), 23.
    EXPECT_EQ(Count(0), 64 * 48 - 6);
    EXPECT_EQ(GrPixel(30, 30), static_cast<GrColor>(1 + 2 + 10 * 2));

    GrResetClipBox();
    GrClearContext(0x000F0F);
    GrBitBlt(nullptr, 0, 0, ctx, 0, 0, 0, 0, GrAND);
    EXPECT_EQ(GrPixel(0, 0), 0x000F0Fu & 1u);
    GrDestroyContext(ctx);
}

TEST_F(KitDraw, ContextsOfNoSizeAreNoneAndDestroyingTheTargetFallsBackToTheScreen) {
    EXPECT_EQ(GrCreateContext(0, 5), nullptr);
    EXPECT_EQ(GrCreateContext(5, -1), nullptr);
    GrContext* ctx = GrCreateContext(3, 2);
    GrSetContext(ctx);
    EXPECT_EQ(GrCurrentContext(), ctx);
    EXPECT_EQ(GrContextWidth(ctx), 3);
    // The context is still the drawing target here, so destroying it must also move the target
    // back to the screen.
    GrDestroyContext(ctx);
    EXPECT_EQ(GrCurrentContext(), GrScreenContext());
    GrDestroyContext(nullptr);
    GrDestroyContext(GrScreenContext());  // the screen is not a memory context
    EXPECT_NE(GrScreenContext(), nullptr);
    EXPECT_EQ(GrMaxX(), 63);
    EXPECT_EQ(GrMaxY(), 47);
}

TEST_F(KitDraw, TrueColour) {
    EXPECT_EQ(GrNumColors(), 1L << 24);
    EXPECT_EQ(GrAllocColor(12, 34, 56), 0x0C2238u);
    // -4 becomes 0 and 300 becomes 255, so neither spills into a neighbouring component.
    EXPECT_EQ(GrAllocColor(-4, 300, 255), 0x00FFFFu);  // components clamped
    // A true-colour mode has no palette cells to hand out.
    EXPECT_EQ(GrAllocCell(), GrNOCOLOR);
    GrFilledBox(0, 0, 3, 3, GrAllocColor(200, 100, 50));
    EXPECT_EQ(HeadlessPixelRGB(2, 2), 0xC86432u);
}

// Runs on a 32 x 24 screen of 16 colours, where a pixel holds a palette index and HeadlessPixelRGB
// gives the colour that index stands for at the moment.
class KitPalette : public KitScreen {
    void SetUp() override { Open(32, 24, 16); }
};

TEST_F(KitPalette, ChangingAnEntryRecoloursWhatIsDrawn) {
    EXPECT_EQ(GrNumColors(), 16);
    GrSetColor(5, 10, 20, 30);
    GrFilledBox(0, 0, 31, 23, 5);
    GrPresent();
    // The count is taken after a present, so the checks below measure only what the palette change
    // adds.
    const long shown = HeadlessPresentCount();
    EXPECT_EQ(HeadlessPixelRGB(4, 4), 0x0A141Eu);
    GrSetColor(5, 250, 128, 1);
    EXPECT_EQ(HeadlessPixelRGB(4, 4), 0xFA8001u) << "the framebuffer keeps the index";
    EXPECT_EQ(GrPixel(4, 4), 5u);
    GrPresent();
    EXPECT_EQ(HeadlessPresentCount(), shown + 1) << "a palette change is shown again";
    GrPresent();
    EXPECT_EQ(HeadlessPresentCount(), shown + 1) << "nothing changed, nothing shown";
    int r, g, b;
    GrQueryColor(5, &r, &g, &b);
    EXPECT_EQ(r, 250);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 1);
}

TEST_F(KitPalette, IndexesStayInsideThePalette) {
    GrPlot(0, 0, 0x1F);   // 31 in a 16-colour mode
    EXPECT_EQ(GrPixel(0, 0), 0x0Fu);
    // The operation works on indexes, not on colours: 15 XOR 3 is 12.
    GrPlot(0, 0, 3 | GrXOR);
    EXPECT_EQ(GrPixel(0, 0), 0x0Cu);
    GrSetColor(16, 1, 2, 3);  // beyond the palette: ignored
    GrSetColor(15, 1, 2, 3);
    // An exact match already in the palette is returned, here entry 15 as set just above.
    EXPECT_EQ(GrAllocColor(1, 2, 3), 15u);
    int cells = 0;
    while (GrAllocCell() != GrNOCOLOR) ++cells;
    // All 16 cells are still free to take, so neither GrSetColor nor the GrAllocColor match
    // reserved one.
    EXPECT_EQ(cells, 16);
    EXPECT_EQ(GrNumFreeColors(), 0);
    GrFreeColor(7);
    // With the palette full, the cell just freed is the only one that can come back.
    EXPECT_EQ(GrAllocCell(), 7u);
}

TEST_F(KitPalette, TheModeCanBeChangedAndTextModeDrawsNowhere) {
    ASSERT_TRUE(GrSetMode(GrModeGraphics, 40, 30, 256));
    EXPECT_EQ(GrNumColors(), 256);
    EXPECT_EQ(GrMaxX(), 39);
    GrPlot(1, 1, 0x1FF);
    // The index mask follows the new mode: 0x1FF keeps its low eight bits, where 16 colours kept
    // four.
    EXPECT_EQ(GrPixel(1, 1), 0xFFu);
    ASSERT_TRUE(GrSetMode(GrModeText));
    EXPECT_EQ(GrScreenContext(), nullptr);
    // Without a screen the largest coordinate is -1, so a loop from 0 to GrMaxX() runs no rounds.
    EXPECT_EQ(GrMaxX(), -1);
    GrPlot(1, 1, 3);  // nothing to draw into, no crash
    GrFilledBox(0, 0, 10, 10, 3);
    GrBitBlt(nullptr, 0, 0, nullptr, 0, 0, 5, 5);
    EXPECT_EQ(GrPixel(1, 1), GrNOCOLOR);
}

// A zero or negative size is not a failure: GrSetMode still succeeds and opens 640 x 480.
TEST_F(KitPalette, OutOfRangeSizesFallBackToTheDefault) {
    ASSERT_TRUE(GrSetMode(GrModeGraphics, 0, -3, 16));
    EXPECT_EQ(GrSizeX(), 640);
    EXPECT_EQ(GrSizeY(), 480);
}
