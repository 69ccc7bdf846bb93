// Rectangle helpers. Rectangles are half-open: right and bottom lie outside.
#include <ce/windows.h>

#include <algorithm>

namespace {

// Inverted rectangles count as empty too: {10,0,5,20} is empty just as {5,0,5,20} is.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (rect == nullptr)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* src)
{
    if (dest == nullptr || src == nullptr)
        return FALSE;
    *dest = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return rect == nullptr || empty(*rect) ? TRUE : FALSE; }

// {0,0,10,10} contains (0,0) and (9,9) but not (10,9). An empty rectangle contains no point.
BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                   point.y < rect->bottom
               ? TRUE
               : FALSE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Each side moves, so {10,10,20,20} inflated by (2,3) becomes {8,7,22,23}. Negative amounts shrink
// and may invert: dx of -6 gives left 16 and right 14, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (dest == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    // Computed in a local before `dest` is written, so `dest` may be the same rectangle as `a` or
    // `b`. Rectangles that only touch do not intersect: {0,0,10,10} and {10,0,20,10} give left 10
    // and right 10.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (empty(r)) {
        *dest = {0, 0, 0, 0};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (dest == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    // Empty inputs are left out of the union, so {0,0,0,0} joined with {50,50,60,60} is the second
    // rectangle and is not stretched to the origin.
    if (empty(*a) && empty(*b)) {
        *dest = {0, 0, 0, 0};
        return FALSE;
    }
    if (empty(*a)) {
        *dest = *b;
        return TRUE;
    }
    if (empty(*b)) {
        *dest = *a;
        return TRUE;
    }
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
    return TRUE;
}

// Compares edges, not areas: two empty rectangles with different coordinates are unequal, and a
// null pointer equals nothing.
BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
                   a->bottom == b->bottom
               ? TRUE
               : FALSE;
}
