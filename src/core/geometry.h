/// \file
/// Points and inclusive rectangles in 16-bit pixel coordinates.
#pragma once
#include <cstdint>

namespace kavro {

class TStream;

/// A point in 16-bit pixel coordinates.
class TPoint {
public:
    int16_t x;
    int16_t y;

    TPoint() : x(0), y(0) {}
    TPoint(int16_t x_, int16_t y_) : x(x_), y(y_) {}

    TPoint operator+(const TPoint& q) const { return TPoint(int16_t(x + q.x), int16_t(y + q.y)); }
    TPoint operator-(const TPoint& q) const { return TPoint(int16_t(x - q.x), int16_t(y - q.y)); }
    TPoint operator+=(const TPoint& q) { x = int16_t(x + q.x); y = int16_t(y + q.y); return *this; }
    TPoint operator-=(const TPoint& q) { x = int16_t(x - q.x); y = int16_t(y - q.y); return *this; }
    bool operator==(const TPoint& q) const { return x == q.x && y == q.y; }
    bool operator!=(const TPoint& q) const { return !(*this == q); }

    ///@{
    /// x then y, each as a 4-byte little-endian integer; Load keeps the low 16 bits.
    void Store(TStream& stream) const;
    void Load(TStream& stream);
    ///@}
};

/// A rectangle in 16-bit pixel coordinates, from corner a (top left) to corner b (bottom right).
///
/// Both corners belong to the rectangle; it is empty when a.x > b.x or a.y > b.y.
class TRect {
public:
    TPoint a;
    TPoint b;

    TRect() {}
    TRect(const TPoint& a_, const TPoint& b_) : a(a_), b(b_) {}
    TRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) : a(x1, y1), b(x2, y2) {}

    TRect operator+(const TPoint& p) const { return TRect(a + p, b + p); }
    TRect operator-(const TPoint& p) const { return TRect(a - p, b - p); }
    TRect operator+=(const TPoint& p) { a += p; b += p; return *this; }
    TRect operator-=(const TPoint& p) { a -= p; b -= p; return *this; }
    bool operator==(const TRect& r) const { return a == r.a && b == r.b; }
    bool operator!=(const TRect& r) const { return !(*this == r); }

    ///@{
    /// a then b (16 bytes).
    void Store(TStream& stream) const;
    void Load(TStream& stream);
    ///@}
};

TRect Union(const TRect& r, const TRect& s);
TRect UnionWith(TRect& r, const TRect& s);
TRect Intersection(const TRect& r, const TRect& s);
TRect IntersectWith(TRect& r, const TRect& s);
int16_t Equals(const TRect& r, const TRect& s);
int16_t IsEmpty(const TRect& r);
///@{
/// b - a + 1, computed in 32 bits so that no pair of 16-bit corners overflows.
int32_t RectWidth(const TRect& r);
int32_t RectHeight(const TRect& r);
///@}

}  ///< namespace kavro
