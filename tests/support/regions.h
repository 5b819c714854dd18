// The rectangles of a region in list order, for comparing regions rectangle for rectangle.
#pragma once
#include <vector>

#include "core/geometry.h"
#include "mechanism/screenzone.h"

using namespace kavro;

inline std::vector<TRect> Rects(TScreenZone* region) {
    std::vector<TRect> out;
    for (TScreenZone* n = First(region); n; n = Next(n)) out.push_back(n->rect);
    return out;
}
inline std::vector<TRect> Rects(TScreenZone& region) { return Rects(&region); }
