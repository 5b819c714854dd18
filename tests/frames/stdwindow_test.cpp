// The standard window: its children by style, the frame colours, and moving and resizing by the corners.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/errors.h"
#include "core/stream.h"
#include "gadgets/editline.h"
#include "gadgets/gadgets.h"
#include "gadgets/scroller.h"
#include "stdwindow_fixture.h"
#include "support/files.h"

using namespace kavro;

namespace {

struct BoxPlace {
    int16_t x;
    int32_t command;
};

struct StyleCase {
    const char* name;
    uint16_t style;
    int corners;
    std::vector<BoxPlace> boxes;  // in child order of the title bar
};

class StdWindowStyles : public WindowScreen, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StdWindowStyles, BuildsCornersAndBoxesFromTheStyle) {
    const StyleCase& c = GetParam();
    const int16_t w = 300, h = 200;
    TStdWindow* window = new TStdWindow(40, 30, w, h, "Styles", c.style);
    desktop->Add(window);

    EXPECT_EQ(window->options & wfStyleMask, c.style & wfStyleMask);
    int corners = 0;
    for (TAtom* a = window->firstChild; a; a = a->next) corners += dynamic_cast<TWindowFrameCorner*>(a) ? 1 : 0;
    EXPECT_EQ(corners, c.corners);

    // The bar comes last, above the corners, over the inset client rectangle.
    TTitleBar* bar = window->TitleBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(static_cast<TAtom*>(bar), LastSibling(window->firstChild));
    EXPECT_EQ(bar->bounds, TRect(5, 5, w - 6, 5 + TitleBarHeight - 1));
    // The gadgets of the window go below the bar.
    EXPECT_EQ(window->client, TRect(5, 5 + TitleBarHeight, w - 6, h - 6));

