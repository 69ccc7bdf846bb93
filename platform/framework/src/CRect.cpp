/*
 * Stores the intersection or union of two rectangles in this object and returns whether the result
 * has any area.
 */
#include "fw/CRect.h"

#include <algorithm>

bool CRect::IntersectRect(const RECT& a, const RECT& b)
{
    left = std::max(a.left, b.left);
    top = std::max(a.top, b.top);
    right = std::min(a.right, b.right);
    bottom = std::min(a.bottom, b.bottom);
    // Disjoint inputs cross over: spans 0..10 and 20..30 give left 20 and right 10, which is reset
    // to all zeros.
    if (IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    return true;
}

bool CRect::UnionRect(const RECT& a, const RECT& b)
{
    const CRect ra(a);
    const CRect rb(b);
    // An empty input is left out, so its coordinates cannot stretch the union.
    if (ra.IsRectEmpty()) {
        *this = rb;
    } else if (rb.IsRectEmpty()) {
        *this = ra;
    } else {
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
    }
    return !IsRectEmpty();
}
