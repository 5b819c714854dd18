/*
 * Checks colour conversion, palette building and dithering first as plain functions, then through
 * the colour module on a headless screen. Computed16 and Computed256 produce the reference dither
 * tables that the palette files, the lookups and the fallback after a failed file read are
 * compared with. The ColorModule tests set a graphics mode before InitColors and then look at the
 * globals it leaves, chiefly LibraryColors, ColorMapper and ColorMode. A test that changes mode
 * midway closes the colours and returns to text mode first. ErrorCode and SystemGreys outlive a
 * single test, so they are put back by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/colors.h"
#include "graphics_fixture.h"

using namespace kavro;

using graphics_test::GraphicsEnv;

// ---- conversions ------------------------------------------------------------------------------------------

struct Rgb {
    // These are ints, not bytes, because Entry passes their addresses to GrQueryColor.
    int r, g, b;
};

// One pair of equal colours; the same layout serves tests in both directions.
struct HsvCase {
    Rgb rgb;
    int h, s, v;
};

TEST(ColorConversion, RgbToHsvExamplesAndTruncation) {
    // The hue circle of 360 degrees is scaled to 0..255, so green at 120 degrees is 120 * 255 /
    // 360 = 85 and blue at 240 is 170. For (255, 0, 128) the hue is -30.1 degrees, wrapped to
    // 329.9, which gives 233.67 and is cut to 233. Greys have no hue and report 0.
    const HsvCase cases[] = {
        {{255, 0, 0}, 0, 255, 255},
        {{0, 255, 0}, 85, 255, 255},
        {{0, 0, 255}, 170, 255, 255},
        {{128, 128, 128}, 0, 0, 128},
        {{0, 0, 0}, 0, 0, 0},
        // blue largest: h = 4 + (100 - 150) / 100 = 3.5 -> 210 degrees -> 148.75 -> 148; 127.5 -> 127
        {{100, 150, 200}, 148, 127, 200},
        // red largest with blue above green: h negative, wrapped by 360
        {{255, 0, 128}, 233, 255, 255},
    };
    for (const HsvCase& c : cases) {
        // Preset to a value that no case expects, so an output left unwritten is noticed.
        uint8_t h = 7, s = 7, v = 7;
        RgbToHsv(c.rgb.r, c.rgb.g, c.rgb.b, h, s, v);
        EXPECT_EQ(h, c.h) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
        EXPECT_EQ(s, c.s) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
        EXPECT_EQ(v, c.v) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    }
}

TEST(ColorConversion, HsvToRgbExamples) {
    // Saturation 0 gives a grey at the value. The third case is the result of converting (100,
    // 150, 200) to HSV: its green returns as 151, because the hue was cut to 148 on the way.
    const HsvCase cases[] = {
        {{200, 200, 200}, 0, 0, 200},
        {{255, 0, 0}, 0, 255, 255},
        // sector 3: m = 100, P = 100 - 100 * (3.48 - 4) = 151.76 -> 151
        {{100, 151, 200}, 148, 127, 200},
        {{0, 255, 0}, 85, 255, 255},
    };
    for (const HsvCase& c : cases) {
        uint8_t r = 7, g = 7, b = 7;
        HsvToRgb(c.h, c.s, c.v, r, g, b);
        EXPECT_EQ(r, c.rgb.r) << c.h << "," << c.s << "," << c.v;
        EXPECT_EQ(g, c.rgb.g) << c.h << "," << c.s << "," << c.v;
        EXPECT_EQ(b, c.rgb.b) << c.h << "," << c.s << "," << c.v;
    }
}

TEST(ColorConversion, HueAbove300DegreesWrapsIntoTheRedSector) {
    // 213 is about 300.7 degrees: sector -1 after the wrap, red stays at the value.
    uint8_t r = 0, g = 0, b = 0;
    // 213 * 360 / 255 = 300.7, less 360 is -59.3 degrees, and dividing by 60 and rounding down
    // gives sector -1. Blue stays just below the value there, since the hue is still close to
    // magenta.
    HsvToRgb(213, 255, 240, r, g, b);
    EXPECT_EQ(r, 240);
    EXPECT_EQ(g, 0);
    EXPECT_GT(b, 200);
    // One step lower (about 298.8 degrees) is the last sector: blue is the value.
    HsvToRgb(212, 255, 240, r, g, b);
    EXPECT_EQ(b, 240);
    EXPECT_EQ(g, 0);
}

TEST(ColorConversion, HsvToRgbWritesEveryOutputForEveryHue) {
    // Outputs preset to two different values: an output left unwritten would differ between the runs.
    const int levels[] = {1, 64, 128, 254, 255};
    for (int hue = 0; hue <= 255; ++hue)
        for (int s : levels)
            for (int v : {0, 1, 100, 255}) {
                uint8_t a[3] = {0, 0, 0}, z[3] = {255, 255, 255};
                HsvToRgb(hue, s, v, a[0], a[1], a[2]);
                HsvToRgb(hue, s, v, z[0], z[1], z[2]);
                for (int k = 0; k < 3; ++k) {
                    ASSERT_EQ(a[k], z[k]) << "hue " << hue << " s " << s << " v " << v << " output " << k;
                    // A component above the value would mean that the arithmetic overshot or
                    // wrapped in its byte.
                    ASSERT_LE(a[k], v);
                }
                // The value is always one of the outputs.
                ASSERT_TRUE(a[0] == v || a[1] == v || a[2] == v) << hue;
            }
}

TEST(ColorConversion, HsvRoundTripStaysClose) {
    // Steps of 15 divide 255, so both ends of each component are included: 18 levels each, 5832
    // colours in all.
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                uint8_t h, s, v, r2, g2, b2;
                RgbToHsv(r, g, b, h, s, v);
                HsvToRgb(h, s, v, r2, g2, b2);
                // Hue in 256 steps and truncations on the way lose a few levels, never more.
                EXPECT_NEAR(r2, r, 10) << r << "," << g << "," << b;
                EXPECT_NEAR(g2, g, 10) << r << "," << g << "," << b;
                EXPECT_NEAR(b2, b, 10) << r << "," << g << "," << b;
            }
}

TEST(ColorConversion, CmyOrderAndInverse) {
    uint8_t c1, c2, c3;
    RgbToCmy(10, 20, 30, c1, c2, c3);
    // first from red, second from blue, third from green
    EXPECT_EQ(c1, 245);
    EXPECT_EQ(c2, 225);
    EXPECT_EQ(c3, 235);
    // The steps 51, 17 and 85 all divide 255, so 0 and 255 are both reached. The inverse is a
    // subtraction from 255 without rounding, hence exact equality and no tolerance.
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 17)
            for (int b = 0; b <= 255; b += 85) {
                uint8_t r2, g2, b2;
                RgbToCmy(r, g, b, c1, c2, c3);
                CmyToRgb(c1, c2, c3, r2, g2, b2);
                ASSERT_EQ(r2, r);
                ASSERT_EQ(g2, g);
                ASSERT_EQ(b2, b);
            }
}

TEST(ColorConversion, CmykExamplesWithTruncation) {
    struct Case {
        Rgb rgb;
        int c1, c2, c3, k;
        Rgb back;
    };
    // Black is the smallest of the three CMY parts, and the rest is divided by (255 - black) /
    // 255. For pure black that divisor is 0, so the parts are expected as 0 instead of coming from
    // a division. The parts keep the order of RgbToCmy: red, blue, green.
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, 0, 255, {0, 0, 0}},
        {{255, 255, 255}, 0, 0, 0, 0, {255, 255, 255}},
        {{255, 0, 0}, 0, 255, 255, 0, {255, 0, 0}},
        // cmy (155, 55, 105), black 55, scale 200/255: 127.5 -> 127, 0, 63.75 -> 63;
        // back: 55 + 127 * 0.784 = 154.6 -> 154 -> red 101; green 255 - 104 = 151
        {{100, 150, 200}, 127, 0, 63, 55, {101, 151, 200}},
    };
    for (const Case& c : cases) {
        uint8_t c1 = 9, c2 = 9, c3 = 9, k = 9;
        RgbToCmyk(c.rgb.r, c.rgb.g, c.rgb.b, c1, c2, c3, k);
        EXPECT_EQ(c1, c.c1) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
        EXPECT_EQ(c2, c.c2);
        EXPECT_EQ(c3, c.c3);
        EXPECT_EQ(k, c.k);
        uint8_t r, g, b;
        // The way back starts from the truncated bytes, so the expected colour is the separate
        // field back and may differ from the input by a level.
        CmykToRgb(c1, c2, c3, k, r, g, b);
        EXPECT_EQ(r, c.back.r) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
        EXPECT_EQ(g, c.back.g);
        EXPECT_EQ(b, c.back.b);
    }
}

// ---- palettes and dither tables ---------------------------------------------------------------------------

TEST(ColorPalette, CubeLevelsAndEnds) {
    // The cube has 6 reds, 7 greens and 6 blues, and an entry is red * 42 + green * 6 + blue.
    // Entry 251 = 5 * 42 + 6 * 6 + 5 is therefore the last one, white.
    int16_t r, g, b;
    ColorCubeEntry(0, r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    ColorCubeEntry(251, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    // Seven levels are 255 * level / 6 cut to whole numbers: level 1 is 42.5 -> 42 and level 5 is
    // 212.5 -> 212.
    const int greens[] = {0, 42, 85, 127, 170, 212, 255};
    for (int level = 0; level < 7; ++level) {
        ColorCubeEntry(level * 6, r, g, b);
        EXPECT_EQ(g, greens[level]);
        EXPECT_EQ(b, 0);
    }
    const int reds[] = {0, 51, 102, 153, 204, 255};
    for (int level = 0; level < 6; ++level) {
        // Adding 5 selects the highest blue and leaves green at 0, while the factor 42 steps
        // through the reds.
        ColorCubeEntry(level * 42 + 5, r, g, b);
        EXPECT_EQ(r, reds[level]);
        EXPECT_EQ(b, 255);
    }
}

namespace {

std::vector<uint8_t> Computed16() {
    int16_t palette[16][3];
    // Uses the default greys, not the current SystemGreys, so the reference does not depend on
    // greys that a test has changed.
    Palette16(DefaultSystemGreys, palette);
    std::vector<uint8_t> table(DitherTableSize);
    ComputeDitherTable(palette, 16, table.data());
    return table;
}

std::vector<uint8_t> Computed256() {
    int16_t palette[256][3];
    Palette256(palette);
    std::vector<uint8_t> table(DitherTableSize);
    // The palette has 256 rows, but only the first ColorCubeSize are offered as dither colours.
    // The entries after the cube must not appear in the table.
    ComputeDitherTable(palette, ColorCubeSize, table.data());
    return table;
}

}  // namespace

TEST(ColorPalette, BuiltPaletteFilesAreTheComputedTables) {
    const std::string dir = BuiltSystemFolder() + "/datas/";
    const std::string f16 = ReadFile(dir + "turbo16.col");
    const std::string f256 = ReadFile(dir + "turbo256.col");
    // The sizes are asserted first because the memcmp calls below read 16384 bytes from each
    // string: 4096 cells of 4 pixels.
    ASSERT_EQ(f16.size(), 16384u);
    ASSERT_EQ(f256.size(), 16384u);
    const std::vector<uint8_t> t16 = Computed16(), t256 = Computed256();
    EXPECT_EQ(std::memcmp(f16.data(), t16.data(), 16384), 0);
    EXPECT_EQ(std::memcmp(f256.data(), t256.data(), 16384), 0);
}

TEST(ColorPalette, DitherTablesStayInsideTheirPalettes) {
    const std::vector<uint8_t> t16 = Computed16(), t256 = Computed256();
    for (int i = 0; i < DitherTableSize; ++i) {
        ASSERT_LT(t16[i], 16);
        ASSERT_LT(t256[i], ColorCubeSize);
    }
    // Black and white cells are solid.
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(t16[DitherIndex(p & 1, p >> 1, 0, 0, 0)], 0);
        EXPECT_EQ(t16[DitherIndex(p & 1, p >> 1, 255, 255, 255)], 12);
        EXPECT_EQ(t256[DitherIndex(p & 1, p >> 1, 0, 0, 0)], 0);
        EXPECT_EQ(t256[DitherIndex(p & 1, p >> 1, 255, 255, 255)], 251);
    }
    // A grey is mixed from the palette's black, greys and white only, never from a colour.
    const int neutral[] = {0, 10, 11, 12, 13, 14, 15};
    for (int level = 0; level < 16; ++level)
        for (int p = 0; p < 4; ++p) {
            // Multiplying a 4-bit level by 17 spreads it over 0..255, as 15 * 17 = 255, so each of
            // the 16 grey cells is looked up once per pixel.
            const int e = t16[DitherIndex(p & 1, p >> 1, level * 17, level * 17, level * 17)];
            EXPECT_NE(std::find(std::begin(neutral), std::end(neutral), e), std::end(neutral))
                << "grey level " << level << " pixel " << p << " entry " << e;
        }
}

TEST(ColorPalette, DitherMixtureApproximatesEveryCell) {
    // The mean of the four entries of a cell is near the cell's colour: within the palette's own spacing.
    int16_t palette[256][3];
    Palette256(palette);
    const std::vector<uint8_t> table = Computed256();
    for (int cell = 0; cell < 4096; ++cell) {
        // The cell number holds red in bits 8..11, green in bits 4..7 and blue in bits 0..3. Cell
        // 0x80F stands for (136, 0, 255), and its four pixels are at table[cell * 4] onwards.
        const int target[3] = {((cell >> 8) & 15) * 17, ((cell >> 4) & 15) * 17, (cell & 15) * 17};
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (int p = 0; p < 4; ++p) sum += palette[table[cell * 4 + p]][c];
            ASSERT_NEAR(sum / 4.0, target[c], 22.0) << "cell " << cell << " component " << c;
        }
    }
}

// ---- the module on the headless device --------------------------------------------------------------------

class ColorModule : public GraphicsEnv {
protected:
    // The mode has to be set first, because InitColors chooses its palette and mapper by the
    // number of colours in force. A failed assertion here leaves only this helper, not the calling
    // test.
    void StartMode(long colors) {
        ASSERT_TRUE(GrSetMode(GrModeGraphics, 640, 480, colors));
        InitColors();
    }
    // Also runs after tests that have already closed the colours, so CloseColors has to bear a
    // second call. The greys are globals changed by SetSystemGrey and would otherwise leak into
    // the next test.
    void TearDown() override {
        CloseColors();
        for (int g = 0; g < 3; ++g)
            for (int c = 0; c < 3; ++c) SystemGreys[g][c] = DefaultSystemGreys[g][c];
        GraphicsEnv::TearDown();
    }
    // Asks the device which components a colour value is shown with: through the palette in the 16
    // and 256 colour modes, from the value itself in true colour.
    static Rgb Entry(GrColor c) {
        Rgb rgb{};
        GrQueryColor(c, &rgb.r, &rgb.g, &rgb.b);
        return rgb;
    }
};

TEST_F(ColorModule, LibraryColorsPerMode) {
    struct Case {
        long colors;
        int mode;
        GrColor library[5];
        const char* traced;
    };
    // White comes before the greys in both palettes: 12 before 13..15, and 251 before 252..254. In
    // true colour the values are the components themselves, 0x46, 0x8C and 0xC8 being the 70, 140
    // and 200 expected below.
    const Case cases[] = {
        {16, 0, {0, 13, 14, 15, 12}, "  COLORS...    ColorMode      = 0 ->  16 colors\n"},
        {256, 1, {0, 252, 253, 254, 251}, "  COLORS...    ColorMode      = 1 ->  256 colors\n"},
        {1L << 24, 2, {0x000000, 0x464646, 0x8C8C8C, 0xC8C8C8, 0xFFFFFF},
         "  COLORS...    ColorMode      = 2 ->  True color\n"},
    };
    for (const Case& c : cases) {
        StartMode(c.colors);
        EXPECT_EQ(ColorMode, c.mode);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(LibraryColors[i], c.library[i]) << c.colors << " colour " << i;
        // The library colours show as black, the three greys and white.
        const int shown[5] = {0, 70, 140, 200, 255};
        for (int i = 0; i < 5; ++i) {
            const Rgb rgb = Entry(LibraryColors[i]);
            EXPECT_EQ(rgb.r, shown[i]);
            EXPECT_EQ(rgb.g, shown[i]);
            EXPECT_EQ(rgb.b, shown[i]);
        }
        EXPECT_NE(TraceText().find(c.traced), std::string::npos) << TraceText();
        // Compares two conditions: the mapper is something other than a dither table exactly when
        // the mode is true colour.
        EXPECT_EQ(c.mode == 2, dynamic_cast<TDitherTable*>(ColorMapper) == nullptr);
        CloseColors();
        GrSetMode(GrModeText);
    }
}

TEST_F(ColorModule, DefaultPalettes) {
    StartMode(16);
    // Stops before 13 because entries 13..15 hold the system greys, which do not come from
    // BasePalette16.
    for (int e = 0; e < 13; ++e) {
        const Rgb rgb = Entry(e);
        EXPECT_EQ(rgb.r, BasePalette16[e][0]) << e;
        EXPECT_EQ(rgb.g, BasePalette16[e][1]) << e;
        EXPECT_EQ(rgb.b, BasePalette16[e][2]) << e;
    }
    CloseColors();
    GrSetMode(GrModeText);

    StartMode(256);
    EXPECT_EQ(Entry(0).r + Entry(0).g + Entry(0).b, 0);
    const Rgb white = Entry(251);
    EXPECT_EQ(white.r + white.g + white.b, 3 * 255);
    const Rgb e100 = Entry(100);  // 100 / 42 = 2, (100 / 6) % 7 = 2, 100 % 6 = 4
    // Red level 2 is 2 * 51, green level 2 is 85 in the seven-step scale, and blue level 4 is 4 *
    // 51.
    EXPECT_EQ(e100.r, 102);
    EXPECT_EQ(e100.g, 85);
    EXPECT_EQ(e100.b, 204);
    // An entry changed by hand comes back with the default palette.
    SetPaletteEntry(100, 1, 2, 3);
    EXPECT_EQ(Entry(100).r, 1);
    LoadDefaultPalette();
    EXPECT_EQ(Entry(100).r, 102);
}

TEST_F(ColorModule, SetSystemGreyChangesTheShownGrey) {
    StartMode(16);
    // Pixels already drawn in dark grey change with the palette entry.
    GrFilledBox(0, 0, 9, 9, LibraryColors[lcDarkGrey]);
    SetSystemGrey(0, 10, 20, 30);
    // (5, 5) lies in the box drawn before the change. Its stored index is still 13, and only the
    // palette entry behind it now reads 10, 20, 30, or 0A 14 1E in hex.
    EXPECT_EQ(HeadlessPixelRGB(5, 5), 0x0A141Eu);
    EXPECT_EQ(LibraryColors[lcDarkGrey], 13u);
    // Indexes outside 0..2 are ignored.
    SetSystemGrey(3, 1, 1, 1);
    SetSystemGrey(-1, 1, 1, 1);
    // Entry 15 is the last grey and still has its default level after both ignored calls.
    EXPECT_EQ(Entry(15).r, 200);
    CloseColors();
    GrSetMode(GrModeText);

    StartMode(1L << 24);
    SetSystemGrey(2, 1, 2, 3);
    // There is no palette to alter in this mode, so the library colour itself has to take the new
    // components.
    EXPECT_EQ(LibraryColors[lcLightGrey], 0x010203u);
}

TEST_F(ColorModule, DitherLookupUsesTopFourBitsAndParity) {
    StartMode(16);
    auto* dither = dynamic_cast<TDitherTable*>(ColorMapper);
    ASSERT_NE(dither, nullptr);
    // Shows that the table was read from the palette file, so the lookups below do not run on the
    // fallback.
    EXPECT_EQ(dither->fromFile, 1);
    // 15 and 0 have the same top four bits and so fall in the same cell. At equal parity they must
    // give the same entry.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(ColorMapper->Map(x, y, 15, 15, 15), ColorMapper->Map(x, y, 0, 0, 0));
    // The parity of any coordinate, negative ones included, picks the pixel of the 2x2 cell.
    const std::vector<uint8_t> t = Computed16();
    const int r = 200, g = 90, b = 40;
    // The expected index uses x & 1, which is 1 for -3, whereas -3 % 2 is -1 and would index
    // outside the cell.
    for (int y = -3; y <= 3; ++y)
        for (int x = -3; x <= 3; ++x)
            EXPECT_EQ(ColorMapper->Map(x, y, r, g, b), t[DitherIndex(x & 1, y & 1, r, g, b)]) << x << "," << y;
    // Components outside 0..255 are taken as the nearest end, never outside the table.
    EXPECT_EQ(ColorMapper->Map(0, 0, -40, 300, 1000), ColorMapper->Map(0, 0, 0, 255, 255));
}

TEST_F(ColorModule, TrueColourMapperIsDirect) {
    StartMode(1L << 24);
    // The components are packed as red, green, blue from the high byte down, with no dithering at
    // this odd position.
    EXPECT_EQ(ColorMapper->Map(3, 7, 0x12, 0x34, 0x56), 0x123456u);
}

TEST_F(ColorModule, MissingOrShortPaletteFileFallsBackToTheComputedTable) {
    const std::string dir = File("palette");
    UsePath(dir);  // no datas folder at all
    const std::vector<uint8_t> t16 = Computed16(), t256 = Computed256();

    struct Case {
        long colors;
        const std::vector<uint8_t>* expected;
        int fileBytes;  // -1: no file
        const char* traced;
    };
    // The order matters: the cases without a file come first, because the files written by the
    // later ones stay in the folder. 16383 is a single byte short of a full table.
    const Case cases[] = {
        {16, &t16, -1, "turbo16.col missing"},
        {256, &t256, -1, "turbo256.col missing"},
        {16, &t16, 1000, "turbo16.col short"},
        {256, &t256, 16383, "turbo256.col short"},
    };
    for (const Case& c : cases) {
        if (c.fileBytes >= 0) {
            std::filesystem::create_directories(dir + "/datas");
            const std::string file = dir + "/datas/turbo" + std::to_string(c.colors) + ".col";
            // The filler byte is 238, which no 16-colour table contains, and a run of it differs
            // from the 256-colour table too, where black is 0. Bytes left over from the partial
            // read would therefore show in the comparison.
            ASSERT_TRUE(WriteFile(file, std::string(static_cast<size_t>(c.fileBytes), '\xEE'))) << file;
        }
        StartMode(c.colors);
        auto* dither = dynamic_cast<TDitherTable*>(ColorMapper);
        ASSERT_NE(dither, nullptr);
        EXPECT_EQ(dither->fromFile, 0);
        EXPECT_EQ(std::memcmp(dither->table, c.expected->data(), DitherTableSize), 0) << c.traced;
        // The failed read is handled here: no error is left pending for the streams that follow.
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_NE(TraceText().find(c.traced), std::string::npos) << TraceText();
        CloseColors();
        GrSetMode(GrModeText);
    }
}

TEST_F(ColorModule, PendingErrorSurvivesThePaletteRead) {
    // Sets an unrelated error before the start. The palette must still load from its file, and the
    // older error must be neither cleared nor replaced.
    ErrorCode = errFileWrite;
    StartMode(16);
    EXPECT_EQ(ErrorCode, errFileWrite);
    EXPECT_EQ(dynamic_cast<TDitherTable*>(ColorMapper)->fromFile, 1);
    ErrorCode = 0;
}

// HSV to RGB over its whole range: every hue and saturation, a spread of values.
TEST(HsvToRgbRange, EverySectorGivesTheValueTheFloorAndOneComponentBetween) {
    const int values[] = {0, 1, 2, 37, 100, 127, 128, 200, 254, 255};
    for (int hue = 0; hue <= 255; ++hue)
        for (int s = 1; s <= 255; ++s)
            for (int v : values) {
                uint8_t rgb[3] = {7, 7, 7};
                HsvToRgb(uint8_t(hue), uint8_t(s), uint8_t(v), rgb[0], rgb[1], rgb[2]);
                // The floor is the value scaled down by the saturation and truncated: v = 100 and
                // s = 128 give 49.8 -> 49.
                const int m = int(v * (1 - s / 255.0));
                double h = hue * 360.0 / 255.0;
                // 212 is the last hue below 300 degrees and 213 the first above, so the sector
                // runs from -1 to 4 and sector + 1 stays inside the six-entry tables. Hue 255 is
                // 360 degrees and wraps to 0.
                if (h > 300.0) h -= 360.0;
                const int sector = int(std::floor(h / 60.0));
                // Which output is the value, which the floor m, and which moves between them.
                static const int top[] = {0, 0, 1, 1, 2, 2};     // by sector + 1
                static const int bottom[] = {1, 2, 2, 0, 0, 1};
                // The three output indexes add up to 3, so subtracting two leaves the third. In
                // sector 3 blue is the top (2) and red the bottom (0), which leaves green (1).
                const int t = top[sector + 1], b = bottom[sector + 1], between = 3 - t - b;
                ASSERT_EQ(rgb[t], v) << "hue " << hue << " s " << s << " v " << v;
                ASSERT_EQ(rgb[b], m) << "hue " << hue << " s " << s << " v " << v;
                ASSERT_GE(rgb[between], m) << "hue " << hue << " s " << s << " v " << v;
                ASSERT_LE(rgb[between], v) << "hue " << hue << " s " << s << " v " << v;
            }
}

// The hues include both sides of several sector borders. At 42 (59.3 degrees) red is full and
// green is 252; at 43 (60.7 degrees) green is full and red is 252. Hue 255 closes the circle and
// equals hue 0.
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
