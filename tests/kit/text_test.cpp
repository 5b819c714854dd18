// Fonts through fonts.map and FreeType, text metrics, alignment, background, underline, code page 437.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/text_map.h"
#include "kit_fixture.h"
#include "support/files.h"

using namespace kavro;

namespace {

// Pixel count and inclusive bounding box of one colour. The start values form an inverted box (x1
// above x2), so the first pixel found sets all four edges. When nothing matches, the box stays
// inverted and means nothing, so look at count before trusting the edges.
struct Ink {
    int count = 0, x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
};

// Scans the whole context, both end coordinates included, and matches the colour exactly. A
// blended shade would therefore count neither as ink nor as background, which the tests that add
// the two counts rely on.
Ink InkOf(GrColor c) {
    Ink ink;
    for (int y = 0; y <= GrMaxY(); ++y)
        for (int x = 0; x <= GrMaxX(); ++x)
            if (GrPixel(x, y) == c) {
                ++ink.count;
                ink.x1 = std::min(ink.x1, x);
                ink.y1 = std::min(ink.y1, y);
                ink.x2 = std::max(ink.x2, x);
                ink.y2 = std::max(ink.y2, y);
            }
    return ink;
}

}  // namespace

// Shared setup: a 160 by 60 graphics screen and white HELV15 text. The tests index a Snapshot as y
// * 160 + x, so the width given to Open and the 160 in those tests must change together.
class KitText : public KitScreen {
protected:
    void SetUp() override {
        unsetenv("KAVROPATH");  // the built-in table, the same as system/fonts.map
        Open(160, 60, 1L << 24);
        opt.font = GrLoadFont("HELV15");
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which then passes the null font to GrUnloadFont.
        ASSERT_NE(opt.font, nullptr) << "fonts-liberation2 is needed";
        opt.fgColor = 0xFFFFFF;
    }
    void TearDown() override {
        GrUnloadFont(opt.font);
        KitScreen::TearDown();
    }
    GrTextOption opt;
};

TEST_F(KitText, NamedFontsHaveTheHeightOfTheirName) {
    EXPECT_EQ(GrStringHeight("W", 1, &opt), 15);
    // Height belongs to the font, not the text: an empty string still measures a full line.
    EXPECT_EQ(GrStringHeight("", 0, &opt), 15);
    for (const char* name : {"HELV15B", "HELV15I", "HELV15BI", "helv15"}) {
        GrFont* f = GrLoadFont(name);
        EXPECT_NE(f, nullptr) << name;
        EXPECT_EQ(GrFontHeight(f), 15) << name;
        GrUnloadFont(f);
    }
    for (const char* name : {"COUR14", "COUR14B", "COUR14I", "COUR14BI"}) {
        GrFont* f = GrLoadFont(name);
        ASSERT_NE(f, nullptr) << name;
        GrTextOption o;
        o.font = f;
        EXPECT_EQ(GrStringHeight("x", 1, &o), 14);
        EXPECT_EQ(GrCharWidth('i', &o), GrCharWidth('W', &o)) << name << " is fixed-pitch";
        GrUnloadFont(f);
    }
    // An unknown suffix or a repeated one must fail outright; falling back to plain HELV15 would
    // break this.
    for (const char* name : {"NOPE", "HELV15X", "", "HELV15BIBI"}) EXPECT_EQ(GrLoadFont(name), nullptr) << name;
    EXPECT_EQ(GrLoadFont(nullptr), nullptr);
}

TEST_F(KitText, WidthsAddUpAndMagnify) {
    const int w = GrCharWidth('W', &opt);
    EXPECT_GE(w, 10);
    EXPECT_LE(w, 16);
    EXPECT_EQ(GrStringWidth("W", 1, &opt), w);
    // A string is as wide as the sum of its characters, so no kerning may be applied between them.
    EXPECT_EQ(GrStringWidth("Wil", 3, &opt), w + GrCharWidth('i', &opt) + GrCharWidth('l', &opt));
    EXPECT_LT(GrCharWidth('i', &opt), w);
    // The length argument decides how much is measured, not the terminator: "Wil" with length 0
    // has no width.
    EXPECT_EQ(GrStringWidth("Wil", 0, &opt), 0);
    opt.xMag = 2;
    opt.yMag = 3;
    EXPECT_EQ(GrStringWidth("W", 1, &opt), 2 * w);
    // Magnification multiplies the measured size too: 15 rows times yMag 3 gives 45.
    EXPECT_EQ(GrStringHeight("W", 1, &opt), 45);
}

