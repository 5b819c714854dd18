// A small headless screen for the kit's tests.
#pragma once
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"

using namespace kavro;

class KitScreen : public ::testing::Test {
protected:
    void Open(int w, int h, long colours) {
        HeadlessForce();
        ASSERT_TRUE(GrSetMode(GrModeGraphics, w, h, colours));
        HeadlessClearScript();
        ASSERT_TRUE(HeadlessActive());
    }
    void SetUp() override { Open(64, 48, 1L << 24); }
    void TearDown() override { GrSetMode(GrModeText); }

    // The current context's values as a flat copy, for before/after comparisons.
    static std::vector<GrColor> Snapshot() {
        std::vector<GrColor> v;
        for (int y = 0; y < GrContextHeight(GrCurrentContext()); ++y)
            for (int x = 0; x < GrContextWidth(GrCurrentContext()); ++x) v.push_back(GrPixel(x, y));
        return v;
    }
    // Number of pixels of the current context holding value c.
    static int Count(GrColor c) {
        int n = 0;
        for (GrColor p : Snapshot()) n += (p == c);
        return n;
    }
};

// A screen drawn on at random: a small arrow cursor, random numbers from a seeded generator, and random
// colours of the mode with a random write operation.
class KitRandomScreen : public KitScreen {
protected:
    explicit KitRandomScreen(unsigned seed) : rng(seed) {}

    std::mt19937 rng;
    GrCursor* cursor = nullptr;

    // A 4 x 5 arrow in white and light grey.
    static GrCursor* BuildArrow() {
        static const unsigned char arrow[] = {1, 0, 0, 0,
                                              1, 1, 0, 0,
                                              1, 2, 1, 0,
                                              1, 2, 2, 1,
                                              1, 1, 0, 0};
        static const GrColor colours[] = {15, 7};
        return GrBuildCursor(arrow, 4, 5, 1, 1, colours, 2);
    }

    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    GrColor RandomColour(long colours) {
        const GrColor modes[4] = {GrWRITE, GrXOR, GrOR, GrAND};
        const GrColor value = colours == (1L << 24) ? GrColor(Rand(0, 0xFFFFFF)) : GrColor(Rand(0, int(colours) - 1));
        return value | modes[Rand(0, 3)];
    }
};
