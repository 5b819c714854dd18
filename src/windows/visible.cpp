#include "windows/visible.h"

#include "windows/desktop.h"

namespace kavro {

namespace {

// Keeps of the region only what lies inside the other region too. Both are disjoint lists, as every kept
// region is, so the pieces are disjoint as well. Each node keeps its first piece; only further pieces are new.
void IntersectRegion(TScreenZone* region, TScreenZone* other) {
    TScreenZone* node = First(region);
    if (!node || !other) return;
    TScreenZone* last = node;
    while (Next(last)) last = Next(last);
    for (bool more = true; more;) {
        more = node != last;
        TScreenZone* following = Next(node);
        const TRect rect = node->rect;
        bool kept = false;
        for (TScreenZone* o = First(other); o; o = Next(o)) {
            const TRect piece = Intersection(rect, o->rect);
            if (IsEmpty(piece)) continue;
            if (!kept)
                node->rect = piece;
            else
                AddRect(region, piece);  // after last: not visited again
            kept = true;
        }
        if (!kept) delete node;  // unlinks itself from the list
        node = following;
    }
}

// Takes out of the region (in the parent's coordinates) what the later sibling paints over it: its face (a
// standard window's leaves out its outer ring, which the paint pass does not take from the zones below either,
// so that a repaint shows them there), and its visible children wherever they reach beyond that (a standard
// window's corners lie in its ring).
void SubtractCover(TScreenZone* region, TZone* sibling) {
    TRect face;
    sibling->GetFace(face);
    SubtractRect(region, face);
    if (face == sibling->bounds) return;
    for (TAtom* c = sibling->firstChild; c && First(region); c = c->next) {
        TZone* child = AsZone(c);
        if (!child || !child->GetState(sfVisible)) continue;
        TRect r;
        child->GetBounds(r);
        r = Intersection(r + sibling->bounds.a, sibling->bounds);
        if (IsEmpty(r) || Intersection(r, face) == r) continue;
        SubtractRect(region, r);
    }
}

}  // namespace

void VisibleRegion(TZone* zone, const TRect& local, TScreenZone* region) {
    ClearRegion(region);
    if (!zone || !Desktop) return;
    if (!zone->ownRegion || !zone->childRegion) zone->UpdateRegions();
    // Where the zone paints its own face (its rectangle less its visible children; a window's less the windows
    // above it too), as the paint pass has it.
    for (TScreenZone* node = First(zone->ownRegion); node; node = Next(node)) {
        const TRect piece = Intersection(node->rect, local);
        if (!IsEmpty(piece)) AddRect(region, piece);
    }
    // Then each level up, in that level's parent's coordinates (offset: the zone's corner there): only where the
    // parent paints its children, and not where a later sibling, painted after this level, covers it.
    TPoint offset(0, 0);
    for (TZone* level = zone; level != Desktop; level = level->ParentZone()) {
        if (!First(region)) return;
        TZone* parent = level->ParentZone();
        // Hidden, or in a tree that is not on the screen.
        if (!level->GetState(sfVisible) || !parent) {
            ClearRegion(region);
            return;
        }
        const TPoint move = level->bounds.a;
        for (TScreenZone* node = First(region); node; node = Next(node)) node->rect = node->rect + move;
        offset = offset + move;
        if (!parent->ownRegion || !parent->childRegion) parent->UpdateRegions();
        IntersectRegion(region, parent->childRegion);
        for (TAtom* above = level->next; above && First(region); above = above->next) {
            TZone* sibling = AsZone(above);
            if (sibling && sibling->GetState(sfVisible)) SubtractCover(region, sibling);
        }
    }
    if (!Desktop->GetState(sfVisible)) {
        ClearRegion(region);
        return;
    }
    // Back into the zone's own coordinates.
    for (TScreenZone* node = First(region); node; node = Next(node)) node->rect = node->rect - offset;
}

}  // namespace kavro
