// Regions: a TScreenZone used as a list head whose children are the region's rectangles.
#pragma once
#include <cstdint>

#include "core/atom.h"
#include "core/geometry.h"

class TScreenZone : public TAtom {
public:
    TRect rect;  // the rectangle this node stands for; a head's own rect is not part of its region

    static uint16_t ClassId;
    static const char *const ClassName;

    TScreenZone();
    TScreenZone(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    explicit TScreenZone(const TRect &r);
    TAtom *Build() override;
};

// Iteration over a region's rectangles in child order; null at the end.
TScreenZone *First(TScreenZone *region);
TScreenZone *Next(TScreenZone *node);
// Appends a rectangle to the region (the way zones and the desktop add to theirs).
void AddRect(TScreenZone *region, const TRect &r);
// Removes the rectangle's area from one node; 1 when they met, 0 otherwise. A covered node is destroyed.
int16_t CutNode(TScreenZone *region, TScreenZone *node, const TRect &r);
// Makes the rectangles pairwise disjoint and merges neighbours.
void Normalise(TScreenZone *region);
// Cuts the rectangle out of every node, then normalises.
void SubtractRect(TScreenZone *region, const TRect &r);
// Destroys every node of the region, keeping the head.
void ClearRegion(TScreenZone *region);
// Number of rectangles.
int32_t RegionCount(TScreenZone *region);
