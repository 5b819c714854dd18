// Whole screens of standard windows compared with their reference pictures (tests/reference).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "stdwindow_fixture.h"
#include "support/files.h"
#include "support/png.h"
#include "support/reference.h"

using namespace kavro;

namespace {

class StdWindowReference : public WindowScreen {
protected:
    Picture Screen() { return Picture(GrSizeX(), GrSizeY(), HeadlessScreenRGB(true)); }
};

// A selected window with its three title boxes and four corners over an unselected one with a close box,
// the pointer resting on the desktop.
TEST_F(StdWindowReference, ASelectedWindowWithEveryBoxAndCornerOverAnUnselectedOne) {
    desktop->Add(new TStdWindow(40, 40, 260, 180, "Below", wfCorners | wfCloseBox));
    desktop->Add(new TStdWindow(200, 120, 300, 200, "Standard window", wfCorners | wfCloseBox | wfEnlargeBox |
                                                                             wfReduceBox));
    Settle();
    EXPECT_TRUE(MatchesReference("stdwindow", Screen()));
}

// The comparison the reference tests rely on, against a reference kept in a scratch folder: one changed
// pixel of a kept reference fails and is shown in red, a missing reference fails and is not made, and
// neither the size nor an unreadable file passes.
TEST(ReferencePictureCheck, FailsOnAnyDifferenceAndNeverMakesAReference) {
    Picture kept;
    ASSERT_TRUE(ReadPng(ReferencePath("quindle-start"), &kept));
    const int x = kept.width / 3, y = kept.height / 2;
    Picture onePixel = kept;
    onePixel.rgb[size_t(y) * size_t(kept.width) + size_t(x)] ^= 0x010000;
    const Picture smaller(kept.width - 1, kept.height,
                          std::vector<uint32_t>(size_t(kept.width - 1) * size_t(kept.height)));
    const struct {
        const char* name;
        const Picture* reference;  // none: no reference file; the shown picture is always kept
        std::string bytes;         // written as the reference instead, when not empty
        bool matches;
        const char* says;
    } cases[] = {
        {"the same picture", &kept, "", true, ""},
        {"one pixel changed", &onePixel, "", false, "1 of "},
        {"no reference", nullptr, "", false, "no reference picture"},
        {"another size", &smaller, "", false, "the screen is "},
        {"not a picture", nullptr, "not a PNG file", false, "cannot be read"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder("reference-check");
        const std::string reference = folder.File("kept.png"), shot = folder.File("shot.png"),
                          diff = folder.File("shot-diff.png");
        if (c.reference) {
            ASSERT_TRUE(WritePng(reference, *c.reference)) << c.name;
        }
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteFile(reference, c.bytes)) << c.name;
        }
        const ::testing::AssertionResult result = MatchesPictureFile(kept, reference, shot, diff);
        EXPECT_EQ(bool(result), c.matches) << c.name << ": " << result.message();
        EXPECT_NE(std::string(result.message()).find(c.says), std::string::npos)
            << c.name << ": " << result.message();
        EXPECT_EQ(std::filesystem::exists(reference), c.reference != nullptr || !c.bytes.empty()) << c.name;
        Picture written;
        ASSERT_TRUE(ReadPng(shot, &written)) << c.name;
        EXPECT_EQ(written.rgb, kept.rgb) << c.name;
        EXPECT_EQ(std::filesystem::exists(diff), !c.matches && c.reference) << c.name;
    }
    // The difference picture of the changed pixel: red there and only there.
    ScratchFolder folder("reference-check");
    ASSERT_TRUE(WritePng(folder.File("kept.png"), onePixel));
    EXPECT_FALSE(
        MatchesPictureFile(kept, folder.File("kept.png"), folder.File("shot.png"), folder.File("diff.png")));
    Picture diff;
    ASSERT_TRUE(ReadPng(folder.File("diff.png"), &diff));
    long red = 0;
    for (uint32_t v : diff.rgb) red += v == 0xFF0000;
    EXPECT_EQ(red, 1);
    EXPECT_EQ(diff.At(x, y), 0xFF0000u);
}

}  // namespace
