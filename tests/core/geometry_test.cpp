/*
 * Checks points and rectangles: size, emptiness, union, intersection, moving, and the form in
 * which they are stored in a stream. Both corners belong to a rectangle, so its width is b.x - a.x
 * + 1, and it is empty when that drops to zero or below in either direction. The storage tests
 * write through a TStream, look at the raw bytes and load them again, with ErrorCode deciding
 * whether a load takes effect.
 */
#include "core/geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "core/stream.h"
#include "support/files.h"

using namespace kavro;

// Found by argument lookup, so it has to live beside TRect in the toolkit's namespace.
namespace kavro {
// Lets a failed comparison print the corners instead of raw bytes. Being static, it stays private
// to this file.
static std::ostream& operator<<(std::ostream& os, const TRect& r) {
    return os << "(" << r.a.x << "," << r.a.y << ")-(" << r.b.x << "," << r.b.y << ")";
}
}  // namespace kavro

namespace {

TEST(Rect, DefaultIsOnePixel) {
    const TRect r;
    EXPECT_EQ(IsEmpty(r), 0);
    EXPECT_EQ(RectWidth(r), 1);
    EXPECT_EQ(RectHeight(r), 1);
    EXPECT_EQ(TPoint(), TPoint(0, 0));
}

// The intersection takes the larger a and the smaller b in each direction, the union the reverse.
// For x ranges 0 to 9 and 10 to 20 the intersection runs from 10 to 9, which is empty by one
// pixel. Results are not normalised, so even an empty intersection has exact corners to compare.
TEST(Rect, UnionAndIntersection) {
    const struct {
        TRect r, s, intersection, unionRect;
        int16_t intersectionEmpty;
    } cases[] = {
        {{0, 0, 9, 9}, {5, 5, 20, 20}, {5, 5, 9, 9}, {0, 0, 20, 20}, 0},
        {{0, 0, 9, 9}, {10, 0, 20, 9}, {10, 0, 9, 9}, {0, 0, 20, 9}, 1},
        {{0, 0, 9, 9}, {20, 20, 29, 29}, {20, 20, 9, 9}, {0, 0, 29, 29}, 1},
        // An empty operand still stretches the union to its corners.
        {{0, 0, 9, 9}, {50, 50, 40, 40}, {50, 50, 9, 9}, {0, 0, 40, 40}, 1},
        {{3, 3, 3, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}, 0},
        {{-5, -5, 5, 5}, {0, -10, 2, 0}, {0, -5, 2, 0}, {-5, -10, 5, 5}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Intersection(c.r, c.s), c.intersection) << c.r << " " << c.s;
        EXPECT_EQ(IsEmpty(Intersection(c.r, c.s)), c.intersectionEmpty) << c.r << " " << c.s;
        EXPECT_EQ(Union(c.r, c.s), c.unionRect) << c.r << " " << c.s;
        // UnionWith and IntersectWith change their first argument and return the result, so each
        // works on its own copy of c.r.
        TRect u = c.r, i = c.r;
        EXPECT_EQ(UnionWith(u, c.s), c.unionRect);
        EXPECT_EQ(u, c.unionRect);
        EXPECT_EQ(IntersectWith(i, c.s), c.intersection);
        EXPECT_EQ(i, c.intersection);
    }
}

TEST(Rect, EqualsEmptinessAndSize) {
    EXPECT_EQ(Equals(TRect(1, 2, 3, 4), TRect(1, 2, 3, 4)), 1);
    // Each entry differs in a single coordinate, so leaving one out of the comparison would be
    // noticed.
    const TRect differing[] = {{0, 2, 3, 4}, {1, 0, 3, 4}, {1, 2, 0, 4}, {1, 2, 3, 0}};
    for (const TRect& d : differing) EXPECT_EQ(Equals(TRect(1, 2, 3, 4), d), 0) << d;
    const TRect thin(5, 0, 4, 10);  // a.x = b.x + 1
    EXPECT_EQ(RectWidth(thin), 0);
    EXPECT_EQ(IsEmpty(thin), 1);
    EXPECT_EQ(IsEmpty(TRect(0, 5, 10, 4)), 1);
    // 32767 + 32768 + 1 is 65536, which needs a result wider than the 16-bit coordinates.
    EXPECT_EQ(RectWidth(TRect(-32768, 0, 32767, 0)), 65536);  // no 16-bit overflow
    EXPECT_EQ(RectHeight(TRect(0, 10, 0, 19)), 10);
}

// Moving shifts both corners by the same amount, so the size stays. The compound forms change
// their left side and return the new value.
TEST(Rect, MovingByAPoint) {
    const TRect r(1, 2, 3, 4);
    EXPECT_EQ(r + TPoint(10, 20), TRect(11, 22, 13, 24));
    EXPECT_EQ(r - TPoint(1, 2), TRect(0, 0, 2, 2));
    TRect m = r;
    EXPECT_EQ(m += TPoint(1, 1), TRect(2, 3, 4, 5));
    EXPECT_EQ(m -= TPoint(2, 3), TRect(0, 0, 2, 2));
    TPoint p(3, 4);
    EXPECT_EQ(p + TPoint(1, -1), TPoint(4, 3));
    EXPECT_EQ(p - TPoint(1, -1), TPoint(2, 5));
    EXPECT_EQ(p += TPoint(7, 6), TPoint(10, 10));
    EXPECT_EQ(p, TPoint(10, 10));
}

TEST(Rect, StoredFormRoundTrips) {
    ErrorInit();
    ScratchFolder folder("geometry");
    const std::string name = folder.File("rect.bin");
    // The values cover a negative number, one that needs two bytes and both 16-bit extremes.
    const TRect r(-2, 300, 32767, -32768);
    {
        // The stream lives in its own block so that it is closed before the file is read.
        TStream out(name.c_str(), smWrite);
        r.Store(out);
        TPoint(1, -1).Store(out);
    }
    const std::string bytes = ReadFile(name);
    // Four coordinates of the rectangle and two of the point, at 4 bytes each.
    ASSERT_EQ(bytes.size(), 24u);
    // Each coordinate as a sign-extended little-endian 4-byte integer.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    // 300 is 0x012C, so the low byte 2C comes first. The explicit length is needed because the
    // text contains zero bytes.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x2C\x01\x00\x00", 4));
    EXPECT_EQ(bytes.substr(12, 4), std::string("\x00\x80\xFF\xFF", 4));
    TStream in(name.c_str(), smRead);
    // Starts with other values, so that a load that does nothing cannot pass.
    TRect back(9, 9, 9, 9);
    back.Load(in);
    TPoint p;
    p.Load(in);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(back, r);
    EXPECT_EQ(p, TPoint(1, -1));
    // A truncated stream sets the error and leaves the fields alone.
    TPoint q(5, 6);
    // All 24 bytes have been read by now, so this load meets the end of the file.
    q.Load(in);
    EXPECT_NE(ErrorCode, 0);
    EXPECT_EQ(q, TPoint(5, 6));
    ErrorCode = 0;
}

// An error pending from elsewhere turns the load into a no-op, even right after reads that succeeded.
TEST(Rect, LoadWithAnErrorPendingChangesNothing) {
    ErrorInit();
    ScratchFolder folder("geometry");
    const std::string name = folder.File("rects.bin");
    {
        TStream out(name.c_str(), smWrite);
        TRect(1, 2, 3, 4).Store(out);
        TRect(5, 6, 7, 8).Store(out);
    }
    TStream in(name.c_str(), smRead);
    TRect first;
    first.Load(in);
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(first, TRect(1, 2, 3, 4));
    // The second record is intact in the file, so only the pending error can stop the load. A
    // write error is used because a read would not produce it, which makes an overwritten code
    // visible.
    ErrorCode = errFileWrite;
    TRect second(-1, -1, -1, -1);
    second.Load(in);
    EXPECT_EQ(second, TRect(-1, -1, -1, -1));
    EXPECT_EQ(ErrorCode, errFileWrite);
    ErrorCode = 0;
}

}  // namespace
