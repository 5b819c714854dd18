// RebuildRegionsAround: after a window moved, the regions of every window on the desktop follow; without a
// desktop, those of the moved zone's parent.
#include <gtest/gtest.h>

#include "mechanism/screenzone.h"
#include "support/screen.h"
#include "windows/desktop.h"
#include "windows/window.h"

using namespace kavro;

namespace {

bool InRegion(TScreenZone* region, int x, int y) {
    for (TScreenZone* n = First(region); n != nullptr; n = Next(n))
        if (x >= n->rect.a.x && x <= n->rect.b.x && y >= n->rect.a.y && y <= n->rect.b.y) return true;
    return false;
}

}  // namespace

TEST_F(WindowScreen, RegionsAroundAMovedWindowAreThoseOfTheWholeDesktop) {
    TWindow* below = new TWindow(100, 100, 200, 150);
    TWindow* above = new TWindow(150, 150, 100, 80);
    desktop->Add(below);
    desktop->Add(above);
    // The window above cuts a hole in the one below (local 50..149, 50..129, less the ring).
    ASSERT_FALSE(InRegion(below->ownRegion, 80, 80));
    ASSERT_TRUE(InRegion(below->ownRegion, 10, 10));

    above->bounds += TPoint(0, 200);  // now below the lower window's bottom edge
    RebuildRegionsAround(above);
    EXPECT_TRUE(InRegion(below->ownRegion, 80, 80));
    EXPECT_TRUE(InRegion(below->childRegion, 80, 80));
    // The desktop's own region has the window's new place cut out.
    EXPECT_FALSE(InRegion(desktop->ownRegion, 200, 400));
    EXPECT_TRUE(InRegion(desktop->ownRegion, 200, 300));
}

TEST(RegionsAround, WithoutADesktopTheParentsRegionsAreRebuilt) {
    // The register's prototype desktop may be the running one here: none runs during this test.
    struct NoDesktop {
        TDesktop* const running = Desktop;
        NoDesktop() { Desktop = nullptr; }
        ~NoDesktop() { Desktop = running; }
    } noDesktop;
    TZone parent(0, 0, 100, 100);
    TZone* child = new TZone(10, 10, 20, 20);
    parent.Add(child);
    ASSERT_FALSE(InRegion(parent.ownRegion, 15, 15));
    child->bounds += TPoint(50, 50);
    RebuildRegionsAround(child);
    EXPECT_TRUE(InRegion(parent.ownRegion, 15, 15));
    EXPECT_FALSE(InRegion(parent.ownRegion, 65, 65));
    RebuildRegionsAround(nullptr);  // nothing to rebuild: no harm
    RebuildRegionsAround(&parent);  // a zone without a parent: nothing either
    EXPECT_TRUE(InRegion(parent.ownRegion, 15, 15));
}
