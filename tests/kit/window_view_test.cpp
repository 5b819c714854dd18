// The sdl device's window and its picture: the one mapping between them whatever size the window is given,
// and the scale a window opens at on a given screen.
#include <string>

#include "kit/kit_internal.h"
#include "kit/window_view.h"
#include "kit_fixture.h"

using namespace kavro;

TEST(KitWindowView, ThePictureTakesTheLargestWholeScaleThatFitsCentred) {
    struct Case {
        int winW, winH, picW, picH;
        int scale, x, y;
    } cases[] = {
        {640, 480, 640, 480, 1, 0, 0},      // as opened
        {1280, 960, 640, 480, 2, 0, 0},     // as opened at scale 2
        {1000, 700, 320, 200, 3, 20, 50},   // room for 3 with a border all round
        {700, 260, 320, 200, 1, 190, 30},   // wide: the height decides
        {330, 700, 320, 200, 1, 5, 250},    // tall: the width decides
        {1279, 960, 640, 480, 1, 319, 240}, // one pixel short of scale 2
        {250, 150, 320, 200, 1, 0, 0},      // smaller than the picture: its top left corner stays in view
        {0, 0, 320, 200, 1, 0, 0},          // no size yet
    };
    for (const Case& c : cases) {
        const KitView v = KitFitView(c.winW, c.winH, c.picW, c.picH);
        EXPECT_EQ(v.scale, c.scale) << c.winW << "x" << c.winH;
        EXPECT_EQ(v.x, c.x) << c.winW << "x" << c.winH;
        EXPECT_EQ(v.y, c.y) << c.winW << "x" << c.winH;
    }
}

// Every window point over the picture reads as the pixel drawn there, the warp of a pixel lands on it, and
// the border reads as outside the picture.
TEST(KitWindowView, DrawingPointerAndWarpShareOneMapping) {
    const int picW = 32, picH = 20;
    for (const KitView v : {KitView{1, 0, 0}, KitView{3, 20, 50}, KitView{2, 7, 0}, KitView{4, 0, 13}}) {
        for (int wy = 0; wy < v.y + picH * v.scale + 10; ++wy) {
            for (int wx = 0; wx < v.x + picW * v.scale + 10; ++wx) {
                // Where the picture is drawn: block (px, py) covers x .. x + scale - 1 from the corner.
                const int dx = wx - v.x, dy = wy - v.y;
                const bool over = dx >= 0 && dy >= 0 && dx < picW * v.scale && dy < picH * v.scale;
                int px = 0, py = 0;
                KitViewToPicture(v, wx, wy, &px, &py);
                if (over) {
                    ASSERT_EQ(px, dx / v.scale) << "scale " << v.scale << " at " << wx << "," << wy;
                    ASSERT_EQ(py, dy / v.scale) << "scale " << v.scale << " at " << wx << "," << wy;
                } else {
                    ASSERT_TRUE(px < 0 || py < 0 || px >= picW || py >= picH)
                        << "the border at " << wx << "," << wy << " read as pixel " << px << "," << py;
                }
            }
        }
        for (int py = 0; py < picH; ++py) {
            for (int px = 0; px < picW; ++px) {
                int wx = 0, wy = 0, bx = -1, by = -1;
                KitViewToWindow(v, px, py, &wx, &wy);
                KitViewToPicture(v, wx, wy, &bx, &by);
                ASSERT_EQ(bx, px);
                ASSERT_EQ(by, py);
            }
        }
    }
}

TEST(KitWindowView, TheScaleFitsTheScreenAndSaysWhenTheSettingCannotBeTaken) {
    struct Case {
        const char* setting;
        int screenW, screenH;
        int scale;
        const char* note;  // what the one line says, or "" for nothing said
    } cases[] = {
        {nullptr, 1920, 1080, 2, ""},
        {nullptr, 3840, 2160, 3, ""},  // the default stops at 3
        {nullptr, 600, 400, 1, ""},    // smaller than the picture: 1 all the same
        {"", 1280, 1024, 2, ""},
        {"2", 1280, 1024, 2, ""},
        {"1", 600, 400, 1, ""},  // nothing smaller to take
        {"3", 1280, 1024, 2, "kavro: KAVRO_SCALE 3 does not fit the 1280x1024 screen; using scale 2"},
        {"3", 1024, 768, 1, "kavro: KAVRO_SCALE 3 does not fit the 1024x768 screen; using scale 1"},
        {"8", 1920, 1080, 2, "kavro: KAVRO_SCALE 8 does not fit the 1920x1080 screen; using scale 2"},
        {"5", 3840, 2400, 5, ""},  // above the default's 3 when it fits
        {"3", 0, 0, 3, ""},        // the screen unknown: taken as it is
        {"0", 1920, 1080, 2, "kavro: KAVRO_SCALE \"0\" is not a whole number from 1 to 8; choosing the scale"},
        {"abc", 1920, 1080, 2, "kavro: KAVRO_SCALE \"abc\" is not a whole number from 1 to 8; choosing the scale"},
        {"9", 3840, 2160, 3, "kavro: KAVRO_SCALE \"9\" is not a whole number from 1 to 8; choosing the scale"},
    };
    for (const Case& c : cases) {
        std::string note = "stale";
        const std::string name = c.setting ? c.setting : "(none)";
        EXPECT_EQ(KitChooseScale(c.setting, c.screenW, c.screenH, 640, 480, &note), c.scale)
            << name << " on " << c.screenW << "x" << c.screenH;
        EXPECT_EQ(note, c.note) << name << " on " << c.screenW << "x" << c.screenH;
    }
}
