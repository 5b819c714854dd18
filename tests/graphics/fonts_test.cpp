/*
 * Checks the library's fonts by loading them, measuring and cutting text, and comparing pixels
 * drawn on a 16-colour headless screen. The fixture sets the mode and colours and clears the
 * screen to mid grey, but leaves font loading to the tests, so a test can start the fonts under
 * names of its choice or build a TFont by itself. Drawing tests follow one path: draw, copy a
 * rectangle of the framebuffer, clear, draw the expected equivalent, and compare the copies.
 * SystemFont, FixedFont, ErrorCode and FatalErrorHook are globals shared between tests, so
 * tear-down must put them back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "graphics/colors.h"
#include "graphics/fonts.h"
#include "graphics/graphics.h"
#include "graphics_fixture.h"

using namespace kavro;

using graphics_test::GraphicsEnv;

namespace {

// Fonts drawn into a cleared 16-colour headless screen.
class FontTest : public GraphicsEnv {
protected:
    // The order matters: the base set-up forces the headless device before a mode is set, and
    // InitColors must fill LibraryColors before the clear reads lcMidGrey from it.
    void SetUp() override {
        GraphicsEnv::SetUp();
        ASSERT_TRUE(GrSetMode(GrModeGraphics, 640, 480, 16));
        InitColors();
        GrClearContext(LibraryColors[lcMidGrey]);
    }
    // CloseFonts runs here even after a test that closed the fonts itself or never started them,
    // so it has to accept both. The hook is restored because one test replaces it, and the base
    // comes last since it leaves the graphics mode.
    void TearDown() override {
        CloseFonts();
        CloseColors();
        FatalErrorHook = FatalError;
        GraphicsEnv::TearDown();
    }
    // The framebuffer values of a rectangle, row by row.
    static std::vector<GrColor> Grab(int x1, int y1, int x2, int y2) {
        // Both corners are included: Grab(0, 0, 60, 20) returns 61 * 21 = 1281 values, with index
        // i at column i % 61 and row i / 61.
        std::vector<GrColor> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) out.push_back(GrPixel(x, y));
        return out;
    }
    static void Clear() { GrClearContext(LibraryColors[lcMidGrey]); }
};

// Used as FatalErrorHook, it lets a fatal start-up error return to the test, which can then look
// at ErrorCode and the message.
int16_t ReturningHook() { return 0; }

}  // namespace

TEST_F(FontTest, SystemAndFixedFonts) {
    InitFonts();
    ASSERT_NE(SystemFont, nullptr);
    ASSERT_NE(FixedFont, nullptr);
    ASSERT_NE(SystemFont->regular, nullptr);
    ASSERT_NE(FixedFont->regular, nullptr);
    EXPECT_EQ(SystemFont->TextHeight("Quit"), 15);
    EXPECT_EQ(FixedFont->TextHeight("Quit"), 14);
    // The fixed font has one pitch; the system font does not.
    EXPECT_EQ(FixedFont->CharWidth('i'), FixedFont->CharWidth('W'));
    EXPECT_LT(SystemFont->CharWidth('i'), SystemFont->CharWidth('W'));
    // The four styles are four faces here.
    const std::set<GrFont*> faces = {SystemFont->regular, SystemFont->bold, SystemFont->italic,
                                     SystemFont->boldItalic};
    EXPECT_EQ(faces.size(), 4u);
    // Indexed by the low two bits of the style: 1 is bold, 2 italic, 3 both. Higher bits must not
    // change the face, so style 6 (6 & 3 = 2) still picks italic.
    const GrFont* chosen[4] = {SystemFont->regular, SystemFont->bold, SystemFont->italic, SystemFont->boldItalic};
    for (int16_t style = 0; style < 8; ++style) {
        SystemFont->SetStyle(style);
        EXPECT_EQ(SystemFont->textOption.font, chosen[style & 3]) << style;
    }
    SystemFont->SetStyle(0);
    CloseFonts();
    EXPECT_EQ(SystemFont, nullptr);
    EXPECT_EQ(FixedFont, nullptr);
}

TEST_F(FontTest, OnlyTheRegularFileGivesOneFaceForAllStyles) {
    const std::string dir = File("fonts");
    std::filesystem::create_directories(dir);
    // The map must exist before the font is built. Its closing 12 is the height that TextHeight is
    // expected to return below.
    ASSERT_TRUE(WriteFile(dir + "/fonts.map", "SOLO12 LiberationSans-Regular.ttf 12\n"));
    UsePath(dir);
    {
        TFont font("SOLO12");
        ASSERT_NE(font.regular, nullptr);
        EXPECT_EQ(font.bold, font.regular);
        EXPECT_EQ(font.italic, font.regular);
        EXPECT_EQ(font.boldItalic, font.regular);
        font.SetStyle(3);
        EXPECT_EQ(font.textOption.font, font.regular);
        EXPECT_EQ(font.TextHeight("x"), 12);
    }  // destroyed: the one face is unloaded once (a second unload would be caught by the sanitizer build)
}

TEST_F(FontTest, UnknownFontDrawsNothingAndMeasuresZero) {
    TFont font("NOFONT9");
    EXPECT_EQ(font.regular, nullptr);
    EXPECT_EQ(font.boldItalic, nullptr);
    EXPECT_EQ(font.TextWidth("abc"), 0);
    // The reference is whatever the cleared screen holds, so a single changed pixel from either
    // drawing call makes the comparison fail.
    const std::vector<GrColor> before = Grab(0, 0, 60, 20);
    font.OutText(0, 0, "abc", LibraryColors[lcBlack]);
    font.OutMnemonicText(0, 0, "&abc", LibraryColors[lcBlack]);
    EXPECT_EQ(Grab(0, 0, 60, 20), before);
    // A name too long for the variant names is cut, not overflowed.
    TFont longName("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(longName.regular, nullptr);
}

TEST_F(FontTest, WidthsAndHeights) {
    InitFonts();
    TFont& f = *SystemFont;
    EXPECT_EQ(f.TextWidth(nullptr), 0);
    EXPECT_EQ(f.TextWidth(""), 0);
    EXPECT_EQ(f.MnemonicTextWidth(nullptr), 0);
    EXPECT_EQ(f.MnemonicTextWidth(""), 0);
    EXPECT_GT(f.TextWidth("Quit"), 0);
    EXPECT_EQ(f.MnemonicTextWidth("&Quit"), f.TextWidth("Quit"));
    EXPECT_EQ(f.MnemonicTextWidth("Sa&ve"), f.TextWidth("Sa") + f.TextWidth("ve"));
    EXPECT_EQ(f.MnemonicTextWidth("Plain"), f.TextWidth("Plain"));
    // Only the first "&" is taken away; the next counts as a character.
    EXPECT_EQ(f.MnemonicTextWidth("a&&b"), f.TextWidth("a") + f.TextWidth("&b"));
    EXPECT_EQ(f.TextHeight(""), f.TextHeight("W"));
    EXPECT_EQ(f.TextHeight(nullptr), f.TextHeight("W"));
}

TEST_F(FontTest, FitTextCutsFromTheEnd) {
    InitFonts();
    TFont& f = *SystemFont;
    char out[64];
    f.FitText(0, "Hello", out, sizeof out);
    EXPECT_STREQ(out, "");
    f.FitText(1000, "Hello", out, sizeof out);
    EXPECT_STREQ(out, "Hello");
    // The limit is inclusive: a width of exactly "Hel" keeps all three letters, while one pixel
    // less drops the whole "l", not a part of it.
    f.FitText(f.TextWidth("Hel"), "Hello", out, sizeof out);
    EXPECT_STREQ(out, "Hel");
    f.FitText(static_cast<int16_t>(f.TextWidth("Hel") - 1), "Hello", out, sizeof out);
    EXPECT_STREQ(out, "He");
    // A destination shorter than the source gets what fits, terminated.
    char small[4];
    f.FitText(1000, "Hello", small, sizeof small);
    EXPECT_STREQ(small, "Hel");
    // The buffer still holds "He" from the earlier call, so this passes only if a null source also
    // writes the terminator.
    f.FitText(1000, nullptr, out, sizeof out);
    EXPECT_STREQ(out, "");
}

TEST_F(FontTest, FitMnemonicTextNeverEndsInAmpersand) {
    InitFonts();
    TFont& f = *SystemFont;
    const char* sources[] = {"&Quit", "Sa&ve as", "a&&b", "Wide&&&W", "End&", "&", "x&y&z"};
    for (const char* source : sources) {
        const int16_t full = f.MnemonicTextWidth(source);
        // Going pixel by pixel to just past the full width puts the cut at each possible place,
        // and also covers the case where no cut is needed. "End&" must lose its ampersand even
        // then.
        for (int16_t width = 0; width <= full + 2; ++width) {
            char out[32];
            f.FitMnemonicText(width, source, out, sizeof out);
            const size_t len = std::strlen(out);
            EXPECT_EQ(std::strncmp(out, source, len), 0) << source << " at " << width;
            if (len > 0) {
                EXPECT_NE(out[len - 1], '&') << source << " at " << width << " gave " << out;
            }
            EXPECT_LE(f.MnemonicTextWidth(out), width) << source << " at " << width;
        }
    }
    char out[32];
    f.FitMnemonicText(1000, "&Quit", out, sizeof out);
    EXPECT_STREQ(out, "&Quit");
    // Cutting "Sa&ve" just before the "v" must not leave "Sa&".
    f.FitMnemonicText(f.TextWidth("Sa"), "Sa&ve", out, sizeof out);
    // The marker adds no width, so "Sa&" would fit in the same space as "Sa"; a check of the width
    // alone would let it through.
    EXPECT_STREQ(out, "Sa");
}

TEST_F(FontTest, EngravedTextIsTheSameInAnyColour) {
    InitFonts();
    TFont& f = *SystemFont;
    f.SetEngraved(1);
    std::vector<GrColor> first;
    // The last colour carries the XOR flag over the mid grey background, so a colour or drawing
    // mode that leaked through would change the picture.
    for (GrColor colour :
         {LibraryColors[lcBlack], LibraryColors[lcWhite], GrColor{9}, LibraryColors[lcMidGrey] | GrXOR}) {
        Clear();
        f.OutText(10, 10, "Engraved", colour);
        const std::vector<GrColor> picture = Grab(0, 0, 120, 40);
        // The first colour supplies the reference and is compared with itself; the real
        // comparisons are those of the three later colours.
        if (first.empty()) first = picture;
        EXPECT_EQ(picture, first) << "colour " << colour;
    }
    // Light grey under, dark grey on top: both show, nothing else is drawn.
    std::set<GrColor> used(first.begin(), first.end());
    EXPECT_EQ(used,
              (std::set<GrColor>{LibraryColors[lcDarkGrey], LibraryColors[lcMidGrey], LibraryColors[lcLightGrey]}));
    // The light grey copy is the dark one moved by one pixel down and right: the top-left-most ink is dark.
    Clear();
    f.SetEngraved(0);
    f.OutText(10, 10, "Engraved", LibraryColors[lcDarkGrey]);
    const std::vector<GrColor> plain = Grab(0, 0, 120, 40);
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i] == LibraryColors[lcDarkGrey]) {
            // The check goes one way only: the engraved picture also has light grey pixels where
            // the plain one shows background, so only the plain text's ink is compared.
            EXPECT_EQ(first[i], LibraryColors[lcDarkGrey]) << i;
        }
}

TEST_F(FontTest, MnemonicTextUnderlinesOneLetter) {
    InitFonts();
    TFont& f = *SystemFont;
    const GrColor ink = LibraryColors[lcBlack];
    // The Q's cell covers columns 10 to 10 + wq - 1, and the remaining letters start at 10 + wq.
    // Splitting the picture there lets the underlined letter and the rest be checked separately.
    const int wq = f.TextWidth("Q"), h = f.TextHeight("Q");

    f.OutMnemonicText(10, 10, "&Quit", ink);
    const std::vector<GrColor> marked = Grab(10, 10, 10 + wq - 1, 10 + h - 1);
    const std::vector<GrColor> rest = Grab(10 + wq, 10, 100, 10 + h);

    Clear();
    f.OutText(10, 10, "Q", ink);
    const std::vector<GrColor> plainQ = Grab(10, 10, 10 + wq - 1, 10 + h - 1);
    Clear();
    f.OutText(static_cast<int16_t>(10 + wq), 10, "uit", ink);
    EXPECT_EQ(Grab(10 + wq, 10, 100, 10 + h), rest) << "\"uit\" follows the Q at once, not underlined";

    // The Q carries more ink than a plain Q: its underline, and only under it.
    int extra = 0;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (plainQ[i] == ink) {
            EXPECT_EQ(marked[i], ink);
        }
        // Underline pixels that fall on the Q's own ink are not counted, so the total can be
        // smaller than the underline's length. Half the cell's width is therefore enough.
        if (marked[i] == ink && plainQ[i] != ink) ++extra;
    }
    EXPECT_GE(extra, wq / 2);
    EXPECT_EQ(f.underline, 0u) << "underline is switched off again";
}

TEST_F(FontTest, MnemonicTextEndingInAmpersand) {
    InitFonts();
    TFont& f = *SystemFont;
    // No letter follows the marker, so there is nothing to underline and the picture must equal
    // that of "Ab".
    f.OutMnemonicText(10, 10, "Ab&", LibraryColors[lcBlack]);
    const std::vector<GrColor> withAmp = Grab(0, 0, 100, 40);
    Clear();
    f.OutText(10, 10, "Ab", LibraryColors[lcBlack]);
    EXPECT_EQ(Grab(0, 0, 100, 40), withAmp);
    EXPECT_EQ(f.underline, 0u);
    // Nothing at all for empty and null texts.
    Clear();
    const std::vector<GrColor> blank = Grab(0, 0, 100, 40);
    f.OutMnemonicText(10, 10, "&", LibraryColors[lcBlack]);
    f.OutMnemonicText(10, 10, nullptr, LibraryColors[lcBlack]);
    f.OutText(10, 10, "", LibraryColors[lcBlack]);
    f.OutText(10, 10, nullptr, LibraryColors[lcBlack]);
    EXPECT_EQ(Grab(0, 0, 100, 40), blank);
}

TEST_F(FontTest, BackgroundAndAlignment) {
    InitFonts();
    TFont& f = *SystemFont;
    f.SetBackgroundIndex(lcWhite);
    f.OutText(10, 10, "i", LibraryColors[lcBlack]);
    // The system font is 15 pixels high, so row 10 + 14 is the last of the cell, and column 10 its
    // first. The "i" has no ink in that corner, which leaves the background as the only source of
    // white.
    EXPECT_EQ(GrPixel(10, 10 + 14), LibraryColors[lcWhite]) << "the background fills the text's cell";
    f.SetBackground(GrNOCOLOR);
    // Out-of-range library indexes leave the background alone.
    f.SetBackgroundIndex(7);
    // GrNOCOLOR was set just before, so an index 7 that was accepted would show up as a different
    // value here.
    EXPECT_EQ(f.textOption.bgColor, GrNOCOLOR);
    // Right alignment: the text ends at x.
    Clear();
    f.textOption.xAlign = GrALIGN_RIGHT;
    f.OutText(100, 10, "Key", LibraryColors[lcBlack]);
    f.textOption.xAlign = GrALIGN_LEFT;
    const std::vector<GrColor> right = Grab(0, 0, 200, 40);
    Clear();
    // Column x itself holds the last pixel column of right-aligned text, hence the + 1: a text 20
    // wide ending at 100 starts at 81.
    f.OutText(static_cast<int16_t>(100 - f.TextWidth("Key") + 1), 10, "Key", LibraryColors[lcBlack]);
    EXPECT_EQ(Grab(0, 0, 200, 40), right);
}

TEST_F(FontTest, MissingSystemFontIsFatalAndNamesFontAndFolders) {
    FatalErrorHook = ReturningHook;
    InitFontsNamed("NOFONT1", FixedFontName);
    EXPECT_EQ(ErrorCode, errNoSystemFont);
    char message[ErrorMessageSize] = "";
    // The message is chosen by ErrorCode, so it has to be fetched before the code is reset at the
    // end of the test.
    ASSERT_EQ(GraphicsErrorMessages(message), 1);
    EXPECT_NE(std::string(message).find("NOFONT1"), std::string::npos) << message;
    EXPECT_NE(std::string(message).find(std::string(KavroPath) + "/fonts"), std::string::npos) << message;
    EXPECT_NE(std::string(message).find("/usr/share/fonts"), std::string::npos) << message;
    EXPECT_NE(TraceText().find("NOFONT1"), std::string::npos);
    ErrorCode = 0;
}

TEST_F(FontTest, MissingSystemFontEndsTheProcess) {
    // In this style the child process runs the test again from its beginning, including SetUp,
    // instead of continuing from a fork of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // ReturningHook is not installed here, so the fatal error runs its full course and ends the
    // child with exit code 1.
    AddErrorHandler(GraphicsErrorMessages);
    EXPECT_EXIT(InitFontsNamed("NOFONT2", FixedFontName), ::testing::ExitedWithCode(1), "");
}

TEST_F(FontTest, MissingFixedFontIsNotFatal) {
    InitFontsNamed(SystemFontName, "NOFONT3");
    EXPECT_EQ(ErrorCode, 0);
    // Unlike a missing system font, this leaves a FixedFont object without faces. Callers can use
    // the pointer without a null check, and the trace is where the failure shows.
    ASSERT_NE(FixedFont, nullptr);
    EXPECT_EQ(FixedFont->regular, nullptr);
    EXPECT_NE(TraceText().find("NOFONT3"), std::string::npos);
}
