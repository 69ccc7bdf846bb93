#pragma once

#include "Point.h"

#include <algorithm>
#include <cstdint>

namespace gfx {

// Coordinates are kept within +-2^30, so that sums and widths of any two of them never overflow
// however wild the numbers a program passes.
constexpr int kCoordinateLimit = 1 << 30;
constexpr int clampCoordinate(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}
constexpr int addCoordinates(int a, int b) { return clampCoordinate(std::int64_t{a} + b); }

// A half-open pixel rectangle: left and top are inside, right and bottom are not.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect fromSize(int x, int y, int width, int height)
    {
        return {clampCoordinate(x), clampCoordinate(y), addCoordinates(x, width), addCoordinates(y, height)};
    }

    constexpr int width() const { return clampCoordinate(std::int64_t{right} - left); }
    constexpr int height() const { return clampCoordinate(std::int64_t{bottom} - top); }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr std::int64_t area() const
    {
        return empty() ? 0 : static_cast<std::int64_t>(width()) * static_cast<std::int64_t>(height());
    }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool containsRect(const Rect& r) const
    {
        return r.empty() || (r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom);
    }
    constexpr bool intersects(const Rect& r) const
    {
        return !empty() && !r.empty() && r.left < right && left < r.right && r.top < bottom && top < r.bottom;
    }
    // The common part; empty rectangles come out as {0,0,0,0} so that they compare equal.
    constexpr Rect intersected(const Rect& r) const
    {
        const Rect out{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom)};
        return out.empty() ? Rect{} : out;
    }
    // The smallest rectangle holding both; an empty operand does not count.
    constexpr Rect united(const Rect& r) const
    {
        if (empty())
            return r.empty() ? Rect{} : r;
        if (r.empty())
            return *this;
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right), std::max(bottom, r.bottom)};
    }
    constexpr Rect translated(int dx, int dy) const
    {
        return {addCoordinates(left, dx), addCoordinates(top, dy), addCoordinates(right, dx), addCoordinates(bottom, dy)};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace gfx