TEST_F(KitText, TheBackgroundFillsExactlyTheTextBoxForEachAlignment) {
    const int w = GrStringWidth("Hello", 5, &opt);
    // Expected top left corner of the text box when the anchor is (80, 30). Right and bottom
    // alignment put the last column or row on the anchor itself, hence 80 - w + 1 and 30 - 14,
    // which makes rows 16 to 30. Middle uses 15 / 2 = 7 and so covers rows 23 to 37.
    struct Case { int xAlign, yAlign, x1, y1; } cases[] = {
        {GrALIGN_LEFT, GrALIGN_TOP, 80, 30},
        {GrALIGN_RIGHT, GrALIGN_TOP, 80 - w + 1, 30},
        {GrALIGN_CENTER, GrALIGN_TOP, 80 - w / 2, 30},
        {GrALIGN_LEFT, GrALIGN_MIDDLE, 80, 30 - 7},
        {GrALIGN_LEFT, GrALIGN_BOTTOM, 80, 30 - 14},
    };
    for (const Case& c : cases) {
        GrClearContext(0);
        opt.xAlign = c.xAlign;
        opt.yAlign = c.yAlign;
        opt.bgColor = 0x0000FF;
        GrDrawString("Hello", 5, 80, 30, &opt);
        const Ink bg = InkOf(0x0000FF), fg = InkOf(0xFFFFFF);
        // Every pixel of the box must be exactly one of the two colours, so the counts add up to
        // the full area. A smoothed glyph edge or a gap between characters would make the sum too
        // small.
        EXPECT_EQ(bg.count + fg.count, w * 15) << "align " << c.xAlign << "," << c.yAlign;
        EXPECT_EQ(std::min(bg.x1, fg.x1), c.x1);
        EXPECT_EQ(std::max(bg.x2, fg.x2), c.x1 + w - 1);
        EXPECT_EQ(std::min(bg.y1, fg.y1), c.y1);
        // Without this, a box filled with background and no letters would meet all the checks
        // above.
        EXPECT_GT(fg.count, 20);
    }
}

TEST_F(KitText, WithoutBackgroundOnlyInkIsDrawn) {
    GrClearContext(0x123456);
    GrDrawString("Wg", 2, 10, 10, &opt);
    const Ink fg = InkOf(0xFFFFFF);
    // Ink and untouched background together make up all 9600 pixels, so neither a filled box nor
    // an in-between shade was drawn.
    EXPECT_EQ(fg.count + InkOf(0x123456).count, 160 * 60);
    EXPECT_GE(fg.x1, 10);
    EXPECT_GE(fg.y1, 10);
    EXPECT_LE(fg.y2, 10 + 14) << "descenders stay inside the line";
    EXPECT_GT(fg.y2, fg.y1 + 9) << "'g' reaches below the baseline";
}

TEST_F(KitText, UnderlineAddsOneFullRowUnderTheBaseline) {
    GrDrawString("il", 2, 5, 5, &opt);
    const std::vector<GrColor> plain = Snapshot();
    GrClearContext(0);
    opt.fgColor = 0xFFFFFF | GrUNDERLINE;
    GrDrawString("il", 2, 5, 5, &opt);
    const std::vector<GrColor> under = Snapshot();
    const int w = GrStringWidth("il", 2, &opt);
    int added = 0, row = -1;
    for (int i = 0; i < 160 * 60; ++i) {
        // Only pixels that differ from the plain drawing are looked at. The first one fixes the
        // row, and the rest must share it: index 2725 / 160 gives row 17, at column 5.
        if (under[i] != plain[i]) {
            ++added;
            EXPECT_EQ(under[i], 0xFFFFFFu) << "the flag is not part of the colour";
            if (row < 0) row = i / 160;
            EXPECT_EQ(i / 160, row) << "one row only";
        }
    }
    // Pixels of the row already lit by the letters do not differ between the snapshots, so the
    // number added may be less than w.
    EXPECT_GT(added, w / 2);
    // With the text's top at row 5, the line must fall on rows 15 to 19, the lower part of the
    // 15-row box.
    EXPECT_GT(row, 5 + 9);
    EXPECT_LT(row, 5 + 15);
}

