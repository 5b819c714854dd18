// The framed windows' drawing changes the shared font (bold titles, engraved and right-aligned menu texts,
// engraved button captions) only for the text it draws: a repaint leaves the font as it found it, and the
// picture of a zone does not depend on what was painted before it.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "frames/menu.h"
#include "frames/stdwindow.h"
#include "gadgets/button.h"
#include "support/gadgets.h"
#include "graphics/fonts.h"

using namespace kavro;

namespace {

class FramesDrawing : public GadgetTest {
protected:
    // A standard window with a title, a focused and a disabled button, and a pull-down with a disabled entry,
    // key labels and a sub-menu: every Draw that changes the system font's settings.
    void BuildScene() {
        TStdWindow* frame = new TStdWindow(140, 120, 320, 200, "Engraved & bold", wfCloseBox | wfCorners);
        frame->Add(new TStdButton(20, 60, 90, 26, 4001, 0, 0, "&Plain", nullptr));
        frame->Add(new TStdButton(120, 60, 90, 26, 4002, 0, bsDisabled, "&Disabled", nullptr));
        desktop->Add(frame);
        TMenu* sub = new TMenu("More", 0);
        sub->Add(new TMenuChoice("&Deeper", 0, 4010, 0, 0));
        TMenu* menu = new TMenu("File", 0);
        menu->Add(new TMenuChoice("&Open", kbF3, 4003, 0, 0));
        menu->Add(new TMenuChoice("&Greyed", kbF4, 4004, sfDisabled, 0));
        menu->Add(new TMenuChoice("&More", sub, 0));
        menu->Arrange();
        desktop->Add(menu);
        Settle();
    }
    static std::vector<uint32_t> Screen() { return HeadlessScreenRGB(false); }
};

// The system font's settings that drawing changes.
auto FontSettings() {
    const GrTextOption& t = SystemFont->textOption;
    return std::make_tuple(t.font, t.xAlign, t.yAlign, t.bgColor, SystemFont->underline, SystemFont->engraved);
}

}  // namespace

TEST_F(FramesDrawing, ARepaintLeavesTheSystemFontAsItFoundIt) {
    const auto before = FontSettings();
    BuildScene();
    EXPECT_TRUE(FontSettings() == before);
    // Bold, engraved and right-aligned texts were drawn: the scene is not blank where they stand.
    int light = 0;
    for (uint32_t rgb : Screen()) light += rgb == LibraryRGB(lcWhite) || rgb == LibraryRGB(lcLightGrey);
    EXPECT_GT(light, 50);
    desktop->InvalidateAll();
    desktop->Update();
    EXPECT_TRUE(FontSettings() == before);
}

TEST_F(FramesDrawing, TheScenePaintedPieceByPieceIsThePictureOfOnePaint) {
    BuildScene();
    // Each pass starts from the font's settings as it was made, as the main loop's first turn does.
    auto fromStart = [] {
        SystemFont->SetStyle(0);
        SystemFont->textOption.xAlign = GrALIGN_LEFT;
        SystemFont->textOption.yAlign = GrALIGN_TOP;
        SystemFont->SetBackground(GrNOCOLOR);
        SystemFont->SetUnderline(0);
        SystemFont->SetEngraved(0);
    };
    fromStart();
    desktop->InvalidateAll();
    desktop->Update();
    const std::vector<uint32_t> whole = Screen();
    // Strips painted from the bottom up, each as a pass of its own: a zone low on the screen is painted
    // before the title bars and menus above it.
    for (int16_t y = int16_t(GrMaxY() - 15); y >= 0; y = int16_t(y - 16)) {
        fromStart();
        desktop->Paint(TRect(0, y, int16_t(GrMaxX()), int16_t(y + 15)));
    }
    EXPECT_TRUE(Screen() == whole);
    // Columns from the right, in pieces narrower than most texts, all in one pass.
    fromStart();
    for (int16_t x = int16_t(GrMaxX() - 6); x >= 0; x = int16_t(x - 7)) {
        desktop->Paint(TRect(x, 0, int16_t(x + 6), int16_t(GrMaxY())));
    }
    EXPECT_TRUE(Screen() == whole);
}
