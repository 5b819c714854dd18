#include "core/geometry.h"

#include "core/atom.h"
#include "core/stream.h"

namespace kavro {

namespace {
// A coordinate travels as a field of the object streams: a sign-extended 4-byte little-endian integer,
// read back keeping the low 16 bits. A failed read, or one skipped for a pending error, leaves it alone.
void PutCoordinate(TStream& stream, int16_t value) { WriteInt(stream, value); }
void GetCoordinate(TStream& stream, int16_t& value) { ReadInt(stream, value); }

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

}  // namespace kavro
