// The zone: geometry, regions, painting, damage travelling up the tree, mouse tracking, growing,
// the bevel's pixels, write modes, cursor shapes, the stored form and typed records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/stream.h"
#include "mechanism/screenzone.h"
#include "graphics/graphics.h"
#include "graphics/zone.h"
#include "support/files.h"
#include "zone_screen.h"
#include "support/streams.h"
#include "support/regions.h"

using namespace kavro;

namespace {

// Every pixel of the region, failing on a pixel covered twice.
std::set<std::pair<int, int>> Pixels(TScreenZone* region) {
    // TRect corners are inclusive, so the loops run to b itself. Inserting a pixel that is already
    // in the set returns false in second, which is how two overlapping rectangles of one region
    // fail the test.
    std::set<std::pair<int, int>> out;
    for (const TRect& r : Rects(region))
        for (int y = r.a.y; y <= r.b.y; y++)
            for (int x = r.a.x; x <= r.b.x; x++) EXPECT_TRUE(out.insert({x, y}).second) << x << "," << y;
    return out;
}

// Builds the expected pixels directly from the two rectangles, so a comparison checks what a
// region covers and not how it was split. Both rectangles include their b corner, and a null hole
// cuts nothing out.
std::set<std::pair<int, int>> Pixels(const TRect& outer, const TRect* hole) {
    std::set<std::pair<int, int>> out;
    for (int y = outer.a.y; y <= outer.b.y; y++)
        for (int x = outer.a.x; x <= outer.b.x; x++)
            if (!hole || x < hole->a.x || x > hole->b.x || y < hole->a.y || y > hole->b.y) out.insert({x, y});
    return out;
}

// Records every Draw and fills its face in one library colour.
class PaintedZone : public TZone {
public:
    using TZone::TZone;
    // An index for SetColour, not a kit colour value; tests give parent and child different faces
    // to tell their pixels apart.
    int16_t face = 2;
    // The rectangles as Draw receives them, in the zone's local coordinates; clips holds the
    // matching entry at the same index.
    std::vector<TRect> draws;
    std::vector<TRect> clips;  // the kit's clip box at each Draw, in screen pixels
    void Draw(const TRect& clip) override {
        draws.push_back(clip);
        int x1, y1, x2, y2;
        GrGetClipBox(&x1, &y1, &x2, &y2);
        clips.push_back(TRect(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)));
        SetColour(face);
        // Fills the whole face and ignores the clip argument on purpose of the test: only the
        // kit's clip box keeps the fill inside the piece, so a wrong box shows up as overpainted
        // pixels.
        FilledBox(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
    }
};

// A root that collects what reaches it instead of passing it on.
class RootZone : public TZone {
public:
    using TZone::TZone;
    // Rectangles in the root's own coordinates, in order of arrival. Tests clear the list once the
    // tree is built, so that it holds just the damage of the calls being checked.
    std::vector<TRect> damage;
    int updates = 0;
    void Invalidate(const TRect& rect) override { damage.push_back(rect); }
    void Update() override { updates++; }
};

// The corners are inclusive: a zone made with x 10 and width 30 is compared with a right edge of
// 39.
bool SameRect(const TRect& r, int x1, int y1, int x2, int y2) { return r == TRect(x1, y1, x2, y2); }

}  // namespace

TEST(ZoneGeometry, LocateSetsBoundsClientAndOneRectangleRegions) {
    // The arguments are left, top, width and height. The last column is 10 + 30 - 1 = 39 and the
    // last row 20 + 40 - 1 = 59; client has the same size but starts at (0, 0).
    TZone zone(10, 20, 30, 40);
    EXPECT_TRUE(SameRect(zone.bounds, 10, 20, 39, 59));
    EXPECT_TRUE(SameRect(zone.client, 0, 0, 29, 39));
    ASSERT_EQ(RegionCount(zone.ownRegion), 1);
    ASSERT_EQ(RegionCount(zone.childRegion), 1);
    EXPECT_EQ(First(zone.ownRegion)->rect, zone.client);
    EXPECT_EQ(First(zone.childRegion)->rect, zone.client);

    // Relocating replaces both regions.
    zone.Locate(0, 0, 5, 6);
    EXPECT_TRUE(SameRect(zone.bounds, 0, 0, 4, 5));
    ASSERT_EQ(RegionCount(zone.ownRegion), 1);
    EXPECT_TRUE(SameRect(First(zone.ownRegion)->rect, 0, 0, 4, 5));
}