TEST_F(KitText, TheDegreeSignIsDrawnNotABox) {
    const unsigned char deg = 0xF8;
    GrDrawString(&deg, 1, 20, 20, &opt);
    const Ink ink = InkOf(0xFFFFFF);
    // Fatal because the checks below need a real box: with no ink, y2 would be -1 and pass the
    // height check, and the midpoint would lie far off the screen.
    ASSERT_GT(ink.count, 3);
    EXPECT_LT(ink.y2, 20 + 9) << "a small ring high in the line";
    EXPECT_LE(ink.x2 - ink.x1, 7);
    // The middle of its bounding box is empty: a ring, not a filled or boxed glyph.
    EXPECT_NE(GrPixel((ink.x1 + ink.x2) / 2, (ink.y1 + ink.y2) / 2), 0xFFFFFFu);
}

// XOR with white is its own inverse: 0x204060 becomes 0xDFBF9F, and the second drawing turns it
// back. The check between the two drawings rules out passing because nothing was drawn at all.
TEST_F(KitText, XorTextDrawnTwiceVanishes) {
    GrClearContext(0x204060);
    const std::vector<GrColor> before = Snapshot();
    opt.fgColor = 0xFFFFFF | GrXOR;
    GrDrawString("Menu", 4, 3, 3, &opt);
    EXPECT_NE(Snapshot(), before);
    GrDrawString("Menu", 4, 3, 3, &opt);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(KitText, AMissingFontDrawsNothingAndMeasuresNothing) {
    GrTextOption none;
    // A background colour is set so that a box painted without any glyphs would show up too.
    none.bgColor = 0xFF0000;
    GrDrawString("abc", 3, 0, 0, &none);
    EXPECT_EQ(InkOf(0xFF0000).count, 0);
    EXPECT_EQ(GrStringWidth("abc", 3, &none), 0);
    EXPECT_EQ(GrStringHeight("abc", 3, &none), 0);
    EXPECT_EQ(GrCharWidth('a', nullptr), 0);
    GrDrawString(nullptr, 3, 0, 0, &opt);
    // A negative length draws nothing; it is not a request to measure up to the terminator.
    GrDrawString("abc", -1, 0, 0, &opt);
    EXPECT_EQ(InkOf(0xFFFFFF).count, 0);
}

TEST(KitFontMap, ReadsEntriesAndSkipsBadLines) {
    std::vector<std::string> problems;
    const auto map = KitParseFontMap(
        "# comment\n"
        "HELV15 LiberationSans-Regular.ttf 15\n"
        "\n"
        "BAD1 file.ttf\n"
        "BAD2 file.ttf 0\n"
        "BAD3 file.ttf 12x\n"
        "BAD4 file.ttf 12 extra\n"
        "COUR14 LiberationMono-Regular.ttf 14  # trailing\n",
        &problems);
    // Fatal, as are the checks on the number of problems, because the lines after them index into
    // the vectors.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[1].name, "COUR14");
    EXPECT_EQ(map[1].height, 14);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("line 4"), std::string::npos);
    EXPECT_NE(problems[3].find("line 7"), std::string::npos);
}

