// Presenting composes again only what changed since the last present; the picture shown must still be the
// whole picture as composed from scratch, cursor and drag outlines included, whatever was drawn between.
#include <cstdint>
#include <random>
#include <vector>

#include "kit_fixture.h"

using namespace kavro;

namespace {

// Drives random drawing, palette and cursor calls on an 80 by 60 screen and compares the shown
// picture with a fresh composition after every present. RandomStep makes one change, the test runs
// a handful of them between two presents, and both use the cursor held by the fixture. The
// constructor passes a fixed seed, so a failing round can be met again on the next run.
class KitPresent : public KitRandomScreen, public ::testing::WithParamInterface<long> {
protected:
    static constexpr int W = 80, H = 60;
    KitPresent() : KitRandomScreen(12345) {}

    // One random change of the screen, the palette or the cursor.
    void RandomStep(long colours) {
        // Coordinates reach 10 pixels beyond each edge and the corners come in no order, so
        // clipped and reversed boxes turn up too.
        const int x1 = Rand(-10, W + 10), y1 = Rand(-10, H + 10), x2 = Rand(-10, W + 10), y2 = Rand(-10, H + 10);
        switch (Rand(0, 15)) {
            case 0: GrSetClipBox(x1, y1, x2, y2); break;
            case 1: GrResetClipBox(); break;
            case 2: GrFilledBox(x1, y1, x2, y2, RandomColour(colours)); break;
            case 3: GrBox(x1, y1, x2, y2, RandomColour(colours)); break;
            case 4: GrHLine(x1, x2, y1, RandomColour(colours)); break;
            case 5: GrVLine(x1, y1, y2, RandomColour(colours)); break;
            case 6: GrLine(x1, y1, x2, y2, RandomColour(colours)); break;
            case 7: GrPlot(x1, y1, RandomColour(colours)); break;
            case 8: GrBitBlt(nullptr, x1, y1, nullptr, x2, y2, x2 + Rand(0, 30), y2 + Rand(0, 30)); break;
            case 9:
                if (Rand(0, 9) == 0) GrClearContext(RandomColour(colours));
                break;
            case 10:
                // Palette entries are changed only in the 16 and 256 colour modes; the index stays
                // within 0 to colours - 1.
                if (colours != (1L << 24)) GrSetColor(GrColor(Rand(0, int(colours) - 1)), Rand(0, 255), Rand(0, 255), Rand(0, 255));
                break;
            case 11:
            case 12: MouseWarp(Rand(0, W - 1), Rand(0, H - 1)); break;
            case 13: MouseSetCursorMode(Rand(0, 3), Rand(-5, W + 5), Rand(-5, H + 5), Rand(-5, 5), Rand(-5, 5), RandomColour(colours)); break;
            case 14:
                if (Rand(0, 1)) MouseEraseCursor(); else MouseDisplayCursor();
                break;
            default: MouseSetCursor(Rand(0, 3) ? cursor : nullptr); break;
        }
    }
};

TEST_P(KitPresent, TheShownPictureIsAlwaysTheWholePictureComposedAgain) {
    const long colours = GetParam();
    Open(W, H, colours);
    cursor = BuildArrow();
    ASSERT_NE(cursor, nullptr);
    MouseSetCursor(cursor);
    MouseDisplayCursor();
    GrPresent();
    ASSERT_EQ(HeadlessShownRGB(), HeadlessScreenRGB(true));
    for (int round = 0; round < 3000; ++round) {
        // With 0 steps the present has nothing new to compose and must leave the picture as it
        // was.
        const int steps = Rand(0, 4);
        for (int s = 0; s < steps; ++s) RandomStep(colours);
        GrPresent();
        ASSERT_EQ(HeadlessShownRGB(), HeadlessScreenRGB(true)) << "after round " << round;
    }
    // The cursor is taken off the screen before it is destroyed, so the kit does not keep one that
    // is gone.
    MouseSetCursor(nullptr);
    GrDestroyCursor(cursor);
    cursor = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Modes, KitPresent, ::testing::Values(16L, 256L, 1L << 24));

}  // namespace
