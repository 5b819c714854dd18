// What of a zone the user sees at this moment, for drawing outside the paint pass (a caret, a line of text
// redrawn at each key): the zone's rectangle less its visible children, cut by every ancestor's rectangle
// and by every zone that lies above it (the later siblings of the zone and of each ancestor, windows above
// included, taken whole with their outer ring). A zone that is hidden, or whose tree does not hang from the
// desktop, shows nothing. Painting still goes through the regions and the damage list; this is only for
// drawing that cannot wait for them, so that it never lands on a window that covers the zone.
#pragma once

#include "core/geometry.h"
#include "graphics/zone.h"
#include "mechanism/screenzone.h"

// Fills region (emptied first) with the visible part of the zone's local rectangle local, as disjoint
// rectangles in the zone's local coordinates.
void VisibleRegion(TZone* zone, const TRect& local, TScreenZone* region);

// Runs draw once for each visible rectangle of the zone's local rectangle local, each time inside a
// TDrawScope (graphics/drawstate.h) whose clip box is that rectangle: whatever draw changes is put back.
template <class Draw>
void DrawVisible(TZone* zone, const TRect& local, Draw draw);

// ---------------------------------------------------------------------------------------------------------

#include "graphics/drawstate.h"

template <class Draw>
void DrawVisible(TZone* zone, const TRect& local, Draw draw) {
    TScreenZone region;
    VisibleRegion(zone, local, &region);
    for (TScreenZone* node = First(&region); node; node = Next(node)) {
        TDrawScope scope(zone);
        scope.ClipTo(node->rect);
        draw();
    }
}
