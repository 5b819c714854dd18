// Regions: cutting one node, subtracting from a region and normalising, checked against pixel sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "mechanism/screenzone.h"
#include "support/region_rules.h"
#include "support/regions.h"

using namespace kavro;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixel set is the reference the region is judged by. Both corners are inclusive, so TRect(0,
// 0, 9, 9) gives 100 pixels; a pixel covered twice is stored once, and an empty rectangle adds
// nothing because its loops do not run.
Pixels Cover(const std::vector<TRect> &rects) {
    Pixels p;
    for (const TRect &r : rects)
        for (int y = r.a.y; y <= r.b.y; y++)
            for (int x = r.a.x; x <= r.b.x; x++) p.insert({x, y});
    return p;
}

// Unlike Cover, this counts a shared pixel once for each rectangle that holds it. Empty rectangles
// count as zero, so that an inverted extent cannot disturb the sum, and the product is taken in 64
// bits.
int64_t Area(const std::vector<TRect> &rects) {
    int64_t a = 0;
    for (const TRect &r : rects) a += IsEmpty(r) ? 0 : int64_t(RectWidth(r)) * RectHeight(r);
    return a;
}

// Disjoint, no empty member, and no pair that the merge rules would still join.
void ExpectNormal(TScreenZone &region) {
    std::vector<TRect> r = Rects(region);
    // The two counts agree only when no pixel is shared: the same 10 by 10 square held twice would
    // give an area of 200 but a cover of 100.
    EXPECT_EQ(Area(r), int64_t(Cover(r).size())) << "rectangles overlap";
    for (size_t i = 0; i < r.size(); i++) {
        EXPECT_FALSE(IsEmpty(r[i]));
        for (size_t j = i + 1; j < r.size(); j++) {
            const TRect &p = r[i], &q = r[j];
            // Because edges are inclusive, neighbours touch when one ends a single row or column
            // before the other starts, as with rows 0 to 4 and 5 to 9. Both directions are tried,
            // since the list order does not say which of the two lies first.
            bool vertical = p.a.x == q.a.x && p.b.x == q.b.x && (p.b.y + 1 == q.a.y || q.b.y + 1 == p.a.y);
            bool horizontal = p.a.y == q.a.y && p.b.y == q.b.y && (p.b.x + 1 == q.a.x || q.b.x + 1 == p.a.x);
            EXPECT_FALSE(vertical || horizontal) << "mergeable pair " << i << "," << j;
        }
    }
}

TEST(ScreenZone, CutLeavesFourPiecesInTheirOrder) {
    TScreenZone region;
    AddRect(&region, TRect(0, 0, 9, 9));
    TScreenZone *node = First(&region);
    EXPECT_EQ(CutNode(&region, node, TRect(2, 2, 5, 5)), 1);
    EXPECT_EQ(node->rect, TRect(0, 0, 9, 1));  // the node itself became the top band
    // New pieces stand before the reused node: bottom, right, left, then top. The bands keep the
    // full width and the side pieces only rows 2 to 5, so nothing overlaps: 40 + 16 + 8 + 20 = 84
    // pixels, which is 100 less the 16 cut out.
    EXPECT_EQ(Rects(region), (std::vector<TRect>{TRect(0, 6, 9, 9), TRect(6, 2, 9, 5), TRect(0, 2, 1, 5),
                                                 TRect(0, 0, 9, 1)}));
}

TEST(ScreenZone, CutsWithSharedEdges) {
    struct Case {
        TRect cut;
        int16_t result;
        std::vector<TRect> left;
    };
    // Each row leaves out some of the four pieces. The node takes over the last piece that
    // remains, and only when none remains is it destroyed, so a caller must not use its node
    // pointer after a cut that may cover it.
    const Case cases[] = {
        {TRect(-5, -5, 20, 20), 1, {}},                                       // covers: node destroyed
        {TRect(0, 0, 9, 9), 1, {}},                                           // exactly the node
        {TRect(10, 0, 20, 9), 0, {TRect(0, 0, 9, 9)}},                        // disjoint
        {TRect(5, 5, 4, 4), 0, {TRect(0, 0, 9, 9)}},                          // empty cut
        {TRect(0, 0, 9, 4), 1, {TRect(0, 5, 9, 9)}},                          // top half: bottom band reused
        {TRect(0, 0, 4, 9), 1, {TRect(5, 0, 9, 9)}},                          // left half: right piece reused
        {TRect(3, -1, 5, 20), 1, {TRect(6, 0, 9, 9), TRect(0, 0, 2, 9)}},     // a vertical slot
        {TRect(-1, 3, 20, 5), 1, {TRect(0, 6, 9, 9), TRect(0, 0, 9, 2)}},     // a horizontal slot
    };
    for (const Case &k : cases) {
        TScreenZone region;
        AddRect(&region, TRect(0, 0, 9, 9));
        // The result tells whether the cut touched the node: 1 even when the node is gone, 0 when
        // the cut is disjoint or empty and the rectangle stays as it was.
        EXPECT_EQ(CutNode(&region, First(&region), k.cut), k.result);
        EXPECT_EQ(Rects(region), k.left);
    }
}

TEST(ScreenZone, NormaliseMergesNeighbours) {
    struct Case {
        std::vector<TRect> in;
        std::vector<TRect> out;
    };
    // The first two rows hold the same halves in opposite order and must give the same result. The
    // three bands need a merged rectangle to be merged again, while the pair with the gap stays
    // apart because 4 + 1 is not 6.
    const Case cases[] = {
        {{TRect(0, 0, 4, 9), TRect(5, 0, 9, 9)}, {TRect(0, 0, 9, 9)}},
        {{TRect(5, 0, 9, 9), TRect(0, 0, 4, 9)}, {TRect(0, 0, 9, 9)}},
        {{TRect(0, 0, 9, 4), TRect(0, 5, 9, 9)}, {TRect(0, 0, 9, 9)}},
        {{TRect(0, 0, 9, 2), TRect(0, 3, 9, 5), TRect(0, 6, 9, 9)}, {TRect(0, 0, 9, 9)}},
        {{TRect(0, 0, 4, 4), TRect(6, 0, 9, 4)}, {TRect(0, 0, 4, 4), TRect(6, 0, 9, 4)}},  // a gap: kept
        {{}, {}},
    };
    for (const Case &k : cases) {
        TScreenZone region;
        for (const TRect &r : k.in) AddRect(&region, r);
        Normalise(&region);
        EXPECT_EQ(Rects(region), k.out);
    }
}

TEST(ScreenZone, NormaliseRemovesOverlapKeepingThePixels) {
    const std::vector<std::vector<TRect>> cases = {
        {TRect(0, 0, 9, 9), TRect(5, 5, 14, 14)},
        {TRect(0, 0, 9, 9), TRect(2, 2, 5, 5)},
        {TRect(2, 2, 5, 5), TRect(0, 0, 9, 9)},
        {TRect(0, 0, 9, 9), TRect(0, 0, 9, 9), TRect(3, -4, 6, 30)},
        {TRect(0, 0, 3, 3), TRect(3, 3, 6, 6), TRect(6, 6, 9, 9), TRect(0, 6, 3, 9)},
    };
    for (const auto &in : cases) {
        TScreenZone region;
        for (const TRect &r : in) AddRect(&region, r);
        Normalise(&region);
        // Overlapping input can be split in more than one correct way, so this compares pixels
        // instead of lists; ExpectNormal then checks that the split is disjoint and fully merged.
        EXPECT_EQ(Cover(Rects(region)), Cover(in));
        ExpectNormal(region);
    }
}

// A small deterministic generator, so the random cases are the same on every run.
struct Lcg {
    uint32_t s;
    // Returns a value from 0 to n - 1, so n must be above zero. The unsigned state wraps by
    // definition, and the result comes from its upper half because the low bits of such a
    // generator repeat after short periods.
    int Next(int n) {
        s = s * 1103515245u + 12345u;
        return int((s >> 16) % uint32_t(n));
    }
    // The far corner is never before the near one, so these rectangles are never empty: each side
    // is 1 to 12 pixels long and no coordinate exceeds 29 + 11 = 40.
    TRect Rect() {
        int x = Next(30), y = Next(30);
        return TRect(int16_t(x), int16_t(y), int16_t(x + Next(12)), int16_t(y + Next(12)));
    }
};

TEST(ScreenZone, RandomRegionsAgreeWithPixelSets) {
    Lcg g{12345};
    for (int round = 0; round < 60; round++) {
        TScreenZone region;
        std::vector<TRect> in;
        int n = 1 + g.Next(7);
        for (int i = 0; i < n; i++) {
            in.push_back(g.Rect());
            AddRect(&region, in.back());
        }
        Normalise(&region);
        Pixels expected = Cover(in);
        EXPECT_EQ(Cover(Rects(region)), expected) << "round " << round;
        ExpectNormal(region);

        TRect hole = g.Rect();
        SubtractRect(&region, hole);
        // Erasing a pixel that is not in the set does nothing, so the hole may lie partly or
        // wholly outside the region.
        for (const auto &p : Cover({hole})) expected.erase(p);
        EXPECT_EQ(Cover(Rects(region)), expected) << "round " << round;
        // Subtracting from a normalised region has to leave it normalised, although cutting
        // creates new pieces that might touch.
        ExpectNormal(region);
    }
}

namespace plain = plainrules;

// Random damage lists and window stacks of the sizes the desktop meets, up to 64 rectangles on a
// 640 by 480 screen and dense small ones on a 40 by 40 grid, where merges and overlaps abound.
TEST(ScreenZone, RegionOperationsFollowThePlainRulesExactly) {
    Lcg g{777};
    for (int round = 0; round < 120; round++) {
        const bool dense = round % 2 == 0;
        // The first hundred rounds use 1 to 24 rectangles, the last twenty up to 64.
        const int n = 1 + g.Next(round < 100 ? 24 : 64);
        plain::List in;
        for (int i = 0; i < n; i++) {
            if (dense) {
                in.push_back(g.Rect());
            } else {
                int x = g.Next(560), y = g.Next(400);
                in.push_back(TRect(int16_t(x), int16_t(y), int16_t(x + 20 + g.Next(200)), int16_t(y + 20 + g.Next(150))));
            }
        }
        if (round % 7 == 3) in.push_back(TRect(5, 5, 2, 2));  // an empty member now and then
        TScreenZone region;
        for (const TRect &r : in) AddRect(&region, r);
        plain::List expected = in;
        plain::Normalise(expected);
        Normalise(&region);
        // Lists are compared in order here, so a change to Normalise that covers the same pixels
        // with other rectangles, or in another order, still fails. The plain rules must then
        // change along with it.
        ASSERT_EQ(Rects(region), expected) << "normalise, round " << round;

        // Windows cut out one after the other, from the normalised list and from a raw one.
        TScreenZone raw;
        // The raw list is never normalised before the cuts, so it can hold overlaps and the empty
        // member, and SubtractRect has to treat those as the plain rules do.
        plain::List rawExpected = in;
        for (const TRect &r : in) AddRect(&raw, r);
        for (int w = 0; w < 4; w++) {
            // The corners of a large hole are drawn independently, so it can come out empty, for
            // example with left edge 400 and right edge 150; both sides must agree on that case
            // too.
            const TRect hole = dense ? g.Rect() : TRect(int16_t(g.Next(500)), int16_t(g.Next(350)),
                                                        int16_t(100 + g.Next(540)), int16_t(100 + g.Next(380)));
            SubtractRect(&region, hole);
            plain::Subtract(expected, hole);
            ASSERT_EQ(Rects(region), expected) << "subtract, round " << round << ", window " << w;
            SubtractRect(&raw, hole);
            plain::Subtract(rawExpected, hole);
            ASSERT_EQ(Rects(raw), rawExpected) << "subtract from raw, round " << round << ", window " << w;
        }
    }
}

TEST(ScreenZone, SubtractFromAWindowStack) {
    // A screen less two overlapping windows, as a zone's own region is built.
    TScreenZone region;
    AddRect(&region, TRect(0, 0, 639, 479));
    SubtractRect(&region, TRect(100, 100, 299, 249));
    SubtractRect(&region, TRect(200, 150, 449, 399));
    // The windows are 200 by 150 and 250 by 250. They share columns 200 to 299 and rows 150 to
    // 249, which would be taken off twice, so 100 * 100 is added back: 224700 pixels remain.
    int64_t area = 640 * 480 - 200 * 150 - 250 * 250 + 100 * 100;
    EXPECT_EQ(Area(Rects(region)), area);
    ExpectNormal(region);
}

TEST(ScreenZone, EmptyRegionsAndEmptyRectangles) {
    TScreenZone region;
    Normalise(&region);
    SubtractRect(&region, TRect(0, 0, 5, 5));
    EXPECT_EQ(First(&region), nullptr);
    EXPECT_EQ(RegionCount(&region), 0);
    // An empty member is dropped; it must not stretch its neighbour over rows it does not cover.
    AddRect(&region, TRect(0, 5, 9, 3));
    // The empty member ends at row 3, directly above row 4, and spans the same columns, so a merge
    // that looked at the edges alone would join the two.
    AddRect(&region, TRect(0, 4, 9, 9));
    Normalise(&region);
    EXPECT_EQ(Rects(region), (std::vector<TRect>{TRect(0, 4, 9, 9)}));
    ClearRegion(&region);
    EXPECT_EQ(RegionCount(&region), 0);
}

TEST(ScreenZone, NodesAndHeads) {
    TScreenZone head;
    EXPECT_EQ(head.rect, TRect(0, 0, 0, 0));
    EXPECT_STREQ(head.className, "TScreenZone");
    // Build returns a new object through the base pointer. The cast checks its run-time type, and
    // the caller owns it and has to delete it.
    TAtom *built = head.Build();
    ASSERT_NE(dynamic_cast<TScreenZone *>(built), nullptr);
    delete built;
    TScreenZone node(1, 2, 3, 4);
    EXPECT_EQ(node.rect, TRect(1, 2, 3, 4));
    // Without a region the call must return 0 and leave the node alone, even though this cut
    // covers it: the node is a local variable here and must not be destroyed by the cut.
    EXPECT_EQ(CutNode(nullptr, &node, TRect(0, 0, 9, 9)), 0);
}

}  // namespace