TEST(ZoneGeometry, DefaultsOfANewZone) {
    TZone zone;
    // Set as corners and not as a size, so the default rectangle spans 101 pixels each way. The
    // regions stay null until Locate or a first Paint builds them.
    EXPECT_TRUE(SameRect(zone.bounds, 0, 0, 100, 100));
    EXPECT_TRUE(SameRect(zone.client, 0, 0, 100, 100));
    EXPECT_TRUE(zone.GetState(sfVisible));
    EXPECT_EQ(zone.ownRegion, nullptr);
    EXPECT_EQ(zone.childRegion, nullptr);
    EXPECT_EQ(zone.drawDepth, 0);
    EXPECT_EQ(zone.cursorShape, csArrow);
    EXPECT_STREQ(zone.className, "TZone");
}

TEST(ZoneRegions, VisibleChildCutsTheOwnRegionHiddenChildDoesNot) {
    struct Case {
        bool visible;
        size_t ownCount;
    };
    // A visible child strictly inside its parent leaves a ring, which takes four rectangles:
    // above, below, left and right of (30, 20)-(69, 49). A hidden child leaves the single whole
    // rectangle.
    for (Case c : {Case{true, 4}, Case{false, 1}}) {
        SCOPED_TRACE(c.visible ? "visible child" : "hidden child");
        TZone parent(0, 0, 100, 80);
        TZone* child = new TZone(30, 20, 40, 30);  // (30, 20)-(69, 49)
        // The flag is cleared before Add, so the child is already hidden when the parent takes it
        // in.
        if (!c.visible) child->ClearState(sfVisible);
        parent.Add(child);
        TRect whole(0, 0, 99, 79);
        EXPECT_EQ(Rects(parent.ownRegion).size(), c.ownCount);
        EXPECT_EQ(Pixels(parent.ownRegion), Pixels(whole, c.visible ? &child->bounds : nullptr));
        // The children's region is always the whole rectangle.
        ASSERT_EQ(RegionCount(parent.childRegion), 1);
        EXPECT_EQ(First(parent.childRegion)->rect, whole);
    }
}

TEST(ZoneRegions, RemovingAChildGivesItsAreaBackAndRepaintsIt) {
    RootZone root(0, 0, 200, 200);
    TZone* parent = new TZone(10, 10, 100, 100);
    root.Add(parent);
    TZone* child = new TZone(20, 30, 10, 10);
    parent->Add(child);
    EXPECT_EQ(RegionCount(parent->ownRegion), 4);
    root.damage.clear();

    child->Remove();
    EXPECT_EQ(child->parent, nullptr);
    ASSERT_EQ(RegionCount(parent->ownRegion), 1);
    EXPECT_TRUE(SameRect(First(parent->ownRegion)->rect, 0, 0, 99, 99));
    // The uncovered area reaches the root in its coordinates: the child's bounds moved by the parent's.
    ASSERT_EQ(root.damage.size(), 1u);
    EXPECT_TRUE(SameRect(root.damage[0], 30, 40, 39, 49));
    // After Remove the child no longer belongs to the tree, so deleting the parent would not reach
    // it and the test has to free it.
    delete child;
}

TEST(ZoneDamage, InvalidateClimbsTheTreeInParentCoordinates) {
    RootZone root(0, 0, 640, 480);
    TZone* mid = new TZone(50, 60, 200, 200);
    root.Add(mid);
    TZone* leaf = new TZone(5, 7, 20, 10);
    mid->Add(leaf);
    root.damage.clear();

    // The four arguments are corners, not a position and size. The leaf's offset in the root is (5
    // + 50, 7 + 60) = (55, 67), so (1, 2)-(3, 4) arrives as (56, 69)-(58, 71).
    leaf->InvalidateRect(1, 2, 3, 4);
    leaf->InvalidateAll();
    mid->Invalidate(TRect(0, 0, 0, 0));
    ASSERT_EQ(root.damage.size(), 3u);
    EXPECT_TRUE(SameRect(root.damage[0], 56, 69, 58, 71));
    EXPECT_TRUE(SameRect(root.damage[1], 55, 67, 74, 76));
    EXPECT_TRUE(SameRect(root.damage[2], 50, 60, 50, 60));

    leaf->Update();
    EXPECT_EQ(root.updates, 1);

    // Without a parent damage and updates are dropped.
    TZone alone(0, 0, 10, 10);
    // There is nothing to compare here: the check is that both calls return when the parent
    // pointer is null.
    alone.InvalidateAll();
    alone.Update();
}

