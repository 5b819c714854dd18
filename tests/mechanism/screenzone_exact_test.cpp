// The region code's faster paths (the first partners kept per rectangle, the stamp of a normal region, the
// short-list merge, the kept steps) against the plain rules: the same rectangles in the same order, for
// damage lists of every kind met and for every path, with the wide loops and the plain ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "mechanism/screenzone.h"
#include "mechanism/screenzone_internal.h"
#include "support/region_rules.h"
#include "support/regions.h"

using namespace kavro;

namespace {

void Fill(TScreenZone &region, const std::vector<TRect> &rects) {
    ClearRegion(&region);
    for (const TRect &r : rects) AddRect(&region, r);
}

// Rectangles of the kinds the desktop and the windows meet, and of kinds that stress the rules.
class Shapes {
public:
    explicit Shapes(uint32_t seed) : rng_(seed) {}
    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    TRect One(int kind) {
        switch (kind) {
            case 0: {  // damage and windows on a 640 by 480 screen
                const int x = Rand(0, 560), y = Rand(0, 400);
                return Make(x, y, x + 20 + Rand(0, 200), y + 20 + Rand(0, 150));
            }
            case 1: {  // small ones on a 40 by 40 grid: merges and overlaps everywhere
                const int x = Rand(0, 30), y = Rand(0, 30);
                return Make(x, y, x + Rand(0, 11), y + Rand(0, 11));
            }
            case 2: {  // on a coarse grid: whole edges shared, long chains of merges
                const int x = Rand(0, 12) * 10, y = Rand(0, 12) * 10;
                return Make(x, y, x + Rand(1, 4) * 10 - 1, y + Rand(1, 4) * 10 - 1);
            }
            case 3: {  // at the ends of the coordinates
                const int x = Rand(0, 1) ? Rand(32700, 32767) : Rand(-32768, -32700);
                const int y = Rand(0, 1) ? Rand(32700, 32767) : Rand(-32768, -32700);
                return Make(x, y, x + Rand(-2, 60), y + Rand(-2, 60));
            }
            default: {  // now and then an empty one
                const int x = Rand(0, 100), y = Rand(0, 100);
                return Make(x, y, x - Rand(1, 5), y + Rand(-5, 5));
            }
        }
    }

    std::vector<TRect> List(int n, int kind) {
        std::vector<TRect> out;
        for (int i = 0; i < n; i++) out.push_back(One(Rand(0, 19) == 0 ? 4 : kind));
        return out;
    }

private:
    static TRect Make(int x1, int y1, int x2, int y2) {
        auto c = [](int v) { return int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); };
        return TRect(c(x1), c(y1), c(x2), c(y2));
    }
    std::mt19937 rng_;
};

class RegionsExact : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { RegionsUsePlainLoops(GetParam()); }
    void TearDown() override { RegionsUsePlainLoops(false); }
};

TEST_P(RegionsExact, NormaliseGivesThePlainRulesResult) {
    Shapes g(GetParam() ? 101 : 202);
    for (int round = 0; round < 400; round++) {
        const int kind = round % 4;
        const int n = round < 360 ? g.Rand(1, 40) : g.Rand(60, 160);
        const std::vector<TRect> in = g.List(n, kind);
        TScreenZone region;
        Fill(region, in);
        plainrules::List expected = in;
        plainrules::Normalise(expected);
        Normalise(&region);
        ASSERT_EQ(Rects(region), expected) << "round " << round << ", kind " << kind << ", " << n << " rectangles";
        Normalise(&region);
        ASSERT_EQ(Rects(region), expected) << "normalised twice, round " << round;
    }
}

TEST_P(RegionsExact, SubtractGivesThePlainRulesResultFromNormalAndRawRegions) {
    Shapes g(GetParam() ? 303 : 404);
    for (int round = 0; round < 300; round++) {
        const int kind = round % 4;
        const int n = round < 260 ? g.Rand(0, 30) : g.Rand(40, 120);
        const std::vector<TRect> in = g.List(n, kind);
        TScreenZone normal, raw;
        Fill(normal, in);
        Fill(raw, in);
        Normalise(&normal);
        plainrules::List expected = Rects(normal), rawExpected = in;
        for (int hole = 0; hole < 8; hole++) {
            const TRect r = g.One(kind == 3 ? 3 : (g.Rand(0, 3) == 0 ? 0 : kind));
            SubtractRect(&normal, r);
            plainrules::Subtract(expected, r);
            ASSERT_EQ(Rects(normal), expected) << "round " << round << ", hole " << hole;
            SubtractRect(&raw, r);
            plainrules::Subtract(rawExpected, r);
            ASSERT_EQ(Rects(raw), rawExpected) << "raw, round " << round << ", hole " << hole;
        }
    }
}