    std::vector<BoxPlace> boxes;
    for (TAtom* a = bar->firstChild; a; a = a->next) {
        TTitleBox* box = dynamic_cast<TTitleBox*>(a);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->bounds.a.y, 3);
        EXPECT_EQ(RectWidth(box->bounds), TitleBoxSize);
        EXPECT_EQ(RectHeight(box->bounds), TitleBoxSize);
        EXPECT_EQ(box->window, window);
        boxes.push_back({int16_t(box->bounds.a.x - w), box->command});
    }
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].x, c.boxes[i].x) << "box " << i;
        EXPECT_EQ(boxes[i].command, c.boxes[i].command) << "box " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, StdWindowStyles,
    ::testing::Values(
        StyleCase{"Plain", 0, 0, {}},
        StyleCase{"Everything", 0x0F00, 4, {{-27, cmCloseWindow}, {-44, cmEnlarge}, {-61, cmReduce}}},
        StyleCase{"CornersOnly", wfCorners, 4, {}},
        StyleCase{"ReduceOnly", wfReduceBox, 0, {{-27, cmReduce}}},
        StyleCase{"EnlargeOnly", wfEnlargeBox, 0, {{-27, cmEnlarge}}},
        StyleCase{"CloseAndReduce", wfCloseBox | wfReduceBox, 0, {{-27, cmCloseWindow}, {-44, cmReduce}}},
        StyleCase{"EnlargeAndReduce", wfEnlargeBox | wfReduceBox, 0, {{-27, cmEnlarge}, {-44, cmReduce}}},
        // Bits outside the style byte are not window styles.
        StyleCase{"OtherBitsIgnored", 0xF0FF, 0, {}}),
    [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST_F(WindowScreen, CornersSitAtTheCornersWithTheirCursorsAndGrowOptions) {
    TStdWindow* window = new TStdWindow(10, 20, 200, 150, "Corners", wfCorners);
    desktop->Add(window);
    struct Expect {
        int16_t corner;
        TRect bounds;
        int16_t cursor;
        uint16_t grow;
    };
    const Expect expect[] = {
        {1, TRect(0, 0, 9, 9), 2, 0},
        {2, TRect(190, 0, 199, 9), 3, 0x50},
        {3, TRect(190, 140, 199, 149), 2, 0xF0},
        {4, TRect(0, 140, 9, 149), 3, 0xA0},
    };
    for (const Expect& e : expect) {
        TWindowFrameCorner* c = CornerOf(window, e.corner);
        ASSERT_NE(c, nullptr) << "corner " << e.corner;
        EXPECT_EQ(c->bounds, e.bounds) << "corner " << e.corner;
        EXPECT_EQ(c->cursorShape, e.cursor) << "corner " << e.corner;
        EXPECT_EQ(c->options & gfGrowAll, e.grow) << "corner " << e.corner;
        ASSERT_NE(c->picture, nullptr);
    }
}

// Paints a window and checks the frame, the face and a corner picture on the screen.
TEST_F(WindowScreen, SelectionShowsInTheFrameAndTitleColours) {
    TStdWindow* lower = new TStdWindow(20, 40, 200, 150, "Lower", wfCorners);
    TStdWindow* upper = new TStdWindow(300, 60, 200, 150, "Upper", wfCorners);
    desktop->Add(lower);
    desktop->Add(upper);
    Settle();

    // The outline, two pixels in from the edge, on the left side below the corner.
    auto frame = [](TStdWindow* w) { TPoint o = ScreenOf(w); return Pixel(o.x + 2, o.y + 60); };
    auto frameInner = [](TStdWindow* w) { TPoint o = ScreenOf(w); return Pixel(o.x + 3, o.y + 60); };
    auto face = [](TStdWindow* w) { TPoint o = ScreenOf(w); return Pixel(o.x + 4, o.y + 60); };
    auto barFill = [](TStdWindow* w) { TPoint o = ScreenOf(w); return Pixel(o.x + 8, o.y + 8); };
    auto barLine = [](TStdWindow* w) { TPoint o = ScreenOf(w); return Pixel(o.x + 8, o.y + 5 + TitleBarHeight - 1); };
    // Some pixel of the title in the given colour.
    auto titleHas = [](TStdWindow* w, uint32_t rgb) {
        TPoint o = ScreenOf(w);
        for (int y = o.y + 5; y < o.y + 5 + TitleBarHeight - 1; ++y)
            for (int x = o.x + 5; x < o.x + 195; ++x)
                if (Pixel(x, y) == rgb) return true;
        return false;
    };

    EXPECT_TRUE(upper->GetState(sfSelected));
    EXPECT_FALSE(lower->GetState(sfSelected));
    EXPECT_EQ(frame(upper), RgbDarkGrey);
    EXPECT_EQ(frameInner(upper), RgbDarkGrey);
    EXPECT_EQ(frame(lower), RgbBlack);
    EXPECT_EQ(face(upper), RgbMidGrey);
    EXPECT_EQ(barFill(upper), RgbDarkGrey);
    EXPECT_EQ(barFill(lower), RgbBlack);
    EXPECT_EQ(barLine(upper), RgbMidGrey);
    EXPECT_TRUE(titleHas(upper, RgbWhite));
    EXPECT_FALSE(titleHas(upper, RgbLightGrey));
    EXPECT_TRUE(titleHas(lower, RgbLightGrey));
    EXPECT_FALSE(titleHas(lower, RgbWhite));

    // Selecting the lower window repaints both, from their damage alone.
    lower->BringToFront();
    Repaint();
    EXPECT_TRUE(lower->GetState(sfSelected));
    EXPECT_EQ(frame(lower), RgbDarkGrey);
    EXPECT_EQ(frame(upper), RgbBlack);
    EXPECT_EQ(barFill(lower), RgbDarkGrey);
    EXPECT_EQ(barFill(upper), RgbBlack);
    EXPECT_TRUE(titleHas(lower, RgbWhite));
    EXPECT_TRUE(titleHas(upper, RgbLightGrey));
    EXPECT_FALSE(titleHas(upper, RgbWhite));
}

TEST_F(WindowScreen, DeselectingDamagesTheFrameBandsAndLetsTheCommandOn) {
    TStdWindow* window = new TStdWindow(50, 50, 120, 100, nullptr, 0);
    desktop->Add(window);
    Settle();
    ASSERT_TRUE(DamageIsEmpty());

    TEvent event;
    event.type = evCommand;
    event.command = cmDeselected;
    EXPECT_EQ(window->HandleEvent(event), 0);
    std::vector<TRect> damaged;
    for (TScreenZone* n = First(desktop->damage); n; n = Next(n)) damaged.push_back(n->rect);
    const std::vector<TRect> bands = {TRect(50, 50, 169, 54), TRect(50, 145, 169, 149), TRect(50, 55, 54, 144),
                                      TRect(165, 55, 169, 144)};
    EXPECT_EQ(damaged, bands);
}

TEST_F(WindowScreen, CornerPicturesAreDrawnOverTheFrame) {
    TStdWindow* window = new TStdWindow(100, 100, 80, 90, nullptr, wfCorners);
    desktop->Add(window);
    Settle();
    for (int16_t n = 1; n <= 4; ++n) {
        TWindowFrameCorner* c = CornerOf(window, n);
        ASSERT_NE(c, nullptr);
        const int8_t* map = FrameCornerPicture(n);
        ASSERT_NE(map, nullptr);
        const TPoint o = ScreenOf(c);
        const uint32_t rgb[5] = {RgbBlack, RgbDarkGrey, RgbMidGrey, RgbLightGrey, RgbWhite};
        const TRect bar = window->TitleBar()->bounds;  // lies above the inner part of the top corners
        for (int y = 0; y < FrameCornerSize; ++y)
            for (int x = 0; x < FrameCornerSize; ++x) {
                const int wx = c->bounds.a.x + x, wy = c->bounds.a.y + y;
                if (wx >= bar.a.x && wx <= bar.b.x && wy >= bar.a.y && wy <= bar.b.y) continue;
                ASSERT_EQ(Pixel(o.x + x, o.y + y), rgb[map[y * FrameCornerSize + x]])
                    << "corner " << n << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(FrameCornerPicture(0), nullptr);
    EXPECT_EQ(FrameCornerPicture(5), nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Dragging the corners

struct DragCase {
    const char* name;
    int16_t corner;
    TPoint by;
    TRect expect;  // the window's bounds after the drag; it starts at (100, 80)-(299, 229)
};

class CornerDrag : public WindowScreen, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CornerDrag, MovesTheGrabbedEdgesOnly) {
    const DragCase& c = GetParam();
    TStdWindow* window = new TStdWindow(100, 80, 200, 150, "Drag", 0x0F00);
    desktop->Add(window);
    Settle();

    TWindowFrameCorner* grabbed = CornerOf(window, c.corner);
    ASSERT_NE(grabbed, nullptr);
    // Pressed right on the window's corner pixel.
    const TPoint press(c.corner == 1 || c.corner == 4 ? 100 : 299, c.corner <= 2 ? 80 : 229);
    QueueDrag(press, press + c.by);
    Pump();

    EXPECT_EQ(window->bounds, c.expect);
    const int16_t w = int16_t(RectWidth(c.expect)), h = int16_t(RectHeight(c.expect));
    // The corners stay at the corners; the bar follows the width; the boxes keep to its right end.
    EXPECT_EQ(CornerOf(window, 1)->bounds, TRect(0, 0, 9, 9));
    EXPECT_EQ(CornerOf(window, 2)->bounds, TRect(w - 10, 0, w - 1, 9));
    EXPECT_EQ(CornerOf(window, 3)->bounds, TRect(w - 10, h - 10, w - 1, h - 1));
    EXPECT_EQ(CornerOf(window, 4)->bounds, TRect(0, h - 10, 9, h - 1));
    TTitleBar* bar = window->TitleBar();
    EXPECT_EQ(bar->bounds, TRect(5, 5, w - 6, 25));
    TTitleBox* first = FirstChildOf<TTitleBox>(bar);
    EXPECT_EQ(first->bounds.a.x, w - 27);
    // The pointer is free again.
    int x1, y1, x2, y2;
    MouseGetLimits(&x1, &y1, &x2, &y2);
    EXPECT_EQ(TRect(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)), TRect(0, 0, 639, 479));
    // The new place is painted with the new size: the bottom-right corner picture at its new place.
    const TPoint o = ScreenOf(window);
    EXPECT_EQ(Pixel(o.x + w - 1, o.y + h - 1), RgbDarkGrey);
    EXPECT_EQ(Pixel(o.x + 4, o.y + h / 2), RgbMidGrey);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, CornerDrag,
    ::testing::Values(DragCase{"BottomRightOut", 3, TPoint(20, 10), TRect(100, 80, 319, 239)},
                      DragCase{"TopLeftOut", 1, TPoint(-5, -5), TRect(95, 75, 299, 229)},
                      DragCase{"TopLeftIn", 1, TPoint(30, 12), TRect(130, 92, 299, 229)},
                      DragCase{"TopRight", 2, TPoint(15, -8), TRect(100, 72, 314, 229)},
                      DragCase{"BottomLeft", 4, TPoint(-7, 9), TRect(93, 80, 299, 238)}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(WindowScreen, ReleasingWhereTheDragStartedChangesAndRepaintsNothing) {
    TStdWindow* window = new TStdWindow(100, 80, 200, 150, "Still", wfCorners);
    desktop->Add(window);
    Settle();
    const TRect before = window->bounds;

    HeadlessPushMove(299, 229);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    // Only the press and release are handled; no idle turn yet.
    for (int i = 0; i < 3; ++i) Turn();
    EXPECT_EQ(window->bounds, before);
    EXPECT_TRUE(DamageIsEmpty());
}

struct BandCase {
    const char* name;
    TRect window;      // where the window starts (screen)
    int16_t corner;
    TPoint press;      // inside the grabbed corner
    bool move;         // whether the pointer moves before the release
    TPoint moveTo;
    TPoint pointer;    // where the drag puts the pointer
    TRect limits;      // the pointer's limits during the drag
    TRect expect;      // the window after the release
};

class CornerBand : public WindowScreen, public ::testing::WithParamInterface<BandCase> {};

// The pointer is put on the window's corner when the drag starts and the rubber band runs from there; the
// window follows the displacement of the release from the press point and never goes below minSize.
TEST_P(CornerBand, PointerLimitsAndResult) {
    const BandCase& c = GetParam();
    ScriptedWindow* window = new ScriptedWindow(c.window, "Band", wfCorners);
    desktop->Add(window);
    Settle();

    TPoint pointer;
    TRect limits;
    uint32_t bandAtAnchor = 0;
    // The band runs from the corner opposite the grabbed one.
    const TPoint anchor = c.corner == 1   ? c.window.b
                          : c.corner == 2 ? TPoint(c.window.a.x, c.window.b.y)
                          : c.corner == 3 ? c.window.a
                                          : TPoint(c.window.b.x, c.window.a.y);
    window->onFirstFetch = [&] {
        pointer = TPoint(int16_t(MousePosX()), int16_t(MousePosY()));
        bandAtAnchor = HeadlessScreenRGB(true)[size_t(anchor.y) * 640 + size_t(anchor.x)];
        int x1, y1, x2, y2;
        MouseGetLimits(&x1, &y1, &x2, &y2);
        limits = TRect(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
        if (c.move) HeadlessPushMove(c.moveTo.x, c.moveTo.y);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    };
    HeadlessPushMove(c.press.x, c.press.y);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    Pump();

    EXPECT_EQ(window->onFirstFetch, nullptr) << "the drag never ran";
    EXPECT_EQ(pointer, c.pointer);
    EXPECT_EQ(limits, c.limits);
    EXPECT_EQ(bandAtAnchor, RgbWhite);
    EXPECT_EQ(window->bounds, c.expect);
    EXPECT_GE(RectWidth(window->bounds), std::min<int32_t>(window->minSize.x, RectWidth(c.window)));
    EXPECT_GE(RectHeight(window->bounds), std::min<int32_t>(window->minSize.y, RectHeight(c.window)));
}

INSTANTIATE_TEST_SUITE_P(
    Corners, CornerBand,
    ::testing::Values(
        // Pressed 6 pixels inside the corner, released back at the press point: nothing changes.
        BandCase{"ReleaseAtThePressPoint", TRect(100, 80, 299, 229), 3, TPoint(293, 223), true, TPoint(293, 223),
                 TPoint(299, 229), TRect(149, 149, 639, 479), TRect(100, 80, 299, 229)},
        // Released where the pointer was put, on the corner: the window follows the 6 pixels from the press.
        BandCase{"ReleaseOnTheCorner", TRect(100, 80, 299, 229), 3, TPoint(293, 223), false, TPoint(),
                 TPoint(299, 229), TRect(149, 149, 639, 479), TRect(100, 80, 305, 235)},
        BandCase{"PressInsideMoved", TRect(100, 80, 299, 229), 3, TPoint(293, 223), true, TPoint(319, 239),
                 TPoint(299, 229), TRect(149, 149, 639, 479), TRect(100, 80, 325, 245)},
        // Pulled far past the opposite corner: the limits stop the pointer; the window keeps at least 50 by 70.
        BandCase{"BottomRightToMinimum", TRect(100, 80, 299, 229), 3, TPoint(295, 225), true, TPoint(0, 0),
                 TPoint(299, 229), TRect(149, 149, 639, 479), TRect(100, 80, 153, 153)},
        BandCase{"TopLeftToMinimum", TRect(100, 80, 299, 229), 1, TPoint(103, 84), true, TPoint(639, 479),
                 TPoint(100, 80), TRect(0, 0, 250, 160), TRect(247, 156, 299, 229)},
        BandCase{"TopRightToMinimum", TRect(100, 80, 299, 229), 2, TPoint(297, 82), true, TPoint(0, 479),
                 TPoint(299, 80), TRect(149, 0, 639, 160), TRect(100, 158, 151, 229)},
        BandCase{"BottomLeftToMinimum", TRect(100, 80, 299, 229), 4, TPoint(101, 228), true, TPoint(639, 0),
                 TPoint(100, 229), TRect(0, 149, 250, 479), TRect(249, 80, 299, 150)},
        // The grabbed corner is off the screen: the pointer starts at the nearest place it can be.
        BandCase{"CornerOffScreen", TRect(-5, 100, 194, 249), 1, TPoint(1, 102), true, TPoint(1, 102),
                 TPoint(0, 100), TRect(0, 0, 145, 180), TRect(-5, 100, 194, 249)}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST_F(WindowScreen, FrameDragOutsideAShellReturnsAtOnce) {
    // Not on any desktop: nothing could ever deliver the release, so the drag must not wait for it.
    TStdWindow window(10, 10, 100, 100, nullptr, wfCorners);
    window.DragFrame(3, TPoint(109, 109));
    EXPECT_EQ(window.bounds, TRect(10, 10, 109, 109));
    int x1, y1, x2, y2;
    MouseGetLimits(&x1, &y1, &x2, &y2);
    EXPECT_EQ(TRect(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)), TRect(0, 0, 639, 479));
}

TEST_F(WindowScreen, EventsDuringAFrameDragAreDropped) {
    ScriptedWindow* window = new ScriptedWindow(100, 80, 200, 150, "Drop", wfCorners);
    desktop->Add(window);
    Settle();
    window->onFirstFetch = [&] {
        HeadlessPushKey(KitKeyFromKey(kbAltQ), kbAltShift);
        shell->PostCommand(cmCloseWindow, static_cast<void*>(window));
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    };
    HeadlessPushMove(299, 229);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    Pump();
    EXPECT_EQ(window->onFirstFetch, nullptr);
    EXPECT_EQ(desktop->firstChild, static_cast<TAtom*>(window)) << "the posted close was delivered";
    EXPECT_EQ(shell->pendingCount, 0);
}

TEST_F(WindowScreen, CornerIgnoresPressesWithoutTheMouseOrOutsideAStandardWindow) {
    TStdWindow* window = new TStdWindow(100, 80, 200, 150, nullptr, wfCorners);
    desktop->Add(window);
    TWindowFrameCorner* corner = CornerOf(window, 3);
    TEvent press;
    press.type = evLeftDown;
    press.where = TPoint(299, 229);
    EXPECT_EQ(corner->HandleEvent(press), 0);  // sfMouseIn clear

    TZone holder(0, 0, 50, 50);
    TWindowFrameCorner* loose = new TWindowFrameCorner(0, 0, FrameCornerPicture(1), 2, 1, 0);
    holder.Add(loose);
    loose->SetState(sfMouseIn);
    press.where = TPoint(0, 0);
    EXPECT_EQ(loose->HandleEvent(press), 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Stored form

namespace {

TEST_F(WindowScreen, StoredStandardWindowLoadsBackWorking) {
    ASSERT_NE(RegisterTable, nullptr) << "the class register is not open";
    ASSERT_NE(TStdWindow::ClassId, 0);

    ScratchFolder folder("stdwindow");
    const std::string path = folder.File("stdwindow_stream.bin");
    {
        TStdWindow window(60, 40, 220, 160, "Stored", 0x0F00);
        TZone after(1, 2, 3, 4);
        TStream out(path.c_str(), smWrite);
        window.Store(out);
        after.Store(out);
        ASSERT_EQ(ErrorCode, 0);
    }
    TStream in(path.c_str(), smRead);
    TAtom* first = LoadObject(in);
    TAtom* second = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    TStdWindow* window = dynamic_cast<TStdWindow*>(first);
    ASSERT_NE(window, nullptr);
    TZone* after = dynamic_cast<TZone*>(second);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->bounds, TRect(1, 2, 3, 5));
    delete after;

    desktop->Add(window);
    EXPECT_EQ(window->bounds, TRect(60, 40, 279, 199));
    EXPECT_EQ(window->options & wfStyleMask, 0x0F00);
    // The corners know again which corner they are, with their cursors and pictures.
    for (int16_t n = 1; n <= 4; ++n) {
        TWindowFrameCorner* c = CornerOf(window, n);
        ASSERT_NE(c, nullptr) << "corner " << n;
        EXPECT_NE(c->picture, nullptr);
        EXPECT_EQ(c->cursorShape, n % 2 ? csSizeNWSE : csSizeNESW);
    }
    TTitleBar* bar = window->TitleBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title, nullptr);  // the title is not part of the stored form
    std::vector<int32_t> commands;
    for (TAtom* a = bar->firstChild; a; a = a->next) {
        TTitleBox* box = dynamic_cast<TTitleBox*>(a);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->window, nullptr);
        EXPECT_EQ(box->TargetWindow(), static_cast<TWindow*>(window));
        EXPECT_NE(box->icon, nullptr);
        EXPECT_EQ(box->options & ofSelectable, 0);
        commands.push_back(box->command);
    }
    EXPECT_EQ(commands, (std::vector<int32_t>{cmCloseWindow, cmEnlarge, cmReduce}));

    // The loaded bottom-right corner still resizes the window.
    Settle();
    QueueDrag(TPoint(279, 199), TPoint(289, 209));
    Pump();
    EXPECT_EQ(window->bounds, TRect(60, 40, 289, 209));
}

// The first pixel where the screen differs from what a full repaint makes of it, or "" (the screen is then
// left repainted).
std::string FirstChangeUnderRepaint(TDesktop* desktop) {
    const std::vector<uint32_t> shown = HeadlessScreenRGB(false);
    desktop->InvalidateAll();
    desktop->Update();
    const std::vector<uint32_t> repainted = HeadlessScreenRGB(false);
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != repainted[i])
            return "(" + std::to_string(i % size_t(GrMaxX() + 1)) + ", " + std::to_string(i / size_t(GrMaxX() + 1)) + ")";
    return "";
}

// An edit line draws its text, selection and caret at each key outside the paint pass. Under a standard window
// that lies over it, a repaint shows the line in the window's undrawn outer ring and the corner picture over it:
// the line's own drawing must land on exactly those pixels.
TEST_F(WindowScreen, ALineUnderAStandardWindowsRingIsDrawnAsARepaintShowsIt) {
    for (uint16_t style : {uint16_t(0), uint16_t(wfCorners)}) {
        SCOPED_TRACE(style);
        TWindow* below = new TWindow(100, 80, 300, 200);
        desktop->Add(below);
        TEditLine* line = new TEditLine(20, 20, 200, 40, 5, 1);  // on the screen from (120, 100) to (319, 121)
        below->Add(line);
        // Its left ring on columns 200 and 201, over the line; with corners, the top-left one there too.
        desktop->Add(new TStdWindow(200, 95, 150, 60, "Above", style));
        below->Select();
        Pump();
        desktop->InvalidateAll();
        desktop->Update();
        ASSERT_TRUE(line->IsFocused());
        const auto press = [&](int key, uint16_t shift) {
            HeadlessPushKey(key, shift);
            Pump();
            desktop->Update();
            return FirstChangeUnderRepaint(desktop);
        };
        // The caret and the text pass under the ring one key after another; then a selection and its end.
        for (const char* c = "abcdefghijklmnopqrstuvwxyz0123"; *c; ++c) ASSERT_EQ(press(*c, 0), "") << *c;
        EXPECT_EQ(press(KitKeyFromKey(kbHome), kbLeftShift), "");
        EXPECT_EQ(press(KitKeyFromKey(kbEnd), 0), "");
        delete below;
        desktop->InvalidateAll();
        desktop->Update();
        while (desktop->firstChild) delete desktop->firstChild;
    }
}

// A scroller moves its own pixels only where all of it shows: a standard window's corner picture reaching
// over its edge from the window's ring is painted over it, so the copy would move the corner's pixels.
TEST_F(WindowScreen, AScrollerUnderAWindowsCornerDoesNotMoveItsPixels) {
    struct Case {
        uint16_t style;
        bool showsWhole;
    };
    for (Case c : {Case{0, true}, Case{wfCorners, false}}) {
        SCOPED_TRACE(c.style);
        TWindow* below = new TWindow(100, 80, 300, 200);
        desktop->Add(below);
        TScroller* scroller = new TScroller(20, 20, 100, 100, 400, 400, nullptr, nullptr);  // to column 219
        below->Add(scroller);
        // Only the ring (columns 219 and 220) lies over the scroller's last column; with corners, the top-left
        // one reaches over its rows 100 to 104 there.
        desktop->Add(new TStdWindow(219, 95, 150, 60, "Above", c.style));
        Pump();
        desktop->Update();
        EXPECT_EQ(scroller->ShowsWhole(), c.showsWhole);
        while (desktop->firstChild) delete desktop->firstChild;
        desktop->Update();
    }
}

TEST_F(WindowScreen, SetTitleReplacesTheTitleAndRedrawsOnlyTheBar) {
    TStdWindow* window = new TStdWindow(100, 80, 300, 200, "Before", wfCorners | wfCloseBox);
    desktop->Add(window);
    Settle();
    TTitleBar* bar = window->TitleBar();
    ASSERT_NE(bar, nullptr);
    TPoint at;
    bar->MakeGlobal(bar->bounds.a, at);
    const TRect barOnScreen(at.x, at.y, int16_t(at.x + RectWidth(bar->bounds) - 1),
                            int16_t(at.y + RectHeight(bar->bounds) - 1));
    for (const char* title : {"After", (const char*)nullptr, "A third title"}) {
        window->SetTitle(title);
        if (title)
            EXPECT_STREQ(bar->title, title);
        else
            EXPECT_EQ(bar->title, nullptr);
        for (TScreenZone* node = First(desktop->damage); node; node = Next(node))
            EXPECT_EQ(Intersection(node->rect, barOnScreen), node->rect) << (title ? title : "none");
        Settle();
    }
    TStdWindow plain;
    plain.SetTitle("none to take it");  // a default-built window has no bar
    EXPECT_EQ(plain.TitleBar(), nullptr);
}

}  // namespace
