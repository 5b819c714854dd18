// Cursors and drag outlines are drawn over the shown picture only; PNG shots include them.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "kit/kit_internal.h"
#include "kit_fixture.h"
#include "support/files.h"
#include "support/png.h"

using namespace kavro;

namespace {

// A 3 x 2 cursor: a transparent corner, colours 1 and 2, and a byte past the table (takes the last colour).
const unsigned char kMap[] = {0, 1, 2,
                              1, 9, 1};
// A map byte n above 0 takes entry n - 1 here, and a byte past the end takes the last entry. The
// map's 1 is red, its 2 is green, and its 9 is green too.
const GrColor kColours[] = {0xFF0000, 0x00FF00};

}  // namespace

// Sets up a cursor with its hot spot at (1, 1) and the pointer at (20, 10), over a ground of
// 0x000010. That ground is neither of the cursor's colours, so one pixel tells whether the cursor
// or the screen shows there.
class KitCursor : public KitScreen {
protected:
    void SetUp() override {
        KitScreen::SetUp();
        GrClearContext(0x000010);
        cursor = GrBuildCursor(kMap, 3, 2, 1, 1, kColours, 2);
        ASSERT_NE(cursor, nullptr);
        MouseSetCursor(cursor);
        MouseDisplayCursor();
        MouseWarp(20, 10);
    }
    void TearDown() override {
        // The fixture owns whatever cursor this field holds at the end. A test that destroys it
        // early must put another in its place, as the palette test does.
        GrDestroyCursor(cursor);
        KitScreen::TearDown();
    }
    // The row length is fixed at 64, so this reads correctly from pictures of that width alone:
    // (20, 10) is element 10 * 64 + 20 = 660.
    static uint32_t At(const std::vector<uint32_t>& rgb, int x, int y) { return rgb[y * 64 + x]; }
    GrCursor* cursor = nullptr;
};

TEST_F(KitCursor, TheCursorIsInTheShotButNotInTheFramebuffer) {
    EXPECT_EQ(GrPixel(20, 10), 0x000010u);
    const auto plain = HeadlessScreenRGB(false);
    const auto shown = HeadlessScreenRGB(true);
    EXPECT_EQ(At(plain, 20, 10), 0x000010u);
    // Hot spot (1, 1) at the pointer: the map's top-left is at (19, 9).
    EXPECT_EQ(At(shown, 19, 9), 0x000010u) << "byte 0 is transparent";
    EXPECT_EQ(At(shown, 20, 9), 0xFF0000u);
    EXPECT_EQ(At(shown, 21, 9), 0x00FF00u);
    EXPECT_EQ(At(shown, 20, 10), 0x00FF00u) << "bytes beyond the table take its last colour";
    EXPECT_EQ(At(shown, 22, 10), 0x000010u);
    // The cursor's x and y hold the pointer's place, where the hot spot lies, and not the map's
    // top-left at (19, 9).
    EXPECT_EQ(cursor->x, 20);
    EXPECT_EQ(cursor->y, 10);
    EXPECT_EQ(MouseGetCursor(), cursor);

    const std::string path = ProgramScratch().File("kit_cursor_shot.png");
    ASSERT_TRUE(HeadlessSavePNG(path.c_str()));
    Picture png;
    std::string error;
    ASSERT_TRUE(ReadPng(path, &png, &error)) << error;
    ASSERT_EQ(png.width, 64);
    ASSERT_EQ(png.height, 48);
    EXPECT_EQ(png.rgb, shown);
    EXPECT_FALSE(HeadlessSavePNG("/nonexistent-dir/x.png"));
}

TEST_F(KitCursor, ErasedOrDestroyedCursorsAreNotShown) {
    MouseEraseCursor();
    EXPECT_EQ(MouseCursorIsDisplayed(), 0);
    EXPECT_EQ(HeadlessScreenRGB(true), HeadlessScreenRGB(false));
    MouseDisplayCursor();
    EXPECT_NE(HeadlessScreenRGB(true), HeadlessScreenRGB(false));
    // Destroying the cursor in use also takes it out of use, so the kit is left with none instead
    // of a freed one. The fixture's own cursor is out of use by then but still exists for
    // TearDown.
    GrCursor* other = GrBuildCursor(kMap, 3, 2, 0, 0, kColours, 2);
    MouseSetCursor(other);
    GrDestroyCursor(other);
    EXPECT_EQ(MouseGetCursor(), nullptr);
    EXPECT_EQ(HeadlessScreenRGB(true), HeadlessScreenRGB(false));
    // A null map or a zero width builds nothing and gives null.
    EXPECT_EQ(GrBuildCursor(nullptr, 3, 2, 0, 0, kColours, 2), nullptr);
    EXPECT_EQ(GrBuildCursor(kMap, 0, 2, 0, 0, kColours, 2), nullptr);
}

