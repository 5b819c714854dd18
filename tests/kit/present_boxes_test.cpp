// Each present tells the device which boxes may differ from the picture it showed before; a device that
// keeps its picture and takes only those boxes (as the sdl device does with its window) must always end with
// the whole picture as composed from scratch. The boxes follow what was drawn, not the clip box or the screen.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/window_view.h"
#include "kit_fixture.h"

using namespace kavro;

namespace {

class KitPresentBoxes : public KitRandomScreen, public ::testing::WithParamInterface<long> {
protected:
    static constexpr int W = 96, H = 72;
    KitPresentBoxes() : KitRandomScreen(4242) {}
    GrContext* memory = nullptr;

    void SetUp() override {}  // each test opens its own screen, with the box copy asked for first
    void TearDown() override {
        MouseSetCursor(nullptr);
        if (cursor) GrDestroyCursor(cursor);
        cursor = nullptr;
        if (memory) GrDestroyContext(memory);
        memory = nullptr;
        HeadlessKeepBoxCopy(0);
        KitScreen::TearDown();
    }

    void OpenWithCopy(long colours) {
        HeadlessKeepBoxCopy(1);
        Open(W, H, colours);
        cursor = BuildArrow();
        ASSERT_NE(cursor, nullptr);
        memory = GrCreateContext(40, 30);
        ASSERT_NE(memory, nullptr);
    }

