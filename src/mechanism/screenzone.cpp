#include "mechanism/screenzone.h"

#include <new>

uint16_t TScreenZone::ClassId = 0;
const char *const TScreenZone::ClassName = "TScreenZone";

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

static bool MergePass(TScreenZone *region) {
    for (TScreenZone *p = First(region); p; p = Next(p)) {
        for (TScreenZone *q = Next(p); q; q = Next(q)) {
            const TRect pr = p->rect;
            const TRect before = q->rect;
            if (pr.a.x == q->rect.a.x && pr.b.x == q->rect.b.x) {
                if (pr.b.y + 1 == q->rect.a.y) {
                    q->rect.a.y = pr.a.y;
                } else if (q->rect.b.y + 1 == pr.a.y) {
                    q->rect.b.y = pr.b.y;
                }
            }
            if (pr.a.y == q->rect.a.y && pr.b.y == q->rect.b.y) {
                if (pr.b.x + 1 == q->rect.a.x) {
                    q->rect.a.x = pr.a.x;
                } else if (q->rect.b.x + 1 == pr.a.x) {
                    q->rect.b.x = pr.b.x;
                }
            }
            if (q->rect != before) {
                delete p;
                return true;
            }
        }
    }
    return false;
}

static bool OverlapPass(TScreenZone *region) {
    for (TScreenZone *p = First(region); p; p = Next(p)) {
        for (TScreenZone *q = Next(p); q; q = Next(q)) {
            if (CutNode(region, p, q->rect)) return true;
        }
    }
    return false;
}

void Normalise(TScreenZone *region) {
    if (!region) return;
    // An empty rectangle covers no pixel, but the merge rules would still stretch a neighbour to its
    // corners and lose rows or columns; such nodes are dropped first.
    for (TScreenZone *n = First(region); n;) {
        TScreenZone *following = Next(n);
        if (IsEmpty(n->rect)) delete n;
        n = following;
    }
    for (;;) {
        if (MergePass(region)) continue;
        if (OverlapPass(region)) continue;
        break;
    }
}

void SubtractRect(TScreenZone *region, const TRect &r) {
    if (!region) return;
    for (TScreenZone *n = First(region); n;) {
        TScreenZone *following = Next(n);
        CutNode(region, n, r);
        n = following;
    }
    Normalise(region);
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
