// The started library's headless screen (16 colours, the library colours in force), cleared before each
// test to a colour no library colour uses, for the zone and bitmap tests.
#pragma once
#include <gtest/gtest.h>

#include "core/atom.h"
#include "core/errors.h"
#include "graphics/colors.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/library.h"

using namespace kavro;

class ZoneScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartLibrary(); }
    // The start tests of this program find nothing started, whatever order the suites run in.
    static void TearDownTestSuite() { StopLibrary(); }

    void SetUp() override {
        ASSERT_EQ(GrCurrentMode(), GrModeGraphics);
        ASSERT_EQ(GrNumColors(), 16);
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