TEST_F(ZoneScreen, PaintMissingTheRegionsCallsNoDraw) {
    PaintedZone zone(10, 10, 50, 50);  // local (0, 0)-(49, 49)
    // The first three rectangles stop one pixel short of the zone's right, left and bottom edges.
    // The last lies within the zone but is empty, as its b corner comes before its a corner.
    for (TRect miss : {TRect(50, 0, 60, 10), TRect(-20, -20, -1, 49), TRect(0, 50, 49, 80), TRect(5, 5, 4, 4)}) {
        zone.draws.clear();
        zone.Paint(miss);
        EXPECT_TRUE(zone.draws.empty()) << miss.a.x << "," << miss.a.y << "-" << miss.b.x << "," << miss.b.y;
    }
    EXPECT_EQ(zone.drawDepth, 0);
}

TEST_F(ZoneScreen, PaintDrawsEachPieceWithItsClipBoxAndChildrenOnTop) {
    RootZone root(0, 0, 640, 480);
    PaintedZone* parent = new PaintedZone(100, 100, 60, 40);
    parent->face = 1;
    root.Add(parent);
    PaintedZone* child = new PaintedZone(10, 10, 20, 10);  // screen (110, 110)-(129, 119)
    child->face = 4;
    parent->Add(child);

    parent->Paint(TRect(0, 0, 59, 39));
    // The parent draws only around the child, once per piece, with the clip box on the piece.
    ASSERT_EQ(parent->draws.size(), size_t(RegionCount(parent->ownRegion)));
    std::set<std::pair<int, int>> drawn;
    for (size_t i = 0; i < parent->draws.size(); i++) {
        // Draw gets local coordinates while the kit's clip box is in screen pixels, so the two
        // differ by the parent's screen position, (100, 100).
        EXPECT_EQ(parent->clips[i], parent->draws[i] + TPoint(100, 100));
        for (int y = parent->draws[i].a.y; y <= parent->draws[i].b.y; y++)
            for (int x = parent->draws[i].a.x; x <= parent->draws[i].b.x; x++) drawn.insert({x, y});
    }
    TRect hole = child->bounds;
    // The pieces together must cover the parent's face exactly, less the child's bounds; a gap or
    // a piece reaching under the child makes the sets differ.
    EXPECT_EQ(drawn, Pixels(TRect(0, 0, 59, 39), &hole));
    ASSERT_EQ(child->draws.size(), 1u);
    EXPECT_TRUE(SameRect(child->draws[0], 0, 0, 19, 9));

    EXPECT_EQ(At(100, 100), LibraryColors[lcDarkGrey]);
    EXPECT_EQ(At(159, 139), LibraryColors[lcDarkGrey]);
    // Samples on both sides of the child's edges: column 109 still shows the parent and 110 the
    // child, then 129 is the child's last column and 130 the parent again.
    EXPECT_EQ(At(109, 110), LibraryColors[lcDarkGrey]);
    EXPECT_EQ(At(110, 110), LibraryColors[lcWhite]);
    EXPECT_EQ(At(129, 119), LibraryColors[lcWhite]);
    EXPECT_EQ(At(130, 119), LibraryColors[lcDarkGrey]);
    EXPECT_EQ(At(160, 100), Background);
    EXPECT_EQ(At(99, 100), Background);

    // A damaged piece inside the child: the parent draws nothing, the child only that piece.
    parent->draws.clear();
    child->draws.clear();
    parent->Paint(TRect(12, 12, 14, 13));
    EXPECT_TRUE(parent->draws.empty());
    ASSERT_EQ(child->draws.size(), 1u);
    // The piece is moved into the child's coordinates by taking off its position (10, 10): (12,
    // 12)-(14, 13) becomes (2, 2)-(4, 3).
    EXPECT_TRUE(SameRect(child->draws[0], 2, 2, 4, 3));
}

TEST_F(ZoneScreen, HiddenZonePaintsNothing) {
    PaintedZone zone(0, 0, 20, 20);
    zone.ClearState(sfVisible);
    zone.Paint(TRect(0, 0, 19, 19));
    EXPECT_TRUE(zone.draws.empty());
    EXPECT_EQ(At(5, 5), Background);
}

TEST_F(ZoneScreen, ZoneWithoutRegionsBuildsThemBeforePainting) {
    PaintedZone zone;  // default constructor: no regions yet
    // Assigning bounds directly, unlike calling Locate, builds no regions, so Paint finds both
    // still null.
    zone.bounds = TRect(0, 0, 9, 9);
    zone.Paint(TRect(0, 0, 9, 9));
    ASSERT_NE(zone.ownRegion, nullptr);
    ASSERT_EQ(zone.draws.size(), 1u);
    EXPECT_TRUE(SameRect(zone.draws[0], 0, 0, 9, 9));
}

