// Moving a standard window by its title bar over another one, checked against a full repaint of the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/colors.h"
#include "stdwindow_fixture.h"
#include "support/files.h"

using namespace kavro;

namespace {

class Face : public TZone {
public:
    int16_t paint;
    Face(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour) : TZone(x, y, w, h), paint(colour) {}
    void Draw(const TRect& clip) override {
        SetColour(paint);
        FilledBox(clip.a.x, clip.a.y, clip.b.x, clip.b.y);
    }
};

}  // namespace

// Dragging a window by its title bar, then comparing the screen the loop left with a full repaint of the
// same scene: any pixel left over from the old place shows as a difference.
struct DragCase {
    const char* name;
    int16_t which;        // 0 the lower window, 1 the upper one
    TPoint press;         // on that window's title bar
    TPoint release;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class WindowDrag : public WindowScreen, public ::testing::WithParamInterface<DragCase> {};

TEST_P(WindowDrag, MovedWindowLeavesNoStalePixels) {
    const DragCase& c = GetParam();
    ScriptedWindow* lower = new ScriptedWindow(60, 60, 260, 200, "Lower", wfCorners | wfCloseBox);
    lower->Add(new Face(30, 60, 80, 40, 4));
    desktop->Add(lower);
    ScriptedWindow* upper = new ScriptedWindow(220, 160, 240, 180, "Upper", wfCorners | wfCloseBox);
    desktop->Add(upper);
    Settle();
    ScriptedWindow* moved = c.which == 0 ? lower : upper;
    const TRect before = moved->bounds;
    moved->onFirstFetch = [&] {
        HeadlessPushMove(c.release.x, c.release.y);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    };
    HeadlessPushMove(c.press.x, c.press.y);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    Settle();
    ASSERT_EQ(moved->onFirstFetch, nullptr) << "the drag never ran";
    ASSERT_EQ(moved->bounds, before + (c.release - c.press));
    ASSERT_EQ(LastSibling(desktop->firstChild), static_cast<TAtom*>(moved));

    const std::string shot = ProgramScratch().File(std::string("drag-") + c.name + ".png");
    EXPECT_NE(HeadlessSavePNG(shot.c_str()), 0);
    const std::vector<uint32_t> afterLoop = HeadlessScreenRGB(false);
    // A pixel that nothing paints keeps this colour through the full repaint and shows as a difference.
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    GrFilledBox(0, 0, GrMaxX(), GrMaxY(), LibraryColors[lcLightGrey]);
    desktop->InvalidateAll();
    desktop->Update();
    const std::vector<uint32_t> repainted = HeadlessScreenRGB(false);
    ASSERT_EQ(afterLoop.size(), repainted.size());
    int stale = 0;
    for (size_t i = 0; i < afterLoop.size(); ++i) {
        if (afterLoop[i] == repainted[i]) continue;
        if (++stale <= 5)
            ADD_FAILURE() << "pixel " << i % GrSizeX() << "," << i / GrSizeX() << " is " << std::hex << afterLoop[i]
                          << " and " << repainted[i] << " after a full repaint";
    }
    EXPECT_EQ(stale, 0);
    // The old top-left corner is uncovered now (the desktop or the other window shows there).
    EXPECT_NE(Pixel(before.a.x + 10, before.a.y + 10), Pixel(moved->bounds.a.x + 10, moved->bounds.a.y + 10));
}

INSTANTIATE_TEST_SUITE_P(
    Drags, WindowDrag,
    ::testing::Values(DragCase{"Upper", 1, TPoint(340, 172), TPoint(200, 330)},
                      DragCase{"LowerRaisedByThePress", 0, TPoint(150, 72), TPoint(330, 150)},
                      DragCase{"UpperPartlyOffTheScreen", 1, TPoint(340, 172), TPoint(560, 420)}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

