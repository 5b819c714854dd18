// What of a zone shows on the screen, for drawing outside the paint pass: cut by the windows above, by the
// zone's own children and by its ancestors; nothing for a hidden zone or one off the desktop; and drawing
// through it touches only those pixels and leaves the clip box as it was.
#include <gtest/gtest.h>

#include "graphics/colors.h"
#include "mechanism/screenzone.h"
#include "support/screen.h"
#include "windows/desktop.h"
#include "windows/visible.h"
#include "windows/window.h"

using namespace kavro;

namespace {

bool InRegion(TScreenZone* region, int x, int y) {
    for (TScreenZone* n = First(region); n != nullptr; n = Next(n))
        if (x >= n->rect.a.x && x <= n->rect.b.x && y >= n->rect.a.y && y <= n->rect.b.y) return true;
    return false;
}

int32_t Area(TScreenZone* region) {
    int32_t area = 0;
    for (TScreenZone* n = First(region); n != nullptr; n = Next(n)) area += RectWidth(n->rect) * RectHeight(n->rect);
    return area;
}

// A zone at (20, 30) in a window at (100, 100), 200 by 150: on the screen at (120, 130), 100 by 40.
class VisibleTest : public WindowScreen {
protected:
    TWindow* window = nullptr;
    TZone* zone = nullptr;
    TScreenZone region;
    const TRect whole{0, 0, 99, 39};

    void SetUp() override {
        WindowScreen::SetUp();
        window = new TWindow(100, 100, 200, 150);
        desktop->Add(window);
        zone = new TZone(20, 30, 100, 40);
        window->Add(zone);
        Repaint();
    }
};

TEST_F(VisibleTest, AnUncoveredZoneShowsWhole) {
    VisibleRegion(zone, whole, &region);
    EXPECT_EQ(Area(&region), 100 * 40);
    EXPECT_TRUE(InRegion(&region, 0, 0));
    EXPECT_TRUE(InRegion(&region, 99, 39));
    // Only the asked rectangle, cut to the zone.
    VisibleRegion(zone, TRect(90, 30, 200, 200), &region);
    EXPECT_EQ(Area(&region), 10 * 10);
}

TEST_F(VisibleTest, WindowsAboveAreCutOutWholeWithTheirRing) {
    // Over the zone's right half, from screen x 170: local x 50 on.
    desktop->Add(new TWindow(170, 120, 100, 100));
    VisibleRegion(zone, whole, &region);
    EXPECT_TRUE(InRegion(&region, 49, 20));
    EXPECT_FALSE(InRegion(&region, 50, 20));  // the covering window's outer ring is not drawn over either
    EXPECT_EQ(Area(&region), 50 * 40);
    // A window below the zone's window does not cut it.
    TWindow* under = new TWindow(0, 0, 400, 400);
    desktop->Add(under);
    under->Remove();
    desktop->Insert(under);  // first child: the bottom of the pile
    VisibleRegion(zone, whole, &region);
    EXPECT_EQ(Area(&region), 50 * 40);
}

TEST_F(VisibleTest, TheZonesChildrenAndItsAncestorsEdgesCutIt) {
    zone->Add(new TZone(0, 0, 10, 40));
    TZone* hidden = new TZone(90, 0, 10, 40);
    hidden->ClearState(sfVisible);
    zone->Add(hidden);
    // The zone sticks out of its window's right edge (local x 180 is the window's last column).
    zone->bounds = TRect(150, 30, 249, 69);
    VisibleRegion(zone, whole, &region);
    EXPECT_FALSE(InRegion(&region, 5, 5));   // its visible child paints there
    EXPECT_TRUE(InRegion(&region, 10, 5));
    EXPECT_TRUE(InRegion(&region, 49, 5));   // window column 199
    EXPECT_FALSE(InRegion(&region, 50, 5));  // outside the window
    EXPECT_EQ(Area(&region), 40 * 40);
}

TEST_F(VisibleTest, HiddenOrOffTheDesktopShowsNothing) {
    window->ClearState(sfVisible);
    VisibleRegion(zone, whole, &region);
    EXPECT_EQ(First(&region), nullptr);
    window->SetState(sfVisible);
    zone->ClearState(sfVisible);
    VisibleRegion(zone, whole, &region);
    EXPECT_EQ(First(&region), nullptr);
    zone->SetState(sfVisible);
    // A tree of its own, not on the desktop: not on the screen at all.
    TWindow loose(100, 100, 200, 150);
    TZone* inside = new TZone(10, 10, 20, 20);
    loose.Add(inside);
    VisibleRegion(inside, TRect(0, 0, 19, 19), &region);
    EXPECT_EQ(First(&region), nullptr);
}

TEST_F(VisibleTest, DrawingThroughItTouchesOnlyWhatShowsAndLeavesTheClipBox) {
    TWindow* above = new TWindow(170, 120, 100, 100);
    desktop->Add(above);
    Repaint();
    const uint32_t aboveBefore = Pixel(175, 140);
    GrSetClipBox(5, 6, 300, 301);
    int calls = 0;
    DrawVisible(zone, whole, [&] {
        ++calls;
        zone->SetColour(lcWhite);
        zone->FilledBox(0, 0, 99, 39);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Pixel(125, 140), RgbWhite);
    EXPECT_EQ(Pixel(175, 140), aboveBefore);
    int x1, y1, x2, y2;
    GrGetClipBox(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y1, 6);
    EXPECT_EQ(x2, 300);
    EXPECT_EQ(y2, 301);
    EXPECT_EQ(zone->drawDepth, 0);
}

}  // namespace