TEST_F(ZoneScreen, BevelPixelsRaisedAndSunken) {
    // Digits are library colours; '.' is untouched.
    struct Case {
        int16_t sunken;
        const char* rows[10];
        // The library colour left selected after the call. It is that of the outer bottom and
        // right edges, which also own the shared corners: the top right pixel is 0 when raised and
        // 3 when sunken.
        int16_t lastColour;
    };
    const Case cases[] = {
        {0,
         {"3333333330", "3222222210", "32......10", "32......10", "32......10", "32......10", "32......10",
          "32......10", "3111111110", "0000000000"},
         0},
        {1,
         {"1111111113", "1000000023", "10......23", "10......23", "10......23", "10......23", "10......23",
          "10......23", "1222222223", "3333333333"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sunken ? "sunken" : "raised");
        GrClearContext(Background);
        TZone zone(20, 30, 10, 10);
        zone.BeginDraw();
        // Bevel hands back the sunken argument it was given, so 0 and 1 are both expected as
        // results here.
        EXPECT_EQ(zone.Bevel(c.sunken, 0, 0, 9, 9), c.sunken);
        zone.EndDraw();
        EXPECT_EQ(zone.colour, LibraryColors[c.lastColour]);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 10; x++) {
                char want = c.rows[y][x];
                // The digit character less '0' is the index into LibraryColors, so '3' reads entry
                // 3. The rows are indexed by y first, then x.
                GrColor expected = want == '.' ? Background : LibraryColors[want - '0'];
                EXPECT_EQ(At(20 + x, 30 + y), expected) << "pixel " << x << "," << y;
            }
        // Nothing outside the frame.
        EXPECT_EQ(At(19, 30), Background);
        EXPECT_EQ(At(30, 39), Background);
        EXPECT_EQ(At(29, 40), Background);
    }
}

TEST_F(ZoneScreen, BevelAllFramesTheWholeZone) {
    TZone zone(0, 0, 12, 8);
    zone.BeginDraw();
    EXPECT_EQ(zone.BevelAll(0), 0);
    zone.EndDraw();
    EXPECT_EQ(At(0, 0), LibraryColors[lcLightGrey]);
    EXPECT_EQ(At(11, 7), LibraryColors[lcBlack]);
    // The top right corner takes the dark colour of the right edge, not the light one of the top
    // edge, as in the pixel table for Bevel.
    EXPECT_EQ(At(11, 0), LibraryColors[lcBlack]);
    EXPECT_EQ(At(12, 7), Background);
}

TEST_F(ZoneScreen, SetWriteModeSelectsTheKitOperation) {
    struct Case {
        int16_t mode;
        GrColor expected;
    };
    // The mode is a small index from 0 to 3, and writeMode holds the kit operation it maps to, not
    // the index itself.
    const Case cases[] = {{0, GrWRITE}, {1, GrXOR}, {2, GrOR}, {3, GrAND}};
    for (const Case& c : cases) {
        TZone zone(0, 0, 10, 10);
        zone.SetWriteMode(c.mode);
        EXPECT_EQ(zone.writeMode, c.expected) << c.mode;
        // Out of range: unchanged.
        zone.SetWriteMode(4);
        zone.SetWriteMode(-1);
        EXPECT_EQ(zone.writeMode, c.expected) << c.mode;
    }

    // XOR lines: once changes the pixels, twice restores them.
    TZone zone(50, 50, 20, 20);
    // Takes a raw kit colour value, where SetColour takes a library index. With the background at
    // 7, one XOR with 5 gives 2 and a second gives 7 again.
    zone.SetColourValue(5);
    zone.SetWriteMode(1);
    zone.BeginDraw();
    // The arguments are first x, y and last x, with both ends drawn: screen columns 50 to 59 on
    // row 53, leaving column 60 alone.
    zone.HLine(0, 3, 9);
    EXPECT_EQ(At(50, 53), Background ^ 5u);
    EXPECT_EQ(At(59, 53), Background ^ 5u);
    EXPECT_EQ(At(60, 53), Background);
    zone.HLine(0, 3, 9);
    EXPECT_EQ(At(50, 53), Background);
    // Back to plain writing.
    zone.SetWriteMode(0);
    zone.VLine(2, 0, 4);
    zone.EndDraw();
    EXPECT_EQ(At(52, 50), 5u);
    EXPECT_EQ(At(52, 54), 5u);

    // A colour value that carries its own operation keeps it in plain writing; a write mode replaces it.
    zone.SetColourValue(GrXOR | 3u);
    zone.BeginDraw();
    zone.Plot(0, 10);
    zone.SetWriteMode(3);
    zone.Plot(1, 10);
    zone.EndDraw();
    // The operation inside the colour value applied although writeMode was plain: 7 ^ 3 = 4. The
    // second plot, after mode 3 was set, gives 7 & 3 = 3 instead.
    EXPECT_EQ(At(50, 60), Background ^ 3u);
    EXPECT_EQ(At(51, 60), Background & 3u);
}

