// A small headless screen for the kit's tests.
#pragma once
#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"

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
