// Colour conversions over their whole range: every hue and saturation, a spread of values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/colors.h"

using namespace kavro;

namespace {

TEST(HsvToRgbRange, EverySectorGivesTheValueTheFloorAndOneComponentBetween) {
    const int values[] = {0, 1, 2, 37, 100, 127, 128, 200, 254, 255};
    for (int hue = 0; hue <= 255; ++hue)
        for (int s = 1; s <= 255; ++s)
            for (int v : values) {
                uint8_t rgb[3] = {7, 7, 7};
                HsvToRgb(uint8_t(hue), uint8_t(s), uint8_t(v), rgb[0], rgb[1], rgb[2]);
                const int m = int(v * (1 - s / 255.0));
                double h = hue * 360.0 / 255.0;
                if (h > 300.0) h -= 360.0;
                const int sector = int(std::floor(h / 60.0));
                // Which output is the value, which the floor m, and which moves between them.
                static const int top[] = {0, 0, 1, 1, 2, 2};     // by sector + 1
                static const int bottom[] = {1, 2, 2, 0, 0, 1};
                const int t = top[sector + 1], b = bottom[sector + 1], between = 3 - t - b;
                ASSERT_EQ(rgb[t], v) << "hue " << hue << " s " << s << " v " << v;
                ASSERT_EQ(rgb[b], m) << "hue " << hue << " s " << s << " v " << v;
                ASSERT_GE(rgb[between], m) << "hue " << hue << " s " << s << " v " << v;
                ASSERT_LE(rgb[between], v) << "hue " << hue << " s " << s << " v " << v;
            }
}

TEST(HsvToRgbRange, FullColoursAroundTheCircle) {
    // Full saturation and value: each sector moves one component between 0 and 255.
    const struct {
        int hue;
        int r, g, b;
    } cases[] = {
        {0, 255, 0, 0},     {21, 255, 126, 0},  {42, 255, 252, 0},  {43, 252, 255, 0},  {64, 125, 255, 0},
        {85, 0, 255, 0},    {106, 0, 255, 126}, {128, 0, 251, 255}, {149, 0, 126, 255}, {170, 0, 0, 255},
        {191, 126, 0, 255}, {212, 252, 0, 255}, {213, 255, 0, 252}, {234, 255, 0, 125}, {255, 255, 0, 0},
    };
    for (const auto& c : cases) {
        uint8_t r = 7, g = 7, b = 7;
        HsvToRgb(uint8_t(c.hue), 255, 255, r, g, b);
        EXPECT_EQ(r, c.r) << c.hue;
        EXPECT_EQ(g, c.g) << c.hue;
        EXPECT_EQ(b, c.b) << c.hue;
    }
}

}  // namespace