TEST_F(ZoneScreen, SetColourTakesOnlyLibraryColours) {
    TZone zone(0, 0, 5, 5);
    for (int16_t i = 0; i <= 4; i++) {
        zone.SetColour(i);
        EXPECT_EQ(zone.colour, LibraryColors[i]);
    }
    // Selects a valid colour first, so that the calls with 5 and -1, just past either end of the
    // range 0 to 4, can be seen to leave it in place.
    zone.SetColour(lcMidGrey);
    zone.SetColour(5);
    zone.SetColour(-1);
    EXPECT_EQ(zone.colour, LibraryColors[lcMidGrey]);
}

TEST_F(ZoneScreen, PrimitivesDrawInLocalCoordinatesOfNestedZones) {
    RootZone root(0, 0, 640, 480);
    TZone* mid = new TZone(100, 50, 200, 200);
    root.Add(mid);
    TZone* leaf = new TZone(10, 20, 30, 30);
    mid->Add(leaf);
    TPoint screen;
    // MakeGlobal reads its point in the parent's coordinates, the same ones bounds uses. Only the
    // offset of mid is added: (10, 20) + (100, 50) = (110, 70). Passing a point local to the leaf
    // would lose the leaf's own position.
    leaf->MakeGlobal(leaf->bounds.a, screen);
    EXPECT_EQ(screen, TPoint(110, 70));
    TPoint back;
    leaf->MakeLocal(TPoint(110, 70), back);
    EXPECT_EQ(back, leaf->bounds.a);

    leaf->BeginDraw();
    leaf->BeginDraw();  // nested: origin kept
    EXPECT_EQ(leaf->origin, TPoint(110, 70));
    leaf->SetColour(lcWhite);
    leaf->Plot(TPoint(1, 2));
    leaf->Box(0, 0, 4, 4);
    leaf->FilledBox(10, 10, 11, 11);
    leaf->Line(20, 20, 22, 22);
    // EndDraw returns 0 while an outer BeginDraw is still open and 1 once the depth is 0, so a
    // caller can tell the outermost end from a nested one.
    EXPECT_EQ(leaf->EndDraw(), 0);
    EXPECT_EQ(leaf->EndDraw(), 1);
    // An unmatched EndDraw leaves the count at 0.
    EXPECT_EQ(leaf->EndDraw(), 1);
    EXPECT_EQ(leaf->drawDepth, 0);

    EXPECT_EQ(At(111, 72), LibraryColors[lcWhite]);
    EXPECT_EQ(At(110, 70), LibraryColors[lcWhite]);
    EXPECT_EQ(At(114, 74), LibraryColors[lcWhite]);
    // Local (2, 2) lies inside the Box from (0, 0) to (4, 4) and off the plotted point (1, 2), so
    // it shows that Box draws an outline and no fill.
    EXPECT_EQ(At(112, 72), Background);  // inside the outline
    EXPECT_EQ(At(121, 81), LibraryColors[lcWhite]);
    EXPECT_EQ(At(131, 91), LibraryColors[lcWhite]);
}

TEST(ZoneGrow, EdgesFollowTheGrowFlags) {
    struct Case {
        uint16_t flags;
        TRect expected;
    };
    // A zone at (10, 10)-(29, 29) grown by (5, 3).
    const Case cases[] = {
        {gfGrowRight, TRect(10, 10, 34, 29)},
        {gfGrowLeft, TRect(15, 10, 29, 29)},
        {gfGrowTop | gfGrowBottom, TRect(10, 13, 29, 32)},
        {gfGrowAll, TRect(15, 13, 34, 32)},
        {0, TRect(10, 10, 29, 29)},
    };
    for (const Case& c : cases) {
        TZone zone(10, 10, 20, 20);
        zone.options = c.flags;
        // Each flag lets one edge move by the matching delta. With gfGrowLeft alone the left edge
        // goes from 10 to 15 and the zone narrows; with all four flags it moves by (5, 3) and
        // keeps its size.
        zone.Grow(5, 3);
        EXPECT_EQ(zone.bounds, c.expected) << c.flags;
        EXPECT_TRUE(SameRect(zone.client, 0, 0, 19, 19)) << c.flags;  // client is not changed
    }
}

