#include "mechanism/screenzone.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

KAVRO_CLASS(TScreenZone);

TScreenZone::TScreenZone() : rect(0, 0, 0, 0) {
    classId = ClassId;
    className = ClassName;
}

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

int16_t CutNode(TScreenZone *region, TScreenZone *node, const TRect &r) {
    if (!region || !node) return 0;
    const TRect n = node->rect;
    const TRect i = Intersection(n, r);
    if (IsEmpty(i)) return 0;
    const bool left = i.a.x == n.a.x;
    const bool right = i.b.x == n.b.x;
    const bool top = i.a.y == n.a.y;
    const bool bottom = i.b.y == n.b.y;
    if (left && right && top && bottom) {
        delete node;
        return 1;
    }
    // Pieces in the order top band, bottom band, left piece, right piece; the node takes the first present.
    TRect pieces[4];
    bool present[4] = {!top, !bottom, !left, !right};
    pieces[0] = TRect(n.a.x, n.a.y, n.b.x, int16_t(i.a.y - 1));
    pieces[1] = TRect(n.a.x, int16_t(i.b.y + 1), n.b.x, n.b.y);
    pieces[2] = TRect(n.a.x, i.a.y, int16_t(i.a.x - 1), i.b.y);
    pieces[3] = TRect(int16_t(i.b.x + 1), i.a.y, n.b.x, i.b.y);
    int reused = 0;
    while (!present[reused]) reused++;
    node->rect = pieces[reused];
    // The others go to the front of the region: left, right, then bottom.
    static const int insertOrder[3] = {2, 3, 1};
    for (int k : insertOrder) {
        if (k != reused && present[k]) region->Insert(new TScreenZone(pieces[k]));
    }
    return 1;
}

