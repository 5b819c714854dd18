#include "core/geometry.h"

#include "core/stream.h"

namespace {
// A coordinate travels as a sign-extended 4-byte little-endian integer; reading keeps the low 16 bits.
void PutCoordinate(TStream& stream, int16_t value) {
    const uint32_t v = static_cast<uint32_t>(static_cast<int32_t>(value));
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    stream.Write(bytes, 4);
}

void GetCoordinate(TStream& stream, int16_t& value) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    stream.Read(bytes, 4);
    // A failed read leaves the field as it was.
    if (stream.lastCount == 4) value = static_cast<int16_t>(uint16_t(bytes[0] | (bytes[1] << 8)));
}

int16_t Min(int16_t p, int16_t q) { return p < q ? p : q; }
int16_t Max(int16_t p, int16_t q) { return p > q ? p : q; }
}  // namespace

void TPoint::Store(TStream& stream) const {
    PutCoordinate(stream, x);
    PutCoordinate(stream, y);
}

void TPoint::Load(TStream& stream) {
    GetCoordinate(stream, x);
    GetCoordinate(stream, y);
}

void TRect::Store(TStream& stream) const {
    a.Store(stream);
    b.Store(stream);
}

void TRect::Load(TStream& stream) {
    a.Load(stream);
    b.Load(stream);
}

TRect Union(const TRect& r, const TRect& s) {
    return TRect(Min(r.a.x, s.a.x), Min(r.a.y, s.a.y), Max(r.b.x, s.b.x), Max(r.b.y, s.b.y));
}

TRect UnionWith(TRect& r, const TRect& s) { return r = Union(r, s); }

TRect Intersection(const TRect& r, const TRect& s) {
    return TRect(Max(r.a.x, s.a.x), Max(r.a.y, s.a.y), Min(r.b.x, s.b.x), Min(r.b.y, s.b.y));
}

TRect IntersectWith(TRect& r, const TRect& s) { return r = Intersection(r, s); }

int16_t Equals(const TRect& r, const TRect& s) { return r == s ? 1 : 0; }

int16_t IsEmpty(const TRect& r) { return r.a.x > r.b.x || r.a.y > r.b.y ? 1 : 0; }

int32_t RectWidth(const TRect& r) { return int32_t(r.b.x) - r.a.x + 1; }
int32_t RectHeight(const TRect& r) { return int32_t(r.b.y) - r.a.y + 1; }