TEST(ZoneGrow, ChildrenGrowWithTheirOwnFlagsAndRegionsFollow) {
    class Counted : public TZone {
    public:
        using TZone::TZone;
        int resized = 0;
        void Resized() override { resized++; }
    };
    Counted parent(0, 0, 100, 50);
    parent.options = gfGrowRight;
    Counted* follower = new Counted(80, 10, 20, 20);
    follower->options = gfGrowRight;
    Counted* fixed = new Counted(10, 10, 20, 20);
    parent.Add(follower);
    parent.Add(fixed);

    parent.Grow(5, 0);
    EXPECT_TRUE(SameRect(parent.bounds, 0, 0, 104, 49));
    // The follower's right edge moves with the parent's, from 99 to 104, while its left edge stays
    // at 80, so it gets wider rather than shifting.
    EXPECT_TRUE(SameRect(follower->bounds, 80, 10, 104, 29));
    EXPECT_TRUE(SameRect(fixed->bounds, 10, 10, 29, 29));
    EXPECT_EQ(parent.resized, 1);
    EXPECT_EQ(follower->resized, 1);
    // Resized is called on the fixed child too, although its bounds did not change, so an override
    // cannot take the call as proof of a new size.
    EXPECT_EQ(fixed->resized, 1);
    // The regions are those of the new size less the grown children.
    ASSERT_EQ(RegionCount(parent.childRegion), 1);
    EXPECT_TRUE(SameRect(First(parent.childRegion)->rect, 0, 0, 104, 49));
    std::set<std::pair<int, int>> want = Pixels(TRect(0, 0, 104, 49), &follower->bounds);
    // Pixels takes one hole, so the second child's area, (10, 10)-(29, 29), is taken out by hand.
    for (int y = 10; y <= 29; y++)
        for (int x = 10; x <= 29; x++) want.erase({x, y});
    EXPECT_EQ(Pixels(parent.ownRegion), want);
}

TEST(ZoneMouse, TrackMouseOnTheEdgePixels) {
    // The parent sits at (100, 100) on the screen; the zone's bounds (10, 20)-(39, 59) are in its coordinates.
    TZone parent(100, 100, 200, 200);
    TZone* zone = new TZone(10, 20, 30, 40);
    parent.Add(zone);
    struct Case {
        int16_t x, y;
        bool inside;
    };
    // TrackMouse takes screen points. The zone covers (110, 120)-(139, 159) there, edges included,
    // so the cases sit on its corners and one pixel beyond. The last point would be inside if it
    // were read in the parent's coordinates.
    const Case cases[] = {
        {110, 120, true},  {109, 120, false}, {139, 159, true}, {140, 159, false},
        {139, 160, false}, {110, 119, false}, {125, 140, true}, {10, 20, false},
    };
    for (const Case& c : cases) {
        // From either starting state the flag follows the point.
        for (bool startIn : {false, true}) {
            if (startIn)
                zone->SetState(sfMouseIn);
            else
                zone->ClearState(sfMouseIn);
            // An earlier claim changes the outcome of TrackMouse, so each run starts with none.
            MouseOverZone = nullptr;
            EXPECT_EQ(zone->TrackMouse(TPoint(c.x, c.y), 0), 0);
            EXPECT_EQ(zone->GetState(sfMouseIn) != 0, c.inside) << c.x << "," << c.y;
            EXPECT_EQ(MouseOverZone, c.inside ? zone : nullptr) << c.x << "," << c.y;
        }
    }
    // A claim stays; one by a zone inside this one leaves it the mouse, one by any other zone (which lies
    // above it, as the pass asks the top first) covers it.
    TZone* inner = new TZone(0, 0, 5, 5);
    zone->Add(inner);
    // It belongs to no tree, so it is not a descendant of the zone and its claim must clear
    // sfMouseIn.
    TZone other(0, 0, 1000, 1000);
    for (TZone* claimed : {inner, &other}) {
        MouseOverZone = claimed;
        zone->TrackMouse(TPoint(110, 120), 0);
        EXPECT_EQ(zone->GetState(sfMouseIn) != 0, claimed == inner);
        EXPECT_EQ(MouseOverZone, claimed);
    }
    // The global would otherwise keep pointing at a local zone after the test returns.
    MouseOverZone = nullptr;
}

TEST(ZoneMouse, MouseOverEventsReachTrackMouse) {
    TZone zone(0, 0, 10, 10);
    TEvent event;
    event.type = evMouseOver;
    event.where = TPoint(3, 3);
    MouseOverZone = nullptr;
    EXPECT_EQ(zone.HandleEvent(event), 0);
    EXPECT_TRUE(zone.GetState(sfMouseIn));
    EXPECT_EQ(MouseOverZone, &zone);
    MouseOverZone = nullptr;
}