TEST_F(KitCursor, TheCursorFollowsMotionAndPresentsAgain) {
    // Shows what SetUp left pending, so that the count taken next is a steady base. A further
    // present with nothing changed must not raise it.
    GrPresent();
    const long shown = HeadlessPresentCount();
    GrPresent();
    EXPECT_EQ(HeadlessPresentCount(), shown);
    HeadlessPushMove(40, 30);
    MouseEvent ev;
    ASSERT_TRUE(MouseGetEvent(MOUSE_ALL, &ev));
    // The red pixel at column 1, row 0 of the map lands one row above the hot spot, so the pointer
    // at (40, 30) puts it at (40, 29). Its old place at (20, 9) must show the ground again.
    EXPECT_EQ(At(HeadlessScreenRGB(true), 40, 29), 0xFF0000u);
    EXPECT_EQ(At(HeadlessScreenRGB(true), 20, 9), 0x000010u);
    MouseGetEvent(MOUSE_ALL, &ev);  // an empty poll shows the changed picture
    EXPECT_EQ(HeadlessPresentCount(), shown + 1);
}

TEST_F(KitCursor, DragOutlines) {
    // The cursor is displayed with no image set, so white pixels can come from the outline alone
    // and may be counted.
    MouseEraseCursor();
    MouseSetCursor(nullptr);
    MouseDisplayCursor();
    struct Case {
        int mode, a, b, c, d;
        int x1, y1, x2, y2;  // the outline's corners with the pointer at (20, 10)
    } cases[] = {
        {MouseCursorRubber, 5, 30, 0, 0, 5, 10, 20, 30},
        {MouseCursorBox, -3, -2, 10, 6, 17, 8, 30, 16},
    };
    for (const Case& c : cases) {
        MouseSetCursorMode(c.mode, c.a, c.b, c.c, c.d, 0xFFFFFF);
        const auto rgb = HeadlessScreenRGB(true);
        int white = 0;
        for (uint32_t p : rgb) white += (p == 0xFFFFFF);
        // The four corners belong to two sides, hence the 4 taken off. The rubber outline is 16 by
        // 21, which gives 32 + 42 - 4 = 70 pixels; the box is 14 by 9, which gives 42.
        EXPECT_EQ(white, 2 * (c.x2 - c.x1 + 1) + 2 * (c.y2 - c.y1 + 1) - 4) << "mode " << c.mode;
        EXPECT_EQ(At(rgb, c.x1, c.y1), 0xFFFFFFu);
        EXPECT_EQ(At(rgb, c.x2, c.y2), 0xFFFFFFu);
        EXPECT_EQ(At(rgb, c.x1 + 1, c.y1 + 1), 0x000010u);
        EXPECT_EQ(GrPixel(c.x1, c.y1), 0x000010u) << "never in the framebuffer";
    }
    // The box is carried with the pointer.
    MouseWarp(40, 30);
    EXPECT_EQ(At(HeadlessScreenRGB(true), 37, 28), 0xFFFFFFu);
    MouseSetCursorMode(MouseCursorRubber, 2, 2, GrColor{0x00FF00});
    EXPECT_EQ(At(HeadlessScreenRGB(true), 2, 2), 0x00FF00u);
    MouseSetCursorMode(MouseCursorNormal);
    EXPECT_EQ(HeadlessScreenRGB(true), HeadlessScreenRGB(false));
    MouseSetCursorMode(42, 1, 1, 5, 5, 0xFFFFFF);  // unknown: normal
    EXPECT_EQ(HeadlessScreenRGB(true), HeadlessScreenRGB(false));
}

