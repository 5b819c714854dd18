/// \file
/// Regions: a TScreenZone used as a list head whose children are the region's rectangles.
#pragma once
#include <cstdint>
#include <vector>

#include "core/atom.h"
#include "core/geometry.h"

namespace kavro {

/// A region of the screen, kept as a list of rectangles: the head atom's children are its rectangles.
/// The zones keep two of them (where they paint their face, where their children paint), and the paint pass
/// draws through them.
class TScreenZone : public TAtom {
public:
    TRect rect;  ///< the rectangle this node stands for; a head's own rect is not part of its region
    /// \cond internal
    /// On a head: a stamp of the rectangles as Normalise or SubtractRect left them, disjoint with nothing to
    /// merge, so that the next operation knows it need not look at every pair (0: not known).
    uint64_t normalStamp = 0;
    /// \endcond

    KAVRO_CLASS_MEMBERS(TScreenZone);

    TScreenZone();  ///< the default form, which the class register and the loader build
    /// A node for the rectangle from (x1, y1) to (x2, y2); a head is made empty and given rectangles by AddRect.
    ///@{
    TScreenZone(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    explicit TScreenZone(const TRect &r);
    ///@}
    TAtom *Build() override;
};

/// Iteration over a region's rectangles in child order; null at the end.
///@{
TScreenZone *First(TScreenZone *region);
TScreenZone *Next(TScreenZone *node);
///@}
/// Appends a rectangle to the region (the way zones and the desktop add to theirs).
void AddRect(TScreenZone *region, const TRect &r);
/// Removes the rectangle's area from one node; 1 when they met, 0 otherwise. A covered node is destroyed.
int16_t CutNode(TScreenZone *region, TScreenZone *node, const TRect &r);
/// Makes the rectangles pairwise disjoint and merges neighbours.
void Normalise(TScreenZone *region);
/// Cuts the rectangle out of every node, then normalises.
void SubtractRect(TScreenZone *region, const TRect &r);
/// \cond internal
/// A region's rectangles kept aside, with what the region code knew of them, to be put back later.
struct TRegionCopy {
    std::vector<TRect> rects;
    uint64_t stamp = 0;
};
void SaveRegion(TScreenZone *region, TRegionCopy &copy);
/// The region becomes the kept rectangles, in their order, reusing its nodes.
void RestoreRegion(TScreenZone *region, const TRegionCopy &copy);
/// The region has the kept rectangles, in their order.
bool SameRegion(TScreenZone *region, const TRegionCopy &copy);

/// Subtracting the same rectangles one after the other from one or two regions, again and again, where the
/// list changes little (windows above a window, children of a zone): the regions after each step are kept, so
/// that when the regions start as they did and the list begins as it did, the common beginning is skipped.
/// The result is always that of the SubtractRect calls themselves.
class TRegionSteps {
public:
    /// Subtracts rects in order from a and from b (none: only a).
    ///@{
    void Subtract(TScreenZone *a, TScreenZone *b, const std::vector<TRect> &rects);
    void Forget();
    ///@}

private:
    std::vector<TRect> done_;         ///< the rectangles of the last call
    std::vector<TRegionCopy> a_, b_;  ///< the regions after 0, 1, ... of them
};
/// \endcond
/// Destroys every node of the region, keeping the head.
void ClearRegion(TScreenZone *region);
/// Number of rectangles.
int32_t RegionCount(TScreenZone *region);

}  // namespace kavro