TEST(ZoneMouse, DestroyingTheZoneUnderTheMouseClearsMouseOverZone) {
    TZone* parent = new TZone(0, 0, 100, 100);
    TZone* child = new TZone(10, 10, 10, 10);
    parent->Add(child);
    MouseOverZone = child;
    delete child;
    EXPECT_EQ(MouseOverZone, nullptr);
    EXPECT_EQ(parent->firstChild, nullptr);
    // The same through the parent taking its subtree down.
    TZone* grandChild = new TZone(1, 1, 2, 2);
    TZone* child2 = new TZone(10, 10, 10, 10);
    parent->Add(child2);
    child2->Add(grandChild);
    // The pointer names a zone two levels down, so deleting the parent clears it only if the
    // destruction of each descendant checks it.
    MouseOverZone = grandChild;
    delete parent;
    EXPECT_EQ(MouseOverZone, nullptr);
}

TEST(ZoneCursor, ShapesAndRestoreToggle) {
    // Two calls in a row give both the current and the previous shape a known value, whatever an
    // earlier test left.
    TZone::SetCursorShape(csArrow);
    TZone::SetCursorShape(csBeam);
    EXPECT_EQ(CurrentCursorShape, csBeam);
    EXPECT_EQ(PreviousCursorShape, csArrow);
    TZone::SetCursorShape(CursorShapeCount);  // out of range: nothing
    TZone::SetCursorShape(-1);
    EXPECT_EQ(CurrentCursorShape, csBeam);
    EXPECT_EQ(PreviousCursorShape, csArrow);
    // Restoring swaps the current and the previous shape, so a second call undoes the first
    // instead of going further back.
    TZone::RestoreCursorShape();
    EXPECT_EQ(CurrentCursorShape, csArrow);
    EXPECT_EQ(PreviousCursorShape, csBeam);
    TZone::RestoreCursorShape();
    EXPECT_EQ(CurrentCursorShape, csBeam);
    TZone::SetCursorShape(csArrow);
}

TEST_F(ZoneScreen, SetCursorShapeMakesThatCursorTheMouseCursor) {
    // A 2 by 2 image in which each pixel is 1, the index of the single colour in the table. Every
    // shape gets a cursor of its own, so comparing pointers tells which one is in use.
    static const unsigned char dot[4] = {1, 1, 1, 1};
    const GrColor table[1] = {LibraryColors[lcBlack]};
    GrCursor* saved[CursorShapeCount];
    for (int i = 0; i < CursorShapeCount; i++) {
        saved[i] = Cursors[i];
        Cursors[i] = GrBuildCursor(dot, 2, 2, 0, 0, table, 1);
    }
    TZone::SetCursorShape(csArrow);
    TZone::SetCursorShape(csCircle);
    EXPECT_EQ(MouseGetCursor(), Cursors[csCircle]);
    EXPECT_TRUE(MouseCursorIsDisplayed());
    TZone::SetCursorShape(CursorShapeCount + 2);  // out of range: nothing
    EXPECT_EQ(MouseGetCursor(), Cursors[csCircle]);
    TZone::RestoreCursorShape();
    EXPECT_EQ(MouseGetCursor(), Cursors[csArrow]);
    EXPECT_NE(Cursors[csArrow], Cursors[csCircle]);
    TZone::SetCursorShape(csArrow);
    for (int i = 0; i < CursorShapeCount; i++) {
        GrDestroyCursor(Cursors[i]);
        Cursors[i] = saved[i];
    }
    // The mouse was last given a test cursor, which the loop destroyed, so it is handed the
    // restored arrow here.
    MouseSetCursor(Cursors[csArrow]);
}

TEST(ZoneCursor, MouseEnterSetsTheShapeOfTheZoneUnderTheMouse) {
    TZone::SetCursorShape(csArrow);
    TZone edit(0, 0, 10, 10);
    edit.cursorShape = csBeam;
    MouseOverZone = &edit;
    edit.MouseEnter();
    EXPECT_EQ(CurrentCursorShape, csBeam);
    edit.MouseEnter();  // already shown: no change of the previous shape
    // Had the second MouseEnter set csBeam again, the previous shape would now be csBeam and a
    // restore could no longer bring back the arrow.
    EXPECT_EQ(PreviousCursorShape, csArrow);
    MouseOverZone = nullptr;
    TZone::SetCursorShape(csArrow);
}