TEST_F(KitCursor, CursorColoursFollowThePalette) {
    // The old cursor goes before the screen is opened anew, and the one built below takes its
    // place for TearDown to destroy.
    GrDestroyCursor(cursor);
    Open(64, 48, 16);
    const GrColor table[] = {3};
    const unsigned char one[] = {1};
    cursor = GrBuildCursor(one, 1, 1, 0, 0, table, 1);
    MouseSetCursor(cursor);
    MouseDisplayCursor();
    MouseWarp(5, 5);
    GrSetColor(3, 1, 2, 3);
    EXPECT_EQ(At(HeadlessScreenRGB(true), 5, 5), 0x010203u);
    // The cursor is neither rebuilt nor set again: its table keeps colour number 3, which is
    // looked up when the picture is made.
    GrSetColor(3, 9, 8, 7);
    EXPECT_EQ(At(HeadlessScreenRGB(true), 5, 5), 0x090807u);
}

namespace {

// A device whose window system draws the pointer: it takes the cursor and shows it while its pointer (moved by
// the user, or by the program's warps) is where the kit's is.
class PointerDevice : public KitDevice {
public:
    const char* Name() const override { return "pointer"; }
    bool Open(int, int, std::string*) override { return true; }
    bool Resize(int, int) override { return true; }
    void Close() override {}
    // Keeps what it was shown, composed box by box as a window does.
    void Present(int w, int h, const KitBoxList& changed) override {
        ++presents;
        // The picture is cleared when its size changes and otherwise kept, since a present brings
        // just the changed boxes. Anything the kit fails to report as changed therefore stays
        // stale here and shows up in the comparisons.
        if (picture.size() != size_t(w) * size_t(h)) picture.assign(size_t(w) * size_t(h), 0);
        for (int i = 0; i < changed.Count(); ++i) {
            const KitBox& b = changed[i];
            KitComposeBox(b, &picture[size_t(b.y1) * w + b.x1], w);
        }
    }
    void Poll(int) override {}
    void Wait(int32_t) override {}
    uint16_t ShiftFlags() override { return 0; }
    int32_t Clock() const override { return 0; }
    void Warp(int x, int y) override { px = x, py = y; }
    void SetCursor(const KitCursorImage* given) override {
        has = given != nullptr;
        if (given) image = *given;
        else shown = false;
    }
    // Assigns and returns in one step: the answer tells the kit whether it must draw the cursor
    // itself, and the tests read the same answer from shown.
    bool CursorAt(int x, int y) override { return shown = has && canShow && x == px && y == py; }

    // Starts where the fixture has already warped the pointer, because this device is put in after
    // that warp and never hears of it.
    int px = 20, py = 10;
    bool canShow = true;  // false: the window system has no colour cursors
    bool has = false, shown = false;
    KitCursorImage image;
    long presents = 0;
    std::vector<uint32_t> picture;
};

}  // namespace

class KitSystemCursor : public KitCursor {
protected:
    void SetUp() override {
        KitCursor::SetUp();
        // The headless device is set aside, not closed, so that TearDown can put it back before
        // the base fixture cleans up. Putting it back destroys the PointerDevice, and dev must not
        // be used after that.
        headless = std::move(Kit().device);
        Kit().device = std::make_unique<PointerDevice>();
        Kit().cursorStale = true;  // as a newly opened device finds it
        dev = static_cast<PointerDevice*>(Kit().device.get());
    }
    void TearDown() override {
        Kit().device = std::move(headless);
        KitCursor::TearDown();
    }
    // The user moves the window system's pointer to (x, y).
    void UserMoves(int x, int y) {
        // The device's pointer moves before the present, which is when the two positions are
        // compared. Without this the kit would find them apart and draw the cursor itself.
        dev->px = x, dev->py = y;
        KitQueueMotion(x, y, true);
        GrPresent();
    }
    std::unique_ptr<KitDevice> headless;
    PointerDevice* dev = nullptr;
};

