// The region rules written out plainly over a vector in list order, every change starting the passes again
// from the first node: what Normalise and SubtractRect must give, rectangle for rectangle and in order.
#pragma once
#include <vector>

#include "core/geometry.h"

using namespace kavro;

namespace plainrules {

using List = std::vector<TRect>;

// CutNode on entry i by r; false when they do not meet.
inline bool Cut(List &list, size_t i, const TRect &r) {
    const TRect n = list[i];
    const TRect c = Intersection(n, r);
    if (IsEmpty(c)) return false;
    const bool top = c.a.y == n.a.y, bottom = c.b.y == n.b.y, left = c.a.x == n.a.x, right = c.b.x == n.b.x;
    if (top && bottom && left && right) {
        list.erase(list.begin() + long(i));
        return true;
    }
    const TRect pieces[4] = {TRect(n.a.x, n.a.y, n.b.x, int16_t(c.a.y - 1)),
                             TRect(n.a.x, int16_t(c.b.y + 1), n.b.x, n.b.y),
                             TRect(n.a.x, c.a.y, int16_t(c.a.x - 1), c.b.y),
                             TRect(int16_t(c.b.x + 1), c.a.y, n.b.x, c.b.y)};
    const bool present[4] = {!top, !bottom, !left, !right};
    int reused = 0;
    while (!present[reused]) reused++;
    list[i] = pieces[reused];
    for (int k : {2, 3, 1})
        if (k != reused && present[k]) list.insert(list.begin(), pieces[k]);
    return true;
}

inline bool MergeOnce(List &list) {
    for (size_t p = 0; p < list.size(); p++) {
        for (size_t q = p + 1; q < list.size(); q++) {
            const TRect P = list[p], before = list[q];
            TRect &Q = list[q];
            if (P.a.x == Q.a.x && P.b.x == Q.b.x) {
                if (P.b.y + 1 == Q.a.y) Q.a.y = P.a.y;
                else if (Q.b.y + 1 == P.a.y) Q.b.y = P.b.y;
            }
            if (P.a.y == Q.a.y && P.b.y == Q.b.y) {
                if (P.b.x + 1 == Q.a.x) Q.a.x = P.a.x;
                else if (Q.b.x + 1 == P.a.x) Q.b.x = P.b.x;
            }
            if (Q != before) {
                list.erase(list.begin() + long(p));
                return true;
            }
        }
    }
    return false;
}

inline bool OverlapOnce(List &list) {
    for (size_t p = 0; p < list.size(); p++)
        for (size_t q = p + 1; q < list.size(); q++)
            if (Cut(list, p, list[q])) return true;
    return false;
}

inline void Normalise(List &list) {
    List kept;
    for (const TRect &r : list)
        if (!IsEmpty(r)) kept.push_back(r);
    list.swap(kept);
    while (MergeOnce(list) || OverlapOnce(list)) {
    }
}

inline void Subtract(List &list, const TRect &r) {
    // Every node present at the start, each cut once; pieces go to the front and are not visited.
    const size_t originals = list.size();
    size_t at = 0;
    for (size_t k = 0; k < originals; k++) {
        const size_t before = list.size();
        if (!Cut(list, at, r)) {
            at++;
        } else if (list.size() >= before) {
            at += list.size() - before + 1;  // the node moved back behind the pieces put in front
        }  // else the node was destroyed and the next one took its slot
    }
    Normalise(list);
}

}  // namespace plainrules
