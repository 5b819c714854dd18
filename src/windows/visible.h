/// \file
/// What of a zone the user sees at this moment, for drawing outside the paint pass (a caret, a line of text
/// redrawn at each key, a scroller's copy of its own pixels). It is derived from the regions the paint pass
/// keeps, so that such drawing lands exactly where a full repaint leaves the zone's own pixels: the zone's own
/// region (its rectangle less its visible children; a window's less the windows above it), cut at each level
/// up by the parent's child region (a window's leaves out the windows above it, less their outer ring) and by
/// what each later visible sibling, painted after that level, paints over it: its face (GetFace: a standard
/// window leaves its outer ring undrawn, so a repaint shows the zone below there), and its visible children
/// where they reach beyond the face (a standard window's corners lie in its ring). A zone that is hidden, or
/// whose tree does not hang from the desktop, shows nothing. Painting still goes through the regions and the
/// damage list; this is only for drawing that cannot wait for them, so that it never lands on a window that
/// covers the zone and never misses a pixel that a repaint would give it.
#pragma once

#include "core/geometry.h"
#include "graphics/zone.h"
#include "mechanism/screenzone.h"

namespace kavro {

/// Fills region (emptied first) with the visible portion of the zone's local rectangle local, as disjoint
/// rectangles in the zone's local coordinates.
void VisibleRegion(TZone* zone, const TRect& local, TScreenZone* region);

/// Runs draw once for each visible rectangle of the zone's local rectangle local, each time inside a
/// TDrawScope (graphics/drawstate.h) whose clip box is that rectangle: whatever draw changes is put back.
template <class Draw>
void DrawVisible(TZone* zone, const TRect& local, Draw draw);

}  // namespace kavro

// ---------------------------------------------------------------------------------------------------------

#include "graphics/drawstate.h"

namespace kavro {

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

}  // namespace kavro