TEST_F(KitSystemCursor, TheWindowSystemShowsTheCursorAndAMoveSendsNoPicture) {
    GrPresent();
    ASSERT_TRUE(dev->shown);
    EXPECT_EQ(dev->image.w, 3);
    EXPECT_EQ(dev->image.h, 2);
    EXPECT_EQ(dev->image.hotX, 1);
    EXPECT_EQ(dev->image.hotY, 1);
    // The map's bytes 0, 1, 2, 1, 9, 1 row by row: clear, red, green, red, green, red.
    const std::vector<uint32_t> argb = {0, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000};
    EXPECT_EQ(dev->image.argb, argb) << "the drawn cursor's pixels, opaque, the transparent byte clear";
    EXPECT_EQ(dev->picture, HeadlessScreenRGB(false)) << "the picture leaves the cursor out";
    const long presents = dev->presents;
    UserMoves(40, 30);
    UserMoves(41, 30);
    EXPECT_EQ(dev->presents, presents) << "nothing but the pointer changed";
    EXPECT_TRUE(dev->shown);
    EXPECT_EQ(At(HeadlessScreenRGB(true), 41, 29), 0xFF0000u) << "a shot still shows it";
    MouseWarp(10, 12);
    GrPresent();
    EXPECT_EQ(dev->px, 10) << "the program's warp moves the window system's pointer";
    EXPECT_TRUE(dev->shown);
    EXPECT_EQ(dev->presents, presents);
}

TEST_F(KitSystemCursor, TheKitDrawsTheCursorWhereTheWindowSystemCannot) {
    // An inverting colour depends on the pixel beneath it, which a fixed ARGB image cannot
    // express.
    const GrColor inverting[] = {GrColor(0xFF0000) | GrXOR, 0x00FF00};
    GrCursor* xorCursor = GrBuildCursor(kMap, 3, 2, 1, 1, inverting, 2);
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"the limits hold the kit's pointer back", [&] {
             // The device's pointer goes to (50, 40), outside the limits, while the kit's is held
             // inside them, so the two differ.
             MouseSetLimits(0, 0, 30, 20);
             UserMoves(50, 40);
         }},
        {"the program moves it as a picture", [&] { MouseMoveCursor(33, 22); }},
        {"it inverts what is under it", [&] { MouseSetCursor(xorCursor); }},
        {"the window system has no colour cursors", [&] {
             dev->canShow = false;
             UserMoves(25, 15);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrPresent();
        ASSERT_TRUE(dev->shown);
        c.make();
        GrPresent();
        EXPECT_FALSE(dev->shown);
        EXPECT_EQ(dev->picture, HeadlessScreenRGB(true)) << "the kit draws it";
        // Guards the line above: if the cursor were missing from both pictures, they would still
        // be equal.
        EXPECT_NE(dev->picture, HeadlessScreenRGB(false));
        // Back as before: the whole screen to move in, the plain cursor, the pointers together.
        dev->canShow = true;
        MouseSetLimits(0, 0, 63, 47);
        MouseSetCursor(cursor);
        // Brings both pointers to (20, 10), so the next case starts with the window system showing
        // the cursor, as its first assertion demands.
        UserMoves(20, 10);
    }
    GrDestroyCursor(xorCursor);
}

TEST_F(KitSystemCursor, TheDragOutlineStaysDrawnAndAHiddenCursorHidesTheWindowSystems) {
    MouseSetCursorMode(MouseCursorRubber, 5, 30, GrColor{0xFFFFFF});
    GrPresent();
    EXPECT_TRUE(dev->shown);
    EXPECT_EQ(At(dev->picture, 5, 10), 0xFFFFFFu) << "the outline";
    // (21, 9) would be green if the kit had drawn the cursor, and it lies just outside the
    // outline, whose top edge is row 10.
    EXPECT_EQ(At(dev->picture, 21, 9), 0x000010u) << "not the cursor";
    const long presents = dev->presents;
    UserMoves(22, 12);
    EXPECT_EQ(dev->presents, presents + 1) << "the outline follows the pointer";
    // With the pointer at (22, 12) the outline's right side is column 22 from row 12 to row 30,
    // which passes through this pixel.
    EXPECT_EQ(At(dev->picture, 22, 20), 0xFFFFFFu);
    MouseEraseCursor();
    GrPresent();
    EXPECT_FALSE(dev->has);
    EXPECT_FALSE(dev->shown);
    // Erasing the cursor removes the drag outline as well, although its mode is still set.
    EXPECT_EQ(dev->picture, HeadlessScreenRGB(false));
}
