#pragma once

#include "Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

// A set of pixels kept as non-overlapping rectangles: a window's visible part of the screen, a
// clip area, an update area. The rectangles are in no particular order.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool empty() const { return rects_.empty(); }
    std::span<const Rect> rects() const { return rects_; }
    Rect bounds() const;
    std::int64_t area() const;

    bool contains(Point p) const;
    bool contains(int x, int y) const { return contains(Point{x, y}); }
    bool intersects(const Rect& r) const;
    // Same set of pixels, however it is cut into rectangles.
    bool sameAs(const Region& other) const;

    void clear() { rects_.clear(); }
    void unite(const Rect& r);
    void unite(const Region& other);
    void intersect(const Rect& r);
    void intersect(const Region& other);
    void subtract(const Rect& r);
    void subtract(const Region& other);
    void offset(int dx, int dy);

private:
    std::vector<Rect> rects_;
};

}  // namespace gfx
