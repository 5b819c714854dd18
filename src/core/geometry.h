/// \file
/// Points and inclusive rectangles in 16-bit pixel coordinates.
#pragma once
#include <cstdint>

namespace kavro {

class TStream;

/// A point in 16-bit pixel coordinates.
class TPoint {
public:
    int16_t x;  ///< across, growing to the right
    int16_t y;  ///< down, growing downwards

    TPoint() : x(0), y(0) {}
    TPoint(int16_t x_, int16_t y_) : x(x_), y(y_) {}  ///< the point (x_, y_)

    /// Sums and differences, coordinate by coordinate, in 16 bits.
    ///@{
    TPoint operator+(const TPoint& q) const { return TPoint(int16_t(x + q.x), int16_t(y + q.y)); }
    TPoint operator-(const TPoint& q) const { return TPoint(int16_t(x - q.x), int16_t(y - q.y)); }
    TPoint operator+=(const TPoint& q) { x = int16_t(x + q.x); y = int16_t(y + q.y); return *this; }
    TPoint operator-=(const TPoint& q) { x = int16_t(x - q.x); y = int16_t(y - q.y); return *this; }
    ///@}
    /// Whether both coordinates are equal.
    ///@{
    bool operator==(const TPoint& q) const { return x == q.x && y == q.y; }
    bool operator!=(const TPoint& q) const { return !(*this == q); }
    ///@}

    /// x then y, each as a 4-byte little-endian integer; Load keeps the low 16 bits.
    ///@{
    void Store(TStream& stream) const;
    void Load(TStream& stream);
    ///@}
};

/// A rectangle in 16-bit pixel coordinates, from corner a (top left) to corner b (bottom right).
///
/// Both corners belong to the rectangle; it is empty when a.x > b.x or a.y > b.y.
class TRect {
public:
    TPoint a;  ///< the top-left corner
    TPoint b;  ///< the bottom-right corner

    TRect() {}
    /// The rectangle from corner (x1, y1) to corner (x2, y2), both included.
    ///@{
    TRect(const TPoint& a_, const TPoint& b_) : a(a_), b(b_) {}
    TRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) : a(x1, y1), b(x2, y2) {}
    ///@}

    /// The rectangle moved by the point's x and y.
    ///@{
    TRect operator+(const TPoint& p) const { return TRect(a + p, b + p); }
    TRect operator-(const TPoint& p) const { return TRect(a - p, b - p); }
    TRect operator+=(const TPoint& p) { a += p; b += p; return *this; }
    TRect operator-=(const TPoint& p) { a -= p; b -= p; return *this; }
    ///@}
    /// Whether both corners are equal.
    ///@{
    bool operator==(const TRect& r) const { return a == r.a && b == r.b; }
    bool operator!=(const TRect& r) const { return !(*this == r); }
    ///@}

    /// a then b (16 bytes).
    ///@{
    void Store(TStream& stream) const;
    void Load(TStream& stream);
    ///@}
};

TRect Union(const TRect& r, const TRect& s);         ///< the smallest rectangle that holds both
TRect UnionWith(TRect& r, const TRect& s);           ///< r becomes the union of r and s, and is returned
TRect Intersection(const TRect& r, const TRect& s);  ///< the common part (empty when they do not meet)
TRect IntersectWith(TRect& r, const TRect& s);       ///< r becomes the intersection of r and s, and is returned
int16_t Equals(const TRect& r, const TRect& s);      ///< 1 when both corners are equal, else 0
int16_t IsEmpty(const TRect& r);                     ///< 1 when a.x > b.x or a.y > b.y, else 0
/// b - a + 1, computed in 32 bits so that no pair of 16-bit corners overflows.
///@{
int32_t RectWidth(const TRect& r);
int32_t RectHeight(const TRect& r);
///@}

}  // namespace kavro