TEST(KitFontMap, KavroPathMapIsUsedAndAMissingFileIsNoFont) {
    ScratchFolder folder("fontmap");
    const std::string dir = folder.Path();
    // The scratch folder holds only the map. BIG30 still loads, so a font file named there may
    // come from the system's font folders, while GONE10 is found in neither place.
    ASSERT_TRUE(WriteFile(dir + "/fonts.map", "BIG30 LiberationSans-Bold.ttf 30\nGONE10 no-such-font.ttf 10\n"));
    setenv("KAVROPATH", dir.c_str(), 1);
    HeadlessForce();
    GrSetMode(GrModeGraphics, 32, 32, 16);
    GrFont* big = GrLoadFont("BIG30");
    EXPECT_EQ(GrFontHeight(big), 30);
    EXPECT_EQ(GrLoadFont("GONE10"), nullptr);
    EXPECT_EQ(GrLoadFont("HELV15"), nullptr) << "only the map in KAVROPATH counts";
    GrUnloadFont(big);
    unsetenv("KAVROPATH");
    // The mode is not set again after the variable is removed, so the map must be chosen at each
    // load and not remembered from GrSetMode.
    GrFont* helv = GrLoadFont("HELV15");
    EXPECT_NE(helv, nullptr);
    GrUnloadFont(helv);
    GrSetMode(GrModeText);
}

TEST(KitCodePage, BytesAndUnicode) {
    // Each pair is checked in both directions. The last two show that 0x7F and the control codes
    // stand for printable symbols here, not for control characters.
    struct Case { unsigned char byte; uint32_t unicode; } cases[] = {
        {'A', 'A'}, {0x82, 0xE9}, {0xF8, 0xB0}, {0xE1, 0xDF}, {0xC4, 0x2500}, {0xFF, 0xA0}, {0x7F, 0x2302},
        {0x01, 0x263A},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KitCp437ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(KitUnicodeToCp437(c.unicode), c.byte) << int(c.byte);
    }
    EXPECT_EQ(KitUnicodeToCp437(0x20AC), -1);  // euro sign
    int lost = 0;
    // A character with no code page byte is dropped with no substitute: é becomes 0x82, the space
    // stays, the euro sign goes, and the lone 0xC3 at the end counts as one more loss.
    EXPECT_EQ(KitUtf8ToCp437("caf\xC3\xA9 \xE2\x82\xAC\xC3", &lost), "caf\x82 ");
    EXPECT_EQ(lost, 2) << "the euro sign and a cut sequence";
}

TEST_F(KitText, EveryInkPixelIsDrawnOnceSoXorInkMatchesPlainInk) {
    GrClearContext(0);
    GrDrawString("Wg&im", 5, 4, 4, &opt);
    const std::vector<GrColor> plain = Snapshot();
    GrClearContext(0);
    // On black, one XOR with white gives white, the same as plain ink, and a second gives black
    // again. A pixel shared by two neighbouring glyphs would thus be missing here but present in
    // the plain snapshot.
    opt.fgColor = 0xFFFFFF | GrXOR;
    GrDrawString("Wg&im", 5, 4, 4, &opt);
    EXPECT_EQ(Snapshot(), plain) << "a pixel drawn twice would XOR back to the background";
}

