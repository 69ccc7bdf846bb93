/*
 * Set algebra on pixel areas, held as a list of rectangles that never overlap. The constructor,
 * unite, intersect and subtract keep that rule, and area() and sameAs() give right answers only
 * because of it. unite and subtract share one splitting step, appendDifference, which cuts a
 * rectangle into the bands around another. An empty list is the empty region.
 */
#include "unitgraphics/Region.h"

namespace gfx {

namespace {

// Appends the parts of `r` outside `cut` (at most four bands) to `out`.
void appendDifference(const Rect& r, const Rect& cut, std::vector<Rect>& out)
{
    // The band tests below assume an overlap. With a cut lying wholly above r they would produce a
    // band taller than r itself.
    if (!r.intersects(cut)) {
        out.push_back(r);
        return;
    }
    // The bands above and below take the full width, the side bands only the rows of the overlap,
    // so no two share a pixel. Cutting {3,3,6,6} out of {0,0,10,10} gives {0,0,10,3}, {0,6,10,10},
    // {0,3,3,6} and {6,3,10,6}.
    if (cut.top > r.top)
        out.push_back({r.left, r.top, r.right, cut.top});
    if (cut.bottom < r.bottom)
        out.push_back({r.left, cut.bottom, r.right, r.bottom});
    const int top = std::max(r.top, cut.top);
    const int bottom = std::min(r.bottom, cut.bottom);
    if (cut.left > r.left)
        out.push_back({r.left, top, cut.left, bottom});
    if (cut.right < r.right)
        out.push_back({cut.right, top, r.right, bottom});
}

}  // namespace

Region::Region(const Rect& r)
{
    if (!r.empty())
        rects_.push_back(r);
}

Rect Region::bounds() const
{
    Rect b;
    for (const Rect& r : rects_)
        b = b.united(r);
    return b;
}

std::int64_t Region::area() const
{
    std::int64_t total = 0;
    for (const Rect& r : rects_)
        total += r.area();
    return total;
}

bool Region::contains(Point p) const
{
    for (const Rect& r : rects_)
        if (r.contains(p))
            return true;
    return false;
}

bool Region::intersects(const Rect& r) const
{
    for (const Rect& mine : rects_)
        if (mine.intersects(r))
            return true;
    return false;
}

bool Region::sameAs(const Region& other) const
{
    // The same area can be cut into different rectangles, so the lists are not compared. With
    // equal areas, nothing left after the subtraction means the two cover the same pixels.
    if (area() != other.area())
        return false;
    Region rest = *this;
    rest.subtract(other);
    return rest.empty();
}

void Region::unite(const Rect& r)
{
    if (r.empty())
        return;
    // Only the part of r not yet covered is added, so the rectangles never overlap.
    std::vector<Rect> pieces{r};
    for (const Rect& mine : rects_) {
        std::vector<Rect> next;
        for (const Rect& piece : pieces)
            appendDifference(piece, mine, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::unite(const Region& other)
{
    for (const Rect& r : other.rects_)
        unite(r);
}

void Region::intersect(const Rect& r)
{
    std::vector<Rect> out;
    for (const Rect& mine : rects_) {
        const Rect common = mine.intersected(r);
        if (!common.empty())
            out.push_back(common);
    }
    rects_.swap(out);
}

void Region::intersect(const Region& other)
{
    std::vector<Rect> out;
    // Overlaps of pairs from two lists without overlaps cannot overlap each other, so the result
    // needs no further splitting.
    for (const Rect& mine : rects_)
        for (const Rect& theirs : other.rects_) {
            const Rect common = mine.intersected(theirs);
            if (!common.empty())
                out.push_back(common);
        }
    rects_.swap(out);
}

void Region::subtract(const Rect& r)
{
    if (r.empty())
        return;
    std::vector<Rect> out;
    for (const Rect& mine : rects_)
        appendDifference(mine, r, out);
    rects_.swap(out);
}

void Region::subtract(const Region& other)
{
    for (const Rect& r : other.rects_)
        subtract(r);
}

void Region::offset(int dx, int dy)
{
    for (Rect& r : rects_)
        r = r.translated(dx, dy);
}

}  // namespace gfx
