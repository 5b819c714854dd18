// Font files that cannot be drawn are missing files to GrLoadFont, and the first one found is named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "support/files.h"

using namespace kavro;

namespace {

// Feeds the font loader damaged files made from a real font and checks the result, the file it
// names and what it prints. GoodFont finds the source font in one of two system folders, or
// returns an empty string, which stops the test. The damaged files and a fonts.map go into a
// scratch folder, and KAVROPATH must point there before the fonts are loaded by their map names.
std::string GoodFont() {
    for (const char* d : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"}) {
        const std::string p = std::string(d) + "/LiberationSans-Regular.ttf";
        if (std::filesystem::exists(p)) return p;
    }
    return "";
}

TEST(RobustFont, UnusableFilesAreNotFoundAndNamed) {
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
    WriteFile(dir + "/fonts/LiberationSans-Regular.ttf", font.substr(0, 100000));  // a bad copy of a good one
    // Each map line ties a name to a file; gone.ttf is listed here but never written.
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
        // Capturing around a single load keeps one case's messages out of the next.
        testing::internal::CaptureStderr();
        GrFont* f = GrLoadFont(c.name);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(f != nullptr, c.loads) << c.name;
        // The name must not linger: SHADOW follows GLYPHLESS and expects an empty one.
        EXPECT_EQ(std::string(GrUnusableFontFile()), c.named) << c.name;
        // Wrapping the literal in std::string compares the characters, not two pointers.
        if (c.name == std::string("SHADOW")) {
            EXPECT_NE(err.find(dir + "/fonts/LiberationSans-Regular.ttf"), std::string::npos) << err;
            ASSERT_NE(f, nullptr);
            GrTextOption opt;
            opt.font = f;
            // A width above 0 shows that the font found instead has a usable glyph.
            EXPECT_GT(GrStringWidth("W", 1, &opt), 0);
        } else if (!c.named.empty()) {
            EXPECT_NE(err.find(c.named + " is not a font that can be drawn"), std::string::npos) << err;
        }
        GrUnloadFont(f);
    }
    // The environment belongs to the whole process, so later tests would otherwise search the
    // scratch folder.
    unsetenv("KAVROPATH");
    GrSetMode(GrModeText);
}

}  // namespace
