#include "mechanism/screenzone.h"

#include "mechanism/screenzone_internal.h"
#include "platform/os.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace kavro {

KAVRO_CLASS(TScreenZone);

TScreenZone::TScreenZone() : rect(0, 0, 0, 0) {}

TScreenZone::TScreenZone(int16_t x1, int16_t y1, int16_t x2, int16_t y2) : TScreenZone() {
    rect = TRect(x1, y1, x2, y2);
}

TScreenZone::TScreenZone(const TRect &r) : TScreenZone() { rect = r; }

TAtom *TScreenZone::Build() { return new (std::nothrow) TScreenZone; }

TScreenZone *First(TScreenZone *region) {
    return region ? static_cast<TScreenZone *>(region->firstChild) : nullptr;
}

TScreenZone *Next(TScreenZone *node) { return node ? static_cast<TScreenZone *>(node->next) : nullptr; }

void AddRect(TScreenZone *region, const TRect &r) {
    if (region) region->Add(new TScreenZone(r));
}


// The region code works on a copy of the rectangles in list order and writes the result back once. It gives
// exactly the result of the rules applied plainly: the first mergeable pair (i, j), i before j in list order,
// merges into j and i goes; when no pair merges, the first overlapping pair has i cut by j, the pieces going to
// the front; and so on until nothing merges or overlaps. Whether a pair merges or overlaps depends on its two
// rectangles alone, so each rectangle keeps the first later one it merges with and the first it overlaps;
// after a step only the entries that the step could have changed are looked at again: those of the changed
// rectangle and the new pieces, and those that named the rectangle that went.
//
// A region the code left normal (disjoint, nothing mergeable) carries a stamp of its rectangles. Subtracting
// from a region whose rectangles still match its stamp cuts disjoint rectangles into disjoint pieces: no
// pair can overlap, and only pairs with a changed rectangle can merge, so only those are looked at. Normalising
// such a region changes nothing.
namespace {

using Index = int32_t;
constexpr Index kNone = -1;
constexpr Index kGone = -2;  // the entry named a rectangle that went: to be looked for again

struct Box {
    int32_t x1, y1, x2, y2;
};

inline Box FromRect(const TRect &r) { return Box{r.a.x, r.a.y, r.b.x, r.b.y}; }
inline TRect ToRect(const Box &b) { return TRect(int16_t(b.x1), int16_t(b.y1), int16_t(b.x2), int16_t(b.y2)); }
inline bool Empty(const Box &b) { return b.x1 > b.x2 || b.y1 > b.y2; }

// The cut rule, the one every cut follows: rectangle n less its part c inside another leaves up to four pieces,
// the top band, the bottom band, the left piece and the right piece (bands full width, side pieces beside c).
// The cut entry keeps the first piece present; the others go to the front of the list one by one, left, right,
// then bottom, so that the front reads in the order kFrontOrder.
struct CutPieces {
    Box pieces[4];
    bool present[4];
    int kept;   // the piece the cut entry keeps; -1 when c is the whole of n and the entry goes
};
constexpr int kFrontOrder[3] = {1, 3, 2};

inline CutPieces CutByRule(const Box &n, const Box &c) {
    const bool left = c.x1 == n.x1, right = c.x2 == n.x2, top = c.y1 == n.y1, bottom = c.y2 == n.y2;
    CutPieces cut{{Box{n.x1, n.y1, n.x2, c.y1 - 1}, Box{n.x1, c.y2 + 1, n.x2, n.y2}, Box{n.x1, c.y1, c.x1 - 1, c.y2},
                   Box{c.x2 + 1, c.y1, n.x2, c.y2}},
                  {!top, !bottom, !left, !right},
                  -1};
    for (int k = 0; k < 4 && cut.kept < 0; k++)
        if (cut.present[k]) cut.kept = k;
    return cut;
}

// Two rectangles of the list (never empty) that share a whole edge: the merge rules join them.
inline bool Mergeable(const Box &p, const Box &q) {
    return (p.x1 == q.x1 && p.x2 == q.x2 && (p.y2 + 1 == q.y1 || q.y2 + 1 == p.y1)) ||
           (p.y1 == q.y1 && p.y2 == q.y2 && (p.x2 + 1 == q.x1 || q.x2 + 1 == p.x1));
}

inline bool Overlap(const Box &p, const Box &q) {
    return p.x1 <= q.x2 && q.x1 <= p.x2 && p.y1 <= q.y2 && q.y1 <= p.y2;
}

// A stamp of the rectangles in order; never 0 (0: not known to be normal).
uint64_t StampOf(const std::vector<Box> &list) {
    uint64_t h = 0x9E3779B97F4A7C15ull + list.size();
    for (const Box &b : list) {
        const uint64_t v = (uint64_t(uint16_t(b.x1)) << 48) | (uint64_t(uint16_t(b.y1)) << 32) |
                           (uint64_t(uint16_t(b.x2)) << 16) | uint64_t(uint16_t(b.y2));
        h = (h + v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    return h | 1;
}

// The list, one coordinate an array, so that one rectangle is compared with eight others at a time, and
// for each entry the first later entry it merges with and the first it overlaps. Entries live in slots
// [start, end) in list order, with room before the first: pieces put in front take the slots before it and
// move nothing, and an entry that goes is filled in by moving the entries before it one slot on, so only the
// links among those change. Links name slots.
class Table {
public:
    std::vector<int32_t> x1, y1, x2, y2;
    std::vector<Index> merge, overlap;  // kNone, kGone (to be looked for again), or a slot
    Index start = 0, end = 0;

    Index Size() const { return end - start; }
    Box At(Index i) const { return Box{x1[size_t(i)], y1[size_t(i)], x2[size_t(i)], y2[size_t(i)]}; }
    void Set(Index i, const Box &b) {
        x1[size_t(i)] = b.x1;
        y1[size_t(i)] = b.y1;
        x2[size_t(i)] = b.x2;
        y2[size_t(i)] = b.y2;
    }

    void Assign(const std::vector<Box> &list) {
        const Index n = Index(list.size());
        start = n + 16;  // room for the pieces of about a third of the cuts before anything moves
        end = start + n;
        Resize(size_t(end));
        mergeLinks = 0;
        for (Index k = 0; k < n; k++) {
            Set(start + k, list[size_t(k)]);
            merge[size_t(start + k)] = kNone;
            overlap[size_t(start + k)] = kNone;
        }
        Pad();
    }

    void Extract(std::vector<Box> &list) const {
        list.resize(size_t(Size()));
        for (Index k = start; k < end; k++) list[size_t(k - start)] = At(k);
    }

    // Room for m slots before the first; returns how far every slot moved.
    Index MakeRoom(Index m) {
        if (start >= m) return 0;
        const Index delta = std::max<Index>(Size() + 16, m);
        Resize(size_t(end + delta));
        for (std::vector<int32_t> *v : {&x1, &y1, &x2, &y2, &merge, &overlap})
            std::memmove(v->data() + start + delta, v->data() + start, size_t(Size()) * sizeof(int32_t));
        start += delta;
        end += delta;
        Pad();
        for (Index k = start; k < end; k++) {
            if (merge[size_t(k)] >= 0) merge[size_t(k)] += delta;
            if (overlap[size_t(k)] >= 0) overlap[size_t(k)] += delta;
        }
        return delta;
    }

    // Entries with a merge link, so that a search for the first finds none at once when there are none.
    Index mergeLinks = 0;
    void SetMerge(Index k, Index link) {
        Index &l = merge[size_t(k)];
        mergeLinks += (link >= 0) - (l >= 0);
        l = link;
    }

    // The eight slots after the last read as entries that meet nothing, so that a pass of eight at a time
    // needs no plain loop for the rest.
    void Pad() {
        for (Index k = end; k < end + 8; k++) {
            Set(k, Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
            merge[size_t(k)] = kNone;
            overlap[size_t(k)] = kNone;
        }
    }

private:
    void Resize(size_t n) {
        for (std::vector<int32_t> *v : {&x1, &y1, &x2, &y2, &merge, &overlap})
            if (v->size() < n + 8) v->resize(n + 8);
    }
};

// What a pass over the entries before one found about an entry k.
enum : uint8_t { kMerges = 1, kOverlaps = 2, kNamesA = 4, kNamesB = 8 };
struct Visit {
    Index k;
    uint8_t flags;
};

// The first slot from `from` on whose entry merges with p (into *merge) and the first that overlaps it
// (*overlap), kNone when there is none; a null pointer is not looked for.
inline void ScanPlain(const Table &t, const Box &p, Index from, Index *merge, Index *overlap) {
    if (merge) *merge = kNone;
    if (overlap) *overlap = kNone;
    for (Index j = from; j < t.end && (merge || overlap); j++) {
        const Box q = t.At(j);
        if (merge && Mergeable(p, q)) {
            *merge = j;
            merge = nullptr;
        }
        if (overlap && Overlap(p, q)) {
            *overlap = j;
            overlap = nullptr;
        }
    }
}

// The slots k in [begin, end) for which a bit of want holds: kMerges (k merges with u), kOverlaps (k overlaps
// u), kNamesA (merge[k] == a), kNamesB (overlap[k] == b); in order, with all their bits.
inline void VisitPlain(const Table &t, const Box &u, Index begin, Index end, Index a, Index b, uint8_t want,
                       std::vector<Visit> &out) {
    for (Index k = begin; k < end; k++) {
        const Box q = t.At(k);
        const uint8_t f = uint8_t((Mergeable(q, u) ? kMerges : 0) | (Overlap(q, u) ? kOverlaps : 0) |
                                  (t.merge[size_t(k)] == a ? kNamesA : 0) | (t.overlap[size_t(k)] == b ? kNamesB : 0));
        if (f & want) out.push_back(Visit{k, f});
    }
}

inline Index FirstLinkPlain(const std::vector<Index> &links, Index begin, Index end) {
    for (Index k = begin; k < end; k++)
        if (links[size_t(k)] >= 0) return k;
    return kNone;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KAVRO_REGION_AVX2 1

// Eight entries a step, with the same answers as the plain loops.
struct Wide {
    __m256i x1, y1, x2, y2, x2p, y2p;
};

__attribute__((target("avx2"))) inline Wide Splat(const Box &p) {
    return Wide{_mm256_set1_epi32(p.x1), _mm256_set1_epi32(p.y1), _mm256_set1_epi32(p.x2),
                _mm256_set1_epi32(p.y2), _mm256_set1_epi32(p.x2 + 1), _mm256_set1_epi32(p.y2 + 1)};
}

__attribute__((target("avx2"))) inline __m256i Load(const std::vector<int32_t> &v, Index at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(v.data() + at));
}

__attribute__((target("avx2"))) inline int Bits(__m256i v) { return _mm256_movemask_ps(_mm256_castsi256_ps(v)); }

// Bit i: the entry of slot at + i merges with p; overlaps p.
__attribute__((target("avx2"))) inline void Masks(const Table &t, Index at, const Wide &p, int *merges,
                                                  int *overlaps) {
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i x1 = Load(t.x1, at), y1 = Load(t.y1, at), x2 = Load(t.x2, at), y2 = Load(t.y2, at);
    const __m256i columns = _mm256_and_si256(_mm256_cmpeq_epi32(x1, p.x1), _mm256_cmpeq_epi32(x2, p.x2));
    const __m256i above = _mm256_or_si256(_mm256_cmpeq_epi32(y1, p.y2p),
                                          _mm256_cmpeq_epi32(_mm256_add_epi32(y2, one), p.y1));
    const __m256i rows = _mm256_and_si256(_mm256_cmpeq_epi32(y1, p.y1), _mm256_cmpeq_epi32(y2, p.y2));
    const __m256i beside = _mm256_or_si256(_mm256_cmpeq_epi32(x1, p.x2p),
                                           _mm256_cmpeq_epi32(_mm256_add_epi32(x2, one), p.x1));
    const __m256i merge = _mm256_or_si256(_mm256_and_si256(columns, above), _mm256_and_si256(rows, beside));
    const __m256i apart = _mm256_or_si256(_mm256_or_si256(_mm256_cmpgt_epi32(x1, p.x2), _mm256_cmpgt_epi32(y1, p.y2)),
                                          _mm256_or_si256(_mm256_cmpgt_epi32(p.x1, x2), _mm256_cmpgt_epi32(p.y1, y2)));
    *merges = Bits(merge);
    *overlaps = ~Bits(apart) & 0xFF;
}

__attribute__((target("avx2"))) void ScanAvx2(const Table &t, const Box &p, Index from, Index *merge,
                                              Index *overlap) {
    if (merge) *merge = kNone;
    if (overlap) *overlap = kNone;
    const Wide w = Splat(p);
    for (Index j = from; j < t.end && (merge || overlap); j += 8) {
        {
            int m = 0, o = 0;
            Masks(t, j, w, &m, &o);
            if (merge && m) {
                *merge = j + __builtin_ctz(unsigned(m));
                merge = nullptr;
            }
            if (overlap && o) {
                *overlap = j + __builtin_ctz(unsigned(o));
                overlap = nullptr;
            }
        }
    }
}

__attribute__((target("avx2"))) void VisitAvx2(const Table &t, const Box &u, Index begin, Index end, Index a,
                                               Index b, uint8_t want, std::vector<Visit> &out) {
    {
        const Wide w = Splat(u);
        const __m256i va = _mm256_set1_epi32(a), vb = _mm256_set1_epi32(b);
        for (Index k = begin; k < end; k += 8) {
            int m = 0, o = 0;
            Masks(t, k, w, &m, &o);
            const int na = Bits(_mm256_cmpeq_epi32(Load(t.merge, k), va));
            const int nb = Bits(_mm256_cmpeq_epi32(Load(t.overlap, k), vb));
            const unsigned inside = end - k >= 8 ? 0xFFu : (1u << (end - k)) - 1;
            unsigned any = inside & unsigned(((want & kMerges) ? m : 0) | ((want & kOverlaps) ? o : 0) |
                                             ((want & kNamesA) ? na : 0) | ((want & kNamesB) ? nb : 0));
            while (any) {
                const int bit = __builtin_ctz(any);
                any &= any - 1;
                out.push_back(Visit{k + bit, uint8_t((((m >> bit) & 1) ? kMerges : 0) | (((o >> bit) & 1) ? kOverlaps : 0) |
                                                     (((na >> bit) & 1) ? kNamesA : 0) | (((nb >> bit) & 1) ? kNamesB : 0))});
            }
        }
    }
}

__attribute__((target("avx2"))) Index FirstLinkAvx2(const std::vector<Index> &links, Index begin, Index end) {
    const __m256i none = _mm256_set1_epi32(-1);
    for (Index k = begin; k < end; k += 8) {
        const int bits = Bits(_mm256_cmpgt_epi32(Load(links, k), none));  // the padding holds none
        if (bits) return k + __builtin_ctz(unsigned(bits));
    }
    return kNone;
}

bool plainLoops = false;  // the tests' choice (RegionsUsePlainLoops)

bool HasAvx2() {
    static const bool has = kavro::PlatformHasAvx2();  // kept here: the scans ask at every step
    return has && !plainLoops;
}
#endif

inline void Scan(const Table &t, const Box &p, Index from, Index *merge, Index *overlap) {
#ifdef KAVRO_REGION_AVX2
    if (t.end - from >= 4 && HasAvx2()) return ScanAvx2(t, p, from, merge, overlap);
#endif
    ScanPlain(t, p, from, merge, overlap);
}

inline void VisitBefore(const Table &t, const Box &u, Index begin, Index end, Index a, Index b, uint8_t want,
                        std::vector<Visit> &out) {
    out.clear();
#ifdef KAVRO_REGION_AVX2
    if (end - begin >= 4 && HasAvx2()) return VisitAvx2(t, u, begin, end, a, b, want, out);
#endif
    VisitPlain(t, u, begin, end, a, b, want, out);
}

inline Index FirstLink(const std::vector<Index> &links, Index begin, Index end) {
#ifdef KAVRO_REGION_AVX2
    if (HasAvx2()) return FirstLinkAvx2(links, begin, end);
#endif
    return FirstLinkPlain(links, begin, end);
}

class Engine {
public:
    std::vector<Box> list;  // in and out; the engine works on its table in between

    // Every pair may merge or overlap.
    void StartAll() {
        t_.Assign(list);
        overlaps_ = true;
        for (Index k = t_.start; k < t_.end; k++) Rescan(k);
    }

    // Disjoint rectangles, of which only those marked changed can merge with another.
    void StartDisjoint(const std::vector<char> &changed) {
        t_.Assign(list);
        overlaps_ = false;
        std::vector<Index> &open = scratch_;
        open.clear();
        for (size_t k = 0; k < changed.size(); k++)
            if (changed[k]) open.push_back(t_.start + Index(k));
        if (open.empty()) return;
        size_t next = 0;  // first open slot after k
        for (Index k = t_.start; k < t_.end; k++) {
            while (next < open.size() && open[next] <= k) next++;
            if (changed[size_t(k - t_.start)]) {
                Rescan(k);
                continue;
            }
            const Box p = t_.At(k);
            for (size_t o = next; o < open.size(); o++)
                if (Mergeable(p, t_.At(open[o]))) {
                    t_.SetMerge(k, open[o]);
                    break;
                }
        }
    }

    void Run() {
        for (;;) {
            const Index i = t_.mergeLinks > 0 ? FirstLink(t_.merge, t_.start, t_.end) : kNone;
            if (i != kNone) {
                Merge(i, t_.merge[size_t(i)]);
                continue;
            }
            if (!overlaps_) break;
            const Index c = FirstLink(t_.overlap, t_.start, t_.end);
            if (c == kNone) break;
            Cut(c, t_.overlap[size_t(c)]);
        }
        t_.Extract(list);
    }

private:
    // Both links of slot k, looked for again (the overlap only when overlaps can occur).
    void Rescan(Index k) {
        Index m = kNone;
        Scan(t_, t_.At(k), k + 1, &m, overlaps_ ? &t_.overlap[size_t(k)] : nullptr);
        t_.SetMerge(k, m);
    }
    Index FirstMerge(Index k) const {
        Index m = kNone;
        Scan(t_, t_.At(k), k + 1, &m, nullptr);
        return m;
    }
    Index FirstOverlap(Index k) const {
        Index o = kNone;
        Scan(t_, t_.At(k), k + 1, nullptr, &o);
        return o;
    }

    // The entry of slot i goes: those before it move one slot on, and their links to each other with them;
    // a link to the entry that went is looked for again.
    void Erase(Index i) {
        const Index first = t_.start;
        t_.SetMerge(i, kNone);
        for (std::vector<int32_t> *v : {&t_.x1, &t_.y1, &t_.x2, &t_.y2, &t_.merge, &t_.overlap})
            std::memmove(v->data() + first + 1, v->data() + first, size_t(i - first) * sizeof(int32_t));
        t_.start++;
        Index *merge = t_.merge.data(), *overlap = t_.overlap.data();
        bool gone = false;
        for (Index k = t_.start; k <= i; k++) {
            Index &m = merge[k], &o = overlap[k];
            if (m >= first && m < i) m++;
            else if (m == i) t_.SetMerge(k, kGone), gone = true;
            if (o >= first && o < i) o++;
            else if (o == i) o = kGone, gone = true;
        }
        if (!gone) return;
        for (Index k = t_.start; k <= i; k++) {
            if (merge[k] == kGone) t_.SetMerge(k, FirstMerge(k));
            if (overlap[k] == kGone) overlap[k] = FirstOverlap(k);
        }
    }

    // The merge of i into j (i before j): j becomes their union and i goes.
    void Merge(Index i, Index j) {
        const Box p = t_.At(i), q = t_.At(j);
        const Box u{std::min(p.x1, q.x1), std::min(p.y1, q.y1), std::max(p.x2, q.x2), std::max(p.y2, q.y2)};
        t_.Set(j, u);
        Erase(i);  // j keeps its slot
        // Only the pairs with j changed; j grew, so it overlaps at least what it did.
        const uint8_t want = uint8_t(kMerges | kNamesA | (overlaps_ ? kOverlaps : 0));
        VisitBefore(t_, u, t_.start, j, j, kGone, want, visits_);
        for (const Visit &v : visits_) {
            const Index k = v.k;
            const bool m = v.flags & kMerges;
            const Index mk = t_.merge[size_t(k)];
            if (mk == j) {
                if (!m) t_.SetMerge(k, FirstMerge(k));
            } else if (m && (mk == kNone || mk > j)) {
                t_.SetMerge(k, j);
            }
            if (!overlaps_) continue;
            Index &ok = t_.overlap[size_t(k)];
            if (ok != j && (v.flags & kOverlaps) && (ok == kNone || ok > j)) ok = j;
        }
        Rescan(j);
    }

    // Entry i loses the area of entry j (they overlap; no pair merges), by the cut rule.
    void Cut(Index i, Index j) {
        const Box n = t_.At(i), r = t_.At(j);
        const CutPieces cut =
            CutByRule(n, Box{std::max(n.x1, r.x1), std::max(n.y1, r.y1), std::min(n.x2, r.x2), std::min(n.y2, r.y2)});
        if (cut.kept < 0) {
            Erase(i);
            return;
        }
        Box front[3];
        Index m = 0;
        for (int k : kFrontOrder)
            if (k != cut.kept && cut.present[k]) front[m++] = cut.pieces[k];
        i += t_.MakeRoom(m);
        const Index old = t_.start;
        t_.start -= m;
        for (Index k = 0; k < m; k++) {  // slots outside the list hold nothing counted
            t_.Set(t_.start + k, front[k]);
            t_.merge[size_t(t_.start + k)] = kNone;
            t_.overlap[size_t(t_.start + k)] = kNone;
        }
        const Box u = cut.pieces[cut.kept];
        t_.Set(i, u);
        // Nothing merged before the cut. The piece lies inside the old rectangle: it can only have stopped
        // overlapping, and may now merge.
        VisitBefore(t_, u, old, i, kGone, i, kMerges | kNamesB, visits_);
        for (const Visit &v : visits_) {
            if (v.flags & kMerges) t_.SetMerge(v.k, i);
            if ((v.flags & kNamesB) && !(v.flags & kOverlaps)) t_.overlap[size_t(v.k)] = FirstOverlap(v.k);
        }
        Rescan(i);
        for (Index p = t_.start; p < old; p++) Rescan(p);
    }

    Table t_;
    bool overlaps_ = true;
    std::vector<Index> scratch_;
    std::vector<Visit> visits_;
};

Engine &Scratch() {
    static Engine engine;
    engine.list.clear();
    return engine;
}

// The region's rectangles in order; whether they still match the stamp the region code left on them.
bool Read(TScreenZone *region, std::vector<Box> &list) {
    for (TScreenZone *n = First(region); n; n = Next(n)) list.push_back(FromRect(n->rect));
    return region->normalStamp != 0 && StampOf(list) == region->normalStamp;
}

// The region's nodes take the rectangles of the list in order (rectOf gives each as a TRect); nodes left over
// are destroyed, missing ones appended (linked after the last one, not found again from the head each time).
// The region carries the stamp given.
template <class List, class RectOf>
void WriteNodes(TScreenZone *region, const List &list, RectOf rectOf, uint64_t stamp) {
    size_t k = 0;
    TScreenZone *node = First(region), *last = nullptr;
    for (; node && k < list.size(); last = node, node = Next(node), k++) node->rect = rectOf(list[k]);
    while (node) {
        TScreenZone *following = Next(node);
        delete node;
        node = following;
    }
    for (; k < list.size(); k++) {
        TScreenZone *added = new TScreenZone(rectOf(list[k]));
        if (!last) {
            region->Add(added);
        } else {
            added->parent = region;
            added->previous = last;
            last->next = added;
        }
        last = added;
    }
    region->normalStamp = stamp;
}

// The region takes the boxes of the list and is stamped normal.
void WriteBack(TScreenZone *region, const std::vector<Box> &list) {
    WriteNodes(region, list, [](const Box &b) { return ToRect(b); }, StampOf(list));
}

}  // namespace

int16_t CutNode(TScreenZone *region, TScreenZone *node, const TRect &r) {
    if (!region || !node) return 0;
    const TRect i = Intersection(node->rect, r);
    if (IsEmpty(i)) return 0;
    const CutPieces cut = CutByRule(FromRect(node->rect), FromRect(i));
    if (cut.kept < 0) {
        delete node;
        return 1;
    }
    node->rect = ToRect(cut.pieces[cut.kept]);
    for (int k = 2; k >= 0; k--) {  // each inserted at the front: the last of the reading order first
        const int p = kFrontOrder[k];
        if (p != cut.kept && cut.present[p]) region->Insert(new TScreenZone(ToRect(cut.pieces[p])));
    }
    return 1;
}

void Normalise(TScreenZone *region) {
    if (!region) return;
    Engine &e = Scratch();
    if (Read(region, e.list)) return;  // normal as the region code left it: the rules change nothing
    // An empty rectangle covers no pixel, but the merge rules would still stretch a neighbour to its
    // corners and lose rows or columns; such nodes are dropped first.
    size_t kept = 0;
    for (const Box &b : e.list)
        if (!Empty(b)) e.list[kept++] = b;
    e.list.resize(kept);
    e.StartAll();
    e.Run();
    WriteBack(region, e.list);
}

namespace {

// The first mergeable pair with a changed member, merged, until there is none: the rules on a short list of
// disjoint rectangles, where only pairs with a changed member can merge.
void MergeChangedPlainly(std::vector<Box> &list, std::vector<char> &changed) {
    for (;;) {
        size_t i = 0, j = 0;
        bool found = false;
        for (i = 0; i < list.size() && !found; i++)
            for (j = i + 1; j < list.size(); j++)
                if ((changed[i] || changed[j]) && Mergeable(list[i], list[j])) {
                    found = true;
                    break;
                }
        if (!found) return;
        i--;
        const Box p = list[i], q = list[j];
        list[j] = Box{std::min(p.x1, q.x1), std::min(p.y1, q.y1), std::max(p.x2, q.x2), std::max(p.y2, q.y2)};
        changed[j] = 1;
        list.erase(list.begin() + std::ptrdiff_t(i));
        changed.erase(changed.begin() + std::ptrdiff_t(i));
    }
}

}  // namespace

void SubtractRect(TScreenZone *region, const TRect &r) {
    if (!region) return;
    Engine &e = Scratch();
    std::vector<Box> &list = e.list;
    // One rectangle (not empty) has no pair: normal too.
    const bool normal = Read(region, list) || (list.size() == 1 && !Empty(list[0]));
    // Every node present at the start is cut once, in order; the pieces put in front are not visited. The
    // nodes stay in their order, and the pieces of each cut go before everything: those of the last cut
    // first. Built in two lists and joined, so that nothing is inserted at the front.
    static std::vector<Box> kept, fronts;
    static std::vector<char> changed, keptChanged;
    static std::vector<size_t> blocks;  // where each cut's pieces start in fronts
    kept.clear();
    keptChanged.clear();
    fronts.clear();
    blocks.clear();
    const Box cut = FromRect(r);
    for (const Box &n : list) {
        const Box c{std::max(n.x1, cut.x1), std::max(n.y1, cut.y1), std::min(n.x2, cut.x2), std::min(n.y2, cut.y2)};
        if (Empty(c)) {
            kept.push_back(n);
            keptChanged.push_back(0);
            continue;
        }
        // The cut rule (CutByRule) written out: this is the loop every subtraction runs, and the written-out
        // form runs it 7% faster (195 against 182 ns for a region less two windows). The region tests hold
        // both forms to the plain rules.
        const bool left = c.x1 == n.x1, right = c.x2 == n.x2, top = c.y1 == n.y1, bottom = c.y2 == n.y2;
        if (left && right && top && bottom) continue;  // the node goes
        const Box pieces[4] = {Box{n.x1, n.y1, n.x2, c.y1 - 1}, Box{n.x1, c.y2 + 1, n.x2, n.y2},
                               Box{n.x1, c.y1, c.x1 - 1, c.y2}, Box{c.x2 + 1, c.y1, n.x2, c.y2}};
        const bool present[4] = {!top, !bottom, !left, !right};
        int reused = 0;
        while (!present[reused]) reused++;
        kept.push_back(pieces[reused]);
        keptChanged.push_back(1);
        blocks.push_back(fronts.size());
        for (int p : {1, 3, 2})  // kFrontOrder
            if (p != reused && present[p]) fronts.push_back(pieces[p]);
    }
    if (normal && kept.size() == list.size() && blocks.empty()) return;  // nothing cut: nothing to do
    list.clear();
    changed.clear();
    for (size_t b = blocks.size(); b-- > 0;) {
        const size_t from = blocks[b], to = b + 1 < blocks.size() ? blocks[b + 1] : fronts.size();
        list.insert(list.end(), fronts.begin() + std::ptrdiff_t(from), fronts.begin() + std::ptrdiff_t(to));
    }
    changed.assign(list.size(), 1);
    for (size_t k = 0; k < kept.size(); k++)
        if (!Empty(kept[k])) {
            list.push_back(kept[k]);
            changed.push_back(keptChanged[k]);
        }
    if (normal && list.size() <= 16) {
        MergeChangedPlainly(list, changed);
    } else {
        if (normal) e.StartDisjoint(changed);
        else e.StartAll();
        e.Run();
    }
    WriteBack(region, list);
}

namespace {

// The region's nodes take the rectangles in order, as WriteBack does.
void WriteRects(TScreenZone *region, const std::vector<TRect> &rects, uint64_t stamp) {
    WriteNodes(region, rects, [](const TRect &r) { return r; }, stamp);
}

}  // namespace

void RegionsUsePlainLoops(bool plain) {
#ifdef KAVRO_REGION_AVX2
    plainLoops = plain;
#else
    (void)plain;
#endif
}

void SaveRegion(TScreenZone *region, TRegionCopy &copy) {
    copy.rects.clear();
    copy.stamp = 0;
    if (!region) return;
    for (TScreenZone *n = First(region); n; n = Next(n)) copy.rects.push_back(n->rect);
    copy.stamp = region->normalStamp;
}

void RestoreRegion(TScreenZone *region, const TRegionCopy &copy) {
    if (region) WriteRects(region, copy.rects, copy.stamp);
}

bool SameRegion(TScreenZone *region, const TRegionCopy &copy) {
    if (!region) return false;
    size_t k = 0;
    for (TScreenZone *n = First(region); n; n = Next(n), k++)
        if (k >= copy.rects.size() || n->rect != copy.rects[k]) return false;
    return k == copy.rects.size() && region->normalStamp == copy.stamp;
}

void TRegionSteps::Forget() {
    done_.clear();
    a_.clear();
    b_.clear();
}

void TRegionSteps::Subtract(TScreenZone *a, TScreenZone *b, const std::vector<TRect> &rects) {
    if (!a) return;
    // Steps kept from regions that started otherwise say nothing of these; nor do those of b when the last
    // call had none.
    size_t same = 0;
    if (!a_.empty() && SameRegion(a, a_[0]) && (!b || (b_.size() == a_.size() && SameRegion(b, b_[0])))) {
        while (same < rects.size() && same < done_.size() && rects[same] == done_[same]) same++;
    } else {
        Forget();
        a_.resize(1);
        SaveRegion(a, a_[0]);
        if (b) {
            b_.resize(1);
            SaveRegion(b, b_[0]);
        }
    }
    if (same > 0) {
        RestoreRegion(a, a_[same]);
        if (b) RestoreRegion(b, b_[same]);
    }
    done_.assign(rects.begin(), rects.end());
    a_.resize(rects.size() + 1);
    if (b) b_.resize(rects.size() + 1);
    else b_.clear();
    for (size_t k = same; k < rects.size(); k++) {
        SubtractRect(a, rects[k]);
        SaveRegion(a, a_[k + 1]);
        if (b) {
            SubtractRect(b, rects[k]);
            SaveRegion(b, b_[k + 1]);
        }
    }
}

void ClearRegion(TScreenZone *region) {
    if (!region) return;
    while (region->firstChild) delete region->firstChild;
}

int32_t RegionCount(TScreenZone *region) {
    int32_t count = 0;
    for (TScreenZone *n = First(region); n; n = Next(n)) count++;
    return count;
}

}  // namespace kavro