TEST_F(KitText, MagnifiedTextIsThePlainTextScaledUp) {
    GrClearContext(0);
    GrDrawString("Wg&i", 4, 2, 2, &opt);
    const std::vector<GrColor> plain = Snapshot();
    for (int mx = 1; mx <= 3; ++mx) {
        for (int my = 1; my <= 3; ++my) {
            GrClearContext(0);
            opt.xMag = mx;
            opt.yMag = my;
            opt.fgColor = 0xFFFFFF | GrXOR;  // and each pixel once
            GrDrawString("Wg&i", 4, 2, 2, &opt);
            const std::vector<GrColor> big = Snapshot();
            for (int y = 2; y < 60; ++y)
                for (int x = 2; x < 160; ++x) {
                    // Maps each pixel back to the plain one it was enlarged from, with the text
                    // origin (2, 2) as the fixed point. With mx = 2, columns 6 and 7 both read
                    // plain column 4. Starting the loops at 2 keeps the divisions free of negative
                    // values.
                    const int px = 2 + (x - 2) / mx, py = 2 + (y - 2) / my;
                    ASSERT_EQ(big[y * 160 + x], plain[py * 160 + px]) << mx << "x" << my << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(KitText, ClippedTextIsTheWholeTextCutToTheClipBox) {
    GrClearContext(0);
    GrDrawString("Wg&im Wg&im", 11, 3, 20, &opt);
    const std::vector<GrColor> whole = Snapshot();
    // Clip boxes as x1, y1, x2, y2, all inclusive. The text starts at (3, 20), so they include a
    // band of four rows inside the line, a strip two columns wide, and one that ends just left of
    // the origin.
    const int boxes[][4] = {{20, 0, 40, 59}, {0, 25, 159, 28}, {50, 22, 51, 30}, {100, 0, 159, 59}, {0, 0, 2, 59}};
    for (const auto& b : boxes) {
        GrClearContext(0);
        GrSetClipBox(b[0], b[1], b[2], b[3]);
        GrDrawString("Wg&im Wg&im", 11, 3, 20, &opt);
        GrResetClipBox();
        const std::vector<GrColor> cut = Snapshot();
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 160; ++x) {
                const bool inside = x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
                ASSERT_EQ(cut[y * 160 + x], inside ? whole[y * 160 + x] : 0u) << x << "," << y;
            }
    }
}

TEST_F(KitText, TextWhollyClippedAwayStillCountsAsDrawingOnTheScreen) {
    // Flushes whatever is pending, so the count taken next starts from a screen with nothing left
    // to present.
    GrPresent();
    const long before = HeadlessPresentCount();
    GrPresent();
    EXPECT_EQ(HeadlessPresentCount(), before) << "nothing drawn, nothing presented";
    // The text covers rows 3 to 17 and the clip box starts at row 50, so no pixel can change; the
    // present must be counted all the same.
    GrSetClipBox(100, 50, 110, 55);
    GrDrawString("Wg", 2, 3, 3, &opt);
    GrResetClipBox();
    GrPresent();
    EXPECT_EQ(HeadlessPresentCount(), before + 1) << "as for any primitive drawn outside the clip box";
}

// Font files that cannot be drawn are missing files to GrLoadFont, and the first one found is named.
namespace {

// Returns the first installed copy, or an empty string when there is none, which callers must
// check before reading the file.
std::string GoodFont() {
    for (const char* d : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"}) {
        const std::string p = std::string(d) + "/LiberationSans-Regular.ttf";
        if (std::filesystem::exists(p)) return p;
    }
    return "";
}

TEST(KitFont, UnusableFilesAreNotFoundAndNamed) {
    const std::string good = GoodFont();
    ASSERT_FALSE(good.empty()) << "LiberationSans-Regular.ttf is not installed";
    const std::string font = ReadFile(good);
    ScratchFolder folder("robust-font");
    const std::string dir = folder.Path();
    std::filesystem::create_directories(dir + "/fonts");
    WriteFile(dir + "/fonts/empty.ttf", "");
    WriteFile(dir + "/fonts/text.ttf", "This is not a font file.\n");
    WriteFile(dir + "/fonts/head.ttf", font.substr(0, 2000));         // FreeType refuses it
    WriteFile(dir + "/fonts/glyphless.ttf", font.substr(0, 100000));  // FreeType opens it; no glyph draws
    // It has the file name of a system font, so the search meets this copy first and has to go on
    // past it.
    WriteFile(dir + "/fonts/LiberationSans-Regular.ttf", font.substr(0, 100000));  // a bad copy of a good one
    WriteFile(dir + "/fonts.map",
              "EMPTY empty.ttf 15\nTEXT text.ttf 15\nHEAD head.ttf 15\nGLYPHLESS glyphless.ttf 15\n"
              "SHADOW LiberationSans-Regular.ttf 15\nGONE gone.ttf 15\n");
    setenv("KAVROPATH", dir.c_str(), 1);
    HeadlessForce();
    GrSetMode(GrModeGraphics, 32, 32, 16);
    const struct {
        const char* name;
        bool loads;
        std::string named;  // the unusable file named after the load
    } cases[] = {
        {"EMPTY", false, dir + "/fonts/empty.ttf"},
        {"TEXT", false, dir + "/fonts/text.ttf"},
        {"HEAD", false, dir + "/fonts/head.ttf"},
        {"GLYPHLESS", false, dir + "/fonts/glyphless.ttf"},
        {"SHADOW", true, ""},  // passed over for the system's own copy
        {"GONE", false, ""},   // missing: nothing to name
    };
    for (const auto& c : cases) {
        // GoogleTest allows one stderr capture at a time, so each must be collected before
        // anything can leave the loop body.
        testing::internal::CaptureStderr();
        GrFont* f = GrLoadFont(c.name);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(f != nullptr, c.loads) << c.name;
        // SHADOW comes after GLYPHLESS, so its empty name also shows that a load clears the name
        // left by the one before.
        EXPECT_EQ(std::string(GrUnusableFontFile()), c.named) << c.name;
        if (c.name == std::string("SHADOW")) {
            // Though the load succeeds and names no unusable file, the bad copy passed over is
            // still reported on stderr.
            EXPECT_NE(err.find(dir + "/fonts/LiberationSans-Regular.ttf"), std::string::npos) << err;
            ASSERT_NE(f, nullptr);
            GrTextOption opt;
            opt.font = f;
            EXPECT_GT(GrStringWidth("W", 1, &opt), 0);
        } else if (!c.named.empty()) {
            EXPECT_NE(err.find(c.named + " is not a font that can be drawn"), std::string::npos) << err;
        }
        GrUnloadFont(f);
    }
    unsetenv("KAVROPATH");
    GrSetMode(GrModeText);
}

// A font's face is opened again from its file when a character not drawn yet is wanted: a file that has gone
// or changed by then leaves those characters blank, with one message, while those drawn before still draw.
TEST(KitFont, AFileGoneAfterTheLoadLeavesTheCharactersNotDrawnYetBlank) {
    const std::string good = GoodFont();
    ASSERT_FALSE(good.empty()) << "LiberationSans-Regular.ttf is not installed";
    const std::string font = ReadFile(good);
    ScratchFolder folder("font-gone");
    const std::string dir = folder.Path();
    const std::string path = dir + "/fonts/kept.ttf";
    std::filesystem::create_directories(dir + "/fonts");
    WriteFile(dir + "/fonts.map", "KEPT kept.ttf 15\n");
    setenv("KAVROPATH", dir.c_str(), 1);
    HeadlessForce();
    GrSetMode(GrModeGraphics, 32, 32, 16);
    const struct {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, which is why the path
        // comes in as a parameter.
        void (*change)(const std::string& path);
    } cases[] = {
        {"removed", [](const std::string& p) { std::filesystem::remove(p); }},
        {"not a font", [](const std::string& p) { WriteFile(p, "This is not a font file.\n"); }},
        {"a FIFO", [](const std::string& p) {
             std::filesystem::remove(p);
             // A plain open of a FIFO for reading waits for a writer, so a reload that did not
             // guard against it would hang the test. A failed assertion here leaves only the
             // lambda, not the test.
             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
         }},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left, and does no harm when nothing is there. It matters
        // if cases are reordered: opening a leftover FIFO for writing would wait for a reader.
        std::filesystem::remove(path);
        WriteFile(path, font);
        GrFont* f = GrLoadFont("KEPT");
        ASSERT_NE(f, nullptr) << c.what;
        GrTextOption opt;
        opt.font = f;
        // Must come before the change: measuring W gets its glyph while the file is still good. A
        // and B are first wanted afterwards.
        const int w = GrStringWidth("W", 1, &opt);
        c.change(path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(GrStringWidth("A", 1, &opt), 0) << c.what;
        EXPECT_EQ(GrStringWidth("AB", 2, &opt), 0) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GrStringWidth("W", 1, &opt), w) << c.what << ": drawn before, drawn still";
        const std::string said = path + " can no longer be read (font KEPT)";
        EXPECT_NE(err.find(said), std::string::npos) << c.what << ": " << err;
        // The first and last match are the same place, so A and B failing gave one message between
        // them. The check before it is needed, since two failed searches would also be equal. Each
        // round loads the font anew and expects the message again, so it is once per load, not per
        // run.
        EXPECT_EQ(err.find(said), err.rfind(said)) << c.what << ": said once";
        GrUnloadFont(f);
    }
    unsetenv("KAVROPATH");
    GrSetMode(GrModeText);
}

}  // namespace