// Normalising works on a copy of the rectangles in list order and writes the result back once, so that no
// node is allocated per cut. The passes give exactly the result of starting again from the first node after
// every change; they only skip comparisons whose outcome is already known. Whether a pair merges or
// overlaps depends on its two rectangles alone, and the surviving nodes never change their relative order
// (pieces go to the front, merged nodes are removed). When a search finds its first hit at node i, every
// node before i has just been compared with every other node without result: it is stamped as verified
// for that search at that moment. A pair is known to give nothing when one of its nodes was verified after
// the other last changed and has not changed itself since; such pairs are skipped.
namespace {

uint32_t Clock = 0;

struct Piece {
    TRect r;
    uint32_t changed;         // when the rectangle last changed
    uint32_t mergeChecked;    // when last compared with every other node for merges (0: never)
    uint32_t overlapChecked;  // the same for overlaps
};

using Pieces = std::vector<Piece>;

Piece Dirty(const TRect &r) { return Piece{r, ++Clock, 0, 0}; }

// Q after P merged with P by the merge rules; true when Q changed.
bool Merged(const TRect &p, TRect &q) {
    const TRect before = q;
    if (p.a.x == q.a.x && p.b.x == q.b.x) {
        if (p.b.y + 1 == q.a.y) {
            q.a.y = p.a.y;
        } else if (q.b.y + 1 == p.a.y) {
            q.b.y = p.b.y;
        }
    }
    if (p.a.y == q.a.y && p.b.y == q.b.y) {
        if (p.b.x + 1 == q.a.x) {
            q.a.x = p.a.x;
        } else if (q.b.x + 1 == p.a.x) {
            q.b.x = p.b.x;
        }
    }
    return q != before;
}

bool Overlap(const TRect &p, const TRect &q) {
    return p.a.x <= q.b.x && q.a.x <= p.b.x && p.a.y <= q.b.y && q.a.y <= p.b.y;
}

// CutNode over the copy: entry i loses r; the other pieces go to the front. False when they do not meet.
bool CutPiece(Pieces &list, size_t i, const TRect &r) {
    const TRect n = list[i].r;
    const TRect c = Intersection(n, r);
    if (IsEmpty(c)) return false;
    const bool left = c.a.x == n.a.x, right = c.b.x == n.b.x, top = c.a.y == n.a.y, bottom = c.b.y == n.b.y;
    if (left && right && top && bottom) {
        list.erase(list.begin() + std::ptrdiff_t(i));
        return true;
    }
    const TRect pieces[4] = {TRect(n.a.x, n.a.y, n.b.x, int16_t(c.a.y - 1)),
                             TRect(n.a.x, int16_t(c.b.y + 1), n.b.x, n.b.y),
                             TRect(n.a.x, c.a.y, int16_t(c.a.x - 1), c.b.y),
                             TRect(int16_t(c.b.x + 1), c.a.y, n.b.x, c.b.y)};
    const bool present[4] = {!top, !bottom, !left, !right};
    int reused = 0;
    while (!present[reused]) reused++;
    list[i] = Dirty(pieces[reused]);
    // Inserted one by one at the front: left, right, then bottom, so the front reads bottom, right, left.
    Piece front[3];
    int count = 0;
    for (int k : {1, 3, 2})
        if (k != reused && present[k]) front[count++] = Dirty(pieces[k]);
    list.insert(list.begin(), front, front + count);
    return true;
}

// The first pair (i, j), i before j, in the order of the plain double loop for which test(i, j) holds,
// skipping pairs known to give nothing. checked() gives a node's verification stamp for this search.
template <typename Checked, typename Test>
bool FindFirst(const Pieces &list, Checked checked, Test test, size_t &hitI, size_t &hitJ) {
    auto verified = [&](const Piece &x) { return checked(x) > x.changed; };
    auto known = [&](const Piece &x, const Piece &y) {
        return (verified(x) && checked(x) > y.changed) || (verified(y) && checked(y) > x.changed);
    };
    // A node that changed before every verified node was verified is known against all of them: only the
    // nodes changed later need comparing with a verified node.
    uint32_t oldest = UINT32_MAX;
    for (const Piece &x : list)
        if (verified(x) && checked(x) < oldest) oldest = checked(x);
    static std::vector<size_t> open;     // nodes not verified since they last changed, in list order
    static std::vector<size_t> recent;   // those of them changed after the oldest verification
    open.clear();
    recent.clear();
    for (size_t k = 0; k < list.size(); k++) {
        if (verified(list[k])) continue;
        open.push_back(k);
        if (list[k].changed > oldest || oldest == UINT32_MAX) recent.push_back(k);
    }
    size_t nextOpen = 0, nextRecent = 0;  // first entries after i
    for (size_t i = 0; i < list.size(); i++) {
        while (nextOpen < open.size() && open[nextOpen] <= i) nextOpen++;
        while (nextRecent < recent.size() && recent[nextRecent] <= i) nextRecent++;
        const Piece &p = list[i];
        if (!verified(p)) {
            for (size_t j = i + 1; j < list.size(); j++) {
                if (!known(p, list[j]) && test(i, j)) {
                    hitI = i;
                    hitJ = j;
                    return true;
                }
            }
        } else {
            if (nextOpen == open.size()) break;  // only verified nodes are left
            for (size_t d = nextRecent; d < recent.size(); d++) {
                const size_t j = recent[d];
                if (!known(p, list[j]) && test(i, j)) {
                    hitI = i;
                    hitJ = j;
                    return true;
                }
            }
        }
    }
    return false;
}

void NormalisePieces(Pieces &list) {
    size_t i = 0, j = 0;
    for (;;) {
        TRect merged;
        const bool mergeHit = FindFirst(
            list, [](const Piece &p) { return p.mergeChecked; },
            [&](size_t p, size_t q) {
                const TRect &a = list[p].r, &b = list[q].r;
                // Only nodes sharing both columns or both rows can merge.
                if ((a.a.x != b.a.x || a.b.x != b.b.x) && (a.a.y != b.a.y || a.b.y != b.b.y)) return false;
                merged = b;
                return Merged(a, merged);
            },
            i, j);
        const uint32_t now = ++Clock;
        if (mergeHit) {
            for (size_t k = 0; k < i; k++) list[k].mergeChecked = now;
            list[j].r = merged;
            list[j].changed = ++Clock;
            list.erase(list.begin() + std::ptrdiff_t(i));
            continue;
        }
        for (Piece &p : list) p.mergeChecked = now;
        const bool overlapHit = FindFirst(
            list, [](const Piece &p) { return p.overlapChecked; },
            [&](size_t p, size_t q) { return Overlap(list[p].r, list[q].r); }, i, j);
        if (!overlapHit) break;
        const uint32_t then = ++Clock;
        for (size_t k = 0; k < i; k++) list[k].overlapChecked = then;
        const TRect cut = list[j].r;
        CutPiece(list, i, cut);
    }
}

Pieces &Scratch() {
    static Pieces pieces;
    pieces.clear();
    Clock = 0;
    return pieces;
}

// The region's nodes take the rectangles of the list in order; nodes left over are destroyed, missing
// ones appended.
void WriteBack(TScreenZone *region, const Pieces &list) {
    size_t k = 0;
    TScreenZone *node = First(region);
    for (; node && k < list.size(); node = Next(node), k++) node->rect = list[k].r;
    while (node) {
        TScreenZone *following = Next(node);
        delete node;
        node = following;
    }
    for (; k < list.size(); k++) region->Add(new TScreenZone(list[k].r));
}

}  // namespace

void Normalise(TScreenZone *region) {
    if (!region) return;
    Pieces &list = Scratch();
    // An empty rectangle covers no pixel, but the merge rules would still stretch a neighbour to its
    // corners and lose rows or columns; such nodes are dropped first.
    for (TScreenZone *n = First(region); n; n = Next(n))
        if (!IsEmpty(n->rect)) list.push_back(Dirty(n->rect));
    NormalisePieces(list);
    WriteBack(region, list);
}

void SubtractRect(TScreenZone *region, const TRect &r) {
    if (!region) return;
    Pieces &list = Scratch();
    for (TScreenZone *n = First(region); n; n = Next(n)) list.push_back(Dirty(n->rect));
    // Every node present at the start is cut once; pieces put in front are not visited.
    const size_t originals = list.size();
    size_t at = 0;
    for (size_t k = 0; k < originals; k++) {
        const size_t before = list.size();
        if (!CutPiece(list, at, r)) {
            at++;
        } else if (list.size() >= before) {
            at += list.size() - before + 1;
        }
    }
    size_t kept = 0;
    for (size_t k = 0; k < list.size(); k++)
        if (!IsEmpty(list[k].r)) list[kept++] = list[k];
    list.resize(kept);
    NormalisePieces(list);
    WriteBack(region, list);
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