    // One random change: drawing on the screen (mostly small, as a program draws) or into a memory context
    // copied to it, the palette, the pointer, the cursor and the drag outlines.
    void RandomStep(long colours) {
        const int x1 = Rand(-12, W + 12), y1 = Rand(-12, H + 12);
        const int x2 = Rand(0, 3) ? x1 + Rand(-20, 20) : Rand(-12, W + 12);
        const int y2 = Rand(0, 3) ? y1 + Rand(-20, 20) : Rand(-12, H + 12);
        switch (Rand(0, 19)) {
            case 0: GrSetClipBox(x1, y1, x2, y2); break;
            case 1: GrResetClipBox(); break;
            case 2: case 3: GrFilledBox(x1, y1, x2, y2, RandomColour(colours)); break;
            case 4: GrBox(x1, y1, x2, y2, RandomColour(colours)); break;
            case 5: GrHLine(x1, x2, y1, RandomColour(colours)); break;
            case 6: GrVLine(x1, y1, y2, RandomColour(colours)); break;
            case 7: GrLine(x1, y1, x2, y2, RandomColour(colours)); break;
            case 8: GrPlot(x1, y1, RandomColour(colours)); break;
            case 9: GrBitBlt(nullptr, x1, y1, nullptr, x2, y2, x2 + Rand(0, 30), y2 + Rand(0, 30), RandomColour(colours) & GrWRITEMODE); break;
            case 10: {
                GrSetContext(memory);
                GrFilledBox(Rand(0, 39), Rand(0, 29), Rand(0, 39), Rand(0, 29), RandomColour(colours));
                GrSetContext(nullptr);
                GrBitBlt(nullptr, x1, y1, memory, Rand(0, 39), Rand(0, 29), Rand(0, 39), Rand(0, 29));
                break;
            }
            case 11:
                if (Rand(0, 19) == 0) GrClearContext(RandomColour(colours));
                break;
            case 12:
                if (colours != (1L << 24) && Rand(0, 3) == 0)
                    GrSetColor(GrColor(Rand(0, int(colours) - 1)), Rand(0, 255), Rand(0, 255), Rand(0, 255));
                break;
            case 13: case 14: case 15: MouseWarp(Rand(0, W - 1), Rand(0, H - 1)); break;
            case 16:
                MouseSetCursorMode(Rand(0, 3), Rand(-5, W + 5), Rand(-5, H + 5), Rand(-30, 5), Rand(-30, 5),
                                   RandomColour(colours));
                break;
            case 17:
                if (Rand(0, 1)) MouseEraseCursor(); else MouseDisplayCursor();
                break;
            default: MouseSetCursor(Rand(0, 3) ? cursor : nullptr); break;
        }
    }
};

TEST_P(KitPresentBoxes, APictureKeptFromTheChangedBoxesAloneIsAlwaysTheWholePicture) {
    const long colours = GetParam();
    OpenWithCopy(colours);
    MouseSetCursor(cursor);
    MouseDisplayCursor();
    GrPresent();
    ASSERT_EQ(HeadlessBoxCopyRGB(), HeadlessScreenRGB(true)) << "the first present covers the screen";
    long presents = HeadlessPresentCount();
    for (int round = 0; round < 4000; ++round) {
        const int steps = Rand(0, 5);
        for (int s = 0; s < steps; ++s) RandomStep(colours);
        GrPresent();
        if (HeadlessPresentCount() == presents) continue;  // nothing changed, nothing presented
        presents = HeadlessPresentCount();
        ASSERT_EQ(HeadlessShownRGB(), HeadlessScreenRGB(true)) << "round " << round;
        ASSERT_EQ(HeadlessBoxCopyRGB(), HeadlessShownRGB()) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KitPresentBoxes, ::testing::Values(16L, 256L, 1L << 24));

// The boxes a present hands on are those of what was drawn: each primitive's own pixels, cut to the clip box.
TEST_F(KitPresentBoxes, TheChangedBoxesAreWhatEachPrimitiveDrew) {
    OpenWithCopy(16);
    MouseEraseCursor();
    GrPresent();
    struct Case {
        const char* what;
        void (*draw)();
        long pixels;
    };
    const Case cases[] = {
        {"a plot", [] { GrPlot(10, 10, 3); }, 1},
        {"a line across", [] { GrHLine(5, 24, 7, 3); }, 20},
        {"a line down", [] { GrVLine(30, 2, 11, 3); }, 10},
        {"an outline: its edges", [] { GrBox(10, 10, 29, 19, 3); }, 20 + 20 + 8 + 8},
        {"a filled box", [] { GrFilledBox(40, 40, 49, 44, 3); }, 50},
        {"a slanted line: its box", [] { GrLine(0, 0, 9, 4, 3); }, 50},
        {"a copy: where it lands", [] { GrBitBlt(nullptr, 60, 50, nullptr, 0, 0, 7, 3); }, 32},
        {"a fill cut by the clip box",
         [] {
             GrSetClipBox(0, 0, 4, 4);
             GrFilledBox(0, 0, 95, 71, 5);
             GrResetClipBox();
         },
         25},
        {"the whole screen cleared", [] { GrClearContext(2); }, long(W) * H},
    };
    for (const Case& c : cases) {
        c.draw();
        GrPresent();
        EXPECT_EQ(HeadlessChangedPixels(), c.pixels) << c.what;
        EXPECT_EQ(HeadlessBoxCopyRGB(), HeadlessScreenRGB(true)) << c.what;
    }
    // Drawing wholly clipped away is still drawing (the picture is presented again) but changes no pixel.
    const long before = HeadlessPresentCount();
    GrSetClipBox(0, 0, 4, 4);
    GrFilledBox(50, 50, 60, 60, 7);
    GrResetClipBox();
    GrPresent();
    EXPECT_EQ(HeadlessPresentCount(), before + 1);
    EXPECT_EQ(HeadlessChangedPixels(), 0);
}

// A pointer move costs the cursor's old and new boxes; a drag outline, its edges where it was and is.
TEST_F(KitPresentBoxes, APointerMoveCostsTheCursorsTwoBoxes) {
    OpenWithCopy(16);
    MouseSetCursor(cursor);
    MouseDisplayCursor();
    MouseWarp(20, 20);
    GrPresent();
    MouseWarp(50, 30);
    GrPresent();
    EXPECT_EQ(HeadlessChangedPixels(), 2 * 4 * 5);
    EXPECT_EQ(HeadlessBoxCopyRGB(), HeadlessScreenRGB(true));
    // A 30 x 20 outline carried with the pointer, the cursor off.
    MouseSetCursor(nullptr);
    MouseSetCursorMode(MouseCursorBox, 0, 0, 29, 19, 15 | GrXOR);
    GrPresent();
    MouseWarp(52, 31);
    GrPresent();
    const long perimeter = 30 + 30 + 18 + 18;
    EXPECT_EQ(HeadlessChangedPixels(), 2 * perimeter);
    EXPECT_EQ(HeadlessBoxCopyRGB(), HeadlessScreenRGB(true));
}

// Many scattered changes before one present: the list stays short, its boxes grow to take them all in.
TEST_F(KitPresentBoxes, ManyScatteredChangesStillReachTheDevice) {
    OpenWithCopy(256);
    MouseEraseCursor();
    GrPresent();
    for (int i = 0; i < 200; ++i) GrPlot(Rand(0, W - 1), Rand(0, H - 1), GrColor(Rand(0, 255)));
    GrPresent();
    EXPECT_EQ(HeadlessBoxCopyRGB(), HeadlessScreenRGB(true));
    EXPECT_LE(HeadlessChangedPixels(), long(W) * H * 2);
}

TEST(KitBoxList, KeepsAtMostItsRoomAndCoversEveryBoxAdded) {
    std::mt19937 rng(99);
    auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        KitBoxList list;
        std::vector<KitBox> added;
        const int n = r(0, 60);
        for (int i = 0; i < n; ++i) {
            const int x = r(0, 200), y = r(0, 200);
            const KitBox b{x, y, x + r(-2, 30), y + r(-2, 30)};
            list.Add(b);
            added.push_back(b);
        }
        ASSERT_LE(list.Count(), KitBoxList::kMax);
        for (const KitBox& b : added) {
            if (b.Empty()) continue;
            // Every pixel of every box added lies in some box of the list.
            for (int y = b.y1; y <= b.y2; ++y)
                for (int x = b.x1; x <= b.x2; ++x) {
                    bool in = false;
                    for (int i = 0; i < list.Count() && !in; ++i) in = list[i].Contains(KitBox{x, y, x, y});
                    ASSERT_TRUE(in) << "round " << round << " pixel " << x << "," << y;
                }
        }
        for (int i = 0; i < list.Count(); ++i) EXPECT_FALSE(list[i].Empty());
    }
    KitBoxList one;
    one.Add(0, 0, 9, 9);
    one.Add(2, 2, 5, 5);  // inside: nothing new
    EXPECT_EQ(one.Count(), 1);
    one.Add(-5, -5, 20, 20);  // takes the first in
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(one[0].x1, -5);
}

// The rows turned into 0xRRGGBB by the widest instructions the processor has give what the plain loop gives,
// for every length and start, whatever lies in the bits a mode does not use.
TEST(KitComposeRows, TheFastestRowsAgreeWithThePlainLoop) {
    std::mt19937 rng(7);
    std::vector<uint32_t> lut(256);
    for (uint32_t& v : lut) v = rng() & 0xFFFFFF;
    for (const GrColor mask : {GrColor(15), GrColor(255), GrColor(0)}) {
        const uint32_t* table = mask ? lut.data() : nullptr;
        for (int round = 0; round < 400; ++round) {
            const size_t n = size_t(rng() % 70), start = size_t(rng() % 9);
            std::vector<GrColor> from(n + start + 1);
            for (GrColor& v : from) v = rng() % 3 ? (rng() & mask) : rng();
            std::vector<uint32_t> plain(n + start + 1, 0xABCDEF01u), fast(n + start + 1, 0xABCDEF01u);
            KitComposeRow(plain.data() + start, from.data() + start, n, table, mask, KitComposePath::Plain);
            KitComposeRow(fast.data() + start, from.data() + start, n, table, mask, KitComposePath::Fastest);
            ASSERT_EQ(fast, plain) << "mask " << mask << " length " << n << " start " << start;
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(plain[start + i], mask ? lut[from[start + i] & mask] : (from[start + i] & 0xFFFFFF));
            if (!mask) continue;
            // The same values from a screen of a byte a pixel.
            std::vector<uint8_t> bytes(from.size());
            for (size_t i = 0; i < from.size(); ++i) bytes[i] = uint8_t(from[i] & 255);
            std::vector<uint32_t> narrow(n + start + 1, 0xABCDEF01u);
            KitComposeRow(narrow.data() + start, bytes.data() + start, n, table, mask, KitComposePath::Fastest);
            ASSERT_EQ(narrow, plain) << "bytes, mask " << mask << " length " << n << " start " << start;
        }
    }
}

// The sdl device copies only the changed boxes into its window, each pixel a scale x scale block: a window
// kept that way must equal the whole picture scaled from scratch, and each copy writes only the rectangle it
// reports.
TEST(KitCopyToView, AWindowKeptBoxByBoxIsTheWholePictureScaled) {
    std::mt19937 rng(31);
    auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 60; ++round) {
        const int picW = r(1, 40), picH = r(1, 30);
        KitView view;
        view.scale = r(1, 4);
        view.x = r(-10, 20);
        view.y = r(-10, 20);
        const int winW = r(1, 140), winH = r(1, 110);
        std::vector<uint32_t> picture(size_t(picW) * picH);
        for (uint32_t& p : picture) p = rng() & 0xFFFFFF;
        const uint32_t kBorder = 0x01000000u;
        std::vector<uint32_t> window(size_t(winW) * winH, kBorder);
        KitCopyToView(view, picture.data(), picW, picH, 0, 0, picW - 1, picH - 1, window.data(), winW, winW, winH);
        for (int change = 0; change < 30; ++change) {
            const int x1 = r(-3, picW + 2), y1 = r(-3, picH + 2), x2 = x1 + r(-1, 12), y2 = y1 + r(-1, 9);
            for (int y = std::max(y1, 0); y <= std::min(y2, picH - 1); ++y)
                for (int x = std::max(x1, 0); x <= std::min(x2, picW - 1); ++x) picture[size_t(y) * picW + x] = rng() & 0xFFFFFF;
            const std::vector<uint32_t> before = window;
            const KitWindowRect written =
                KitCopyToView(view, picture.data(), picW, picH, x1, y1, x2, y2, window.data(), winW, winW, winH);
            for (int wy = 0; wy < winH; ++wy)
                for (int wx = 0; wx < winW; ++wx) {
                    const bool inside = wx >= written.x && wx < written.x + written.w && wy >= written.y &&
                                        wy < written.y + written.h;
                    if (!inside) {
                        ASSERT_EQ(window[size_t(wy) * winW + wx], before[size_t(wy) * winW + wx])
                            << "written outside its rectangle at " << wx << "," << wy;
                    }
                }
            // From scratch: each window pixel shows the picture pixel it lies in, or the border.
            for (int wy = 0; wy < winH; ++wy)
                for (int wx = 0; wx < winW; ++wx) {
                    int px = 0, py = 0;
                    KitViewToPicture(view, wx, wy, &px, &py);
                    const bool onPicture = px >= 0 && py >= 0 && px < picW && py < picH;
                    const uint32_t want = onPicture ? picture[size_t(py) * picW + px] : kBorder;
                    ASSERT_EQ(window[size_t(wy) * winW + wx], want)
                        << "round " << round << " change " << change << " at " << wx << "," << wy;
                }
        }
    }
}

}  // namespace
