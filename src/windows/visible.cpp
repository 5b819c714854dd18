#include "windows/visible.h"

#include "windows/desktop.h"

namespace {

// Keeps of the region only what lies inside r.
void IntersectRegion(TScreenZone* region, const TRect& r) {
    for (TScreenZone* node = First(region); node;) {
        TScreenZone* following = Next(node);
        const TRect piece = Intersection(node->rect, r);
        if (IsEmpty(piece))
            delete node;  // unlinks itself from the list
        else
            node->rect = piece;
        node = following;
    }
}

// The zone's top-left corner on the screen.
TPoint ScreenCorner(TZone* zone) {
    TPoint at = zone->bounds.a;
    zone->MakeGlobal(zone->bounds.a, at);
    return at;
}

}  // namespace

void VisibleRegion(TZone* zone, const TRect& local, TScreenZone* region) {
    ClearRegion(region);
    if (!zone || !Desktop) return;
    const TPoint corner = ScreenCorner(zone);
    const TRect own(0, 0, int16_t(RectWidth(zone->bounds) - 1), int16_t(RectHeight(zone->bounds) - 1));
    const TRect start = Intersection(local, own);
    if (IsEmpty(start)) return;
    // Worked on the screen: each level's rectangles are then in the same coordinates.
    AddRect(region, start + corner);
    for (TAtom* c = zone->firstChild; c; c = c->next) {
        TZone* child = AsZone(c);
        if (child && child->GetState(sfVisible)) SubtractRect(region, child->bounds + corner);
    }
    for (TZone* level = zone; level != Desktop; level = level->ParentZone()) {
        TZone* parent = level->ParentZone();
        // Hidden, or in a tree that is not on the screen.
        if (!level->GetState(sfVisible) || !parent) {
            ClearRegion(region);
            return;
        }
        const TPoint parentCorner = ScreenCorner(parent);
        IntersectRegion(region, TRect(0, 0, int16_t(RectWidth(parent->bounds) - 1),
                                      int16_t(RectHeight(parent->bounds) - 1)) + parentCorner);
        for (TAtom* above = level->next; above; above = above->next) {
            TZone* sibling = AsZone(above);
            if (sibling && sibling->GetState(sfVisible)) SubtractRect(region, sibling->bounds + parentCorner);
        }
        if (!First(region)) return;
    }
    if (!Desktop->GetState(sfVisible)) {
        ClearRegion(region);
        return;
    }
    // Back into the zone's own coordinates.
    for (TScreenZone* node = First(region); node; node = Next(node)) node->rect = node->rect - corner;
}
