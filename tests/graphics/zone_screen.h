// A headless 16-colour screen with the library colours in force, for the zone and bitmap tests.
#pragma once
#include <gtest/gtest.h>

#include "core/atom.h"
#include "core/errors.h"
#include "graphics/colors.h"
#include "kit/headless.h"
#include "kit/kit.h"

class ZoneScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (GrCurrentMode() != GrModeGraphics) {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 640, 480, 16);
        }
        if (!ColorMapper) InitColors();
        ErrorCode = 0;
    }

    void SetUp() override {
        ASSERT_EQ(GrCurrentMode(), GrModeGraphics);
        GrSetContext(nullptr);
        GrResetClipBox();
        GrClearContext(Background);
        ErrorCode = 0;
    }

    void TearDown() override {
        GrSetContext(nullptr);
        GrResetClipBox();
        ErrorCode = 0;
    }

    // The framebuffer value at a screen pixel.
    static GrColor At(int x, int y) {
        GrSetContext(nullptr);
        return GrPixel(x, y);
    }

    // A colour no library colour uses, so that untouched pixels are told apart from drawn ones.
    static constexpr GrColor Background = 7;
};