TEST(ZoneStream, StoredFormRoundTrip) {
    ScratchFolder folder("zone");
    const std::string path = folder.File("zone_stream.bin");
    TZone zone(10, 20, 30, 40);
    zone.options = gfGrowRight;
    zone.colour = 5;  // not stored
    StoreInto(path, zone);
    ASSERT_EQ(ErrorCode, 0);
    // class id, child count, state, options, bounds, client.
    EXPECT_EQ(ReadFile(path).size(), 2u + 4 + 4 + 4 + 16 + 16);

    TStream in(path.c_str(), smRead);
    uint16_t id = 0xFFFF;
    // Load starts after the class id, so the caller has to read those 2 bytes first; otherwise
    // each field would be taken from the wrong place.
    in.Read(&id, 2);
    TZone back;
    back.Load(in);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(back.bounds, zone.bounds);
    EXPECT_EQ(back.client, zone.client);
    EXPECT_EQ(back.options, gfGrowRight);
    // The stored 5 in the source zone never reached the file, so the loaded zone keeps the value
    // its constructor gave it.
    EXPECT_EQ(back.colour, 0u);
    // A loaded zone can be painted at once.
    ASSERT_NE(back.ownRegion, nullptr);
    EXPECT_TRUE(SameRect(First(back.ownRegion)->rect, 0, 0, 29, 39));
}

namespace {

// A part of a record: three bytes, read by SetData and written by GetData, each call counted.
class ThreeByteZone : public TZone {
public:
    uint8_t held[3] = {7, 8, 9};
    int calls = 0;
    void SetData(const void* record) override {
        ++calls;
        std::memcpy(held, record, 3);
    }
    void GetData(void* record) override {
        ++calls;
        std::memcpy(record, held, 3);
    }
    int32_t DataSize() override { return 3; }
};

// A fatal error comes back to the caller through this hook, which lets the test look at the state
// after a refusal.
int16_t ReturningHook() { return 0; }

}  // namespace

// The typed record forms take the record only when it is the zone's DataSize bytes. With a hook that
// returns, a record of another size (a byte short, a byte over, a struct padded to 8) is refused: the
// gadgets are not called, the record keeps its bytes, and the message names the class and both sizes.
TEST(ZoneRecord, TypedRecordsOfTheZonesSizeOnly) {
    ErrorInit();
    FatalErrorHook = ReturningHook;
    TZone zone(0, 0, 100, 100);
    ThreeByteZone* first = new ThreeByteZone();
    ThreeByteZone* second = new ThreeByteZone();
    zone.Add(first);
    zone.Add(second);
    // A plain zone's size is the sum of its children's, 3 + 3. They share the record in the order
    // they were added: the first has bytes 0 to 2 and the second bytes 3 to 5.
    ASSERT_EQ(zone.DataSize(), 6);

    uint8_t record[6] = {1, 2, 3, 4, 5, 6};
    zone.SetRecord(record);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(first->held[2], 3);
    EXPECT_EQ(second->held[0], 4);
    second->held[0] = 40;
    zone.GetRecord(record);
    EXPECT_EQ(record[3], 40);

    // The parameter is a reference so that an array keeps its type and length; passed by value it
    // would decay to a pointer and the record's size would be lost.
    auto refused = [&](auto& wrong, size_t size) {
        ErrorCode = 0;
        // Copies the raw bytes, padding included, so that the memcmp below notices a write
        // anywhere in the record.
        const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&wrong), reinterpret_cast<uint8_t*>(&wrong) + size);
        const int calls = first->calls + second->calls;
        zone.SetRecord(wrong);
        zone.GetRecord(wrong);
        EXPECT_EQ(ErrorCode, errRecordSize) << size;
        EXPECT_EQ(first->calls + second->calls, calls) << size;
        EXPECT_EQ(std::memcmp(before.data(), &wrong, size), 0) << size;
        char message[ErrorMessageSize];
        GetErrorMessage(message);
        EXPECT_EQ(std::string(message), "Record of " + std::to_string(size) + " bytes given to a TZone whose DataSize is 6");
    };
    uint8_t shorter[5] = {9, 9, 9, 9, 9};
    uint8_t longer[7] = {9, 9, 9, 9, 9, 9, 9};
    // The fields add up to 6 bytes, the zone's DataSize, but aligning number puts 2 bytes of
    // padding after group and makes the struct 8. Its size must be refused even though its
    // contents would seem to fit.
    struct Padded {
        uint16_t group;
        uint32_t number;
    } padded{9, 9};
    refused(shorter, sizeof shorter);
    refused(longer, sizeof longer);
    refused(padded, sizeof padded);
    ErrorInit();
}