// A region changed behind the region code's back (a node moved, removed or added) is normalised as the plain
// rules say, whatever the code knew of it before.
TEST_P(RegionsExact, ARegionChangedFromOutsideIsTakenAsItIs) {
    Shapes g(GetParam() ? 505 : 606);
    for (int round = 0; round < 300; round++) {
        const int kind = round % 3;
        TScreenZone region;
        Fill(region, g.List(g.Rand(2, 30), kind));
        Normalise(&region);
        if (RegionCount(&region) == 0) continue;
        TScreenZone *node = First(&region);
        for (int skip = g.Rand(0, RegionCount(&region) - 1); skip > 0; skip--) node = Next(node);
        switch (round % 4) {
            case 0: node->rect = g.One(kind); break;          // moved: may overlap or merge now
            case 1: delete node; break;                          // taken away: still normal, or not
            case 2: AddRect(&region, g.One(kind)); break;        // one more, at the end
            default: node->rect = node->rect; break;             // written again unchanged
        }
        plainrules::List expected = Rects(region);
        if (round % 2) {
            const TRect r = g.One(kind);
            SubtractRect(&region, r);
            plainrules::Subtract(expected, r);
        } else {
            Normalise(&region);
            plainrules::Normalise(expected);
        }
        ASSERT_EQ(Rects(region), expected) << "round " << round;
    }
}

// The kept steps give what the subtractions themselves give, whatever changes between calls: the list (at
// its end, in its middle, longer, shorter) or the regions it starts from.
TEST_P(RegionsExact, KeptStepsGiveWhatTheSubtractionsGive) {
    Shapes g(GetParam() ? 707 : 808);
    TRegionSteps steps;
    TScreenZone a, b;
    std::vector<TRect> startA = {TRect(0, 0, 299, 179)}, startB = {TRect(0, 0, 299, 179)};
    std::vector<TRect> list = g.List(6, 0);
    for (int round = 0; round < 600; round++) {
        switch (g.Rand(0, 9)) {
            case 0: list.push_back(g.One(0)); break;
            case 1:
                if (!list.empty()) list.pop_back();
                break;
            case 2:
                if (!list.empty()) list[size_t(g.Rand(0, int(list.size()) - 1))] = g.One(0);
                break;
            case 3: startA = g.List(g.Rand(1, 4), 0); break;
            case 4: list = g.List(g.Rand(0, 12), g.Rand(0, 1)); break;
            default:  // the last one moves, as the top window does
                if (!list.empty()) list.back() = g.One(0);
                break;
        }
        const bool two = round % 3 != 0;
        // The regions start normal, as a zone's do when its windows above are cut out.
        Fill(a, startA);
        Normalise(&a);
        Fill(b, startB);
        Normalise(&b);
        TScreenZone wantA, wantB;
        Fill(wantA, startA);
        Normalise(&wantA);
        Fill(wantB, startB);
        Normalise(&wantB);
        for (const TRect &r : list) {
            SubtractRect(&wantA, r);
            if (two) SubtractRect(&wantB, r);
        }
        steps.Subtract(&a, two ? &b : nullptr, list);
        ASSERT_EQ(Rects(a), Rects(wantA)) << "round " << round;
        if (two) {
            ASSERT_EQ(Rects(b), Rects(wantB)) << "round " << round;
        }
        // What the code knows of the results is what it knows of the subtractions' own: a further
        // subtraction and normalising give the same again.
        const TRect more = g.One(0);
        SubtractRect(&a, more);
        SubtractRect(&wantA, more);
        ASSERT_EQ(Rects(a), Rects(wantA)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, RegionsExact, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &p) { return p.param ? "Plain" : "Fastest"; });

TEST(RegionCopies, AKeptRegionComesBackAsItWas) {
    TScreenZone region, other;
    Fill(region, {TRect(0, 0, 9, 9), TRect(20, 0, 29, 9), TRect(0, 20, 9, 29)});
    Normalise(&region);
    TRegionCopy copy;
    SaveRegion(&region, copy);
    EXPECT_TRUE(SameRegion(&region, copy));
    EXPECT_FALSE(SameRegion(&other, copy));
    RestoreRegion(&other, copy);
    EXPECT_TRUE(SameRegion(&other, copy));
    EXPECT_EQ(Rects(other), Rects(region));
    // Back to fewer rectangles than it has: the nodes left over go.
    Fill(other, {TRect(0, 0, 1, 1), TRect(2, 2, 3, 3), TRect(4, 4, 5, 5), TRect(6, 6, 7, 7), TRect(8, 8, 9, 9)});
    RestoreRegion(&other, copy);
    EXPECT_EQ(Rects(other), Rects(region));
    First(&other)->rect = TRect(0, 0, 8, 9);
    EXPECT_FALSE(SameRegion(&other, copy));
}

}  // namespace
