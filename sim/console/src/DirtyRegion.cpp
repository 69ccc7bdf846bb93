/*
 * Compares two frames row by row and reduces the differences to a short list of rectangles. find()
 * narrows each changed row to its changed columns, grows the last band with it or starts a new
 * one, and then has joinClosest() shrink the list to the limit. Rows are visited top to bottom, so
 * only the last band can grow and the list stays sorted. Nothing is kept between calls.
 */
#include "DirtyRegion.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace unitconsole {

namespace {

ScreenRect boundingBox(const ScreenRect& a, const ScreenRect& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// The first and one past the last column where the rows differ.
std::pair<int, int> changedColumns(const std::uint32_t* before, const std::uint32_t* after, int width)
{
    // With 10 pixels that differ only at 3 and 6 the result is {3, 7}. Equal rows would give
    // {width, width}, an empty range, but find() skips them before calling.
    int left = 0;
    while (left < width && before[left] == after[left])
        ++left;
    int right = width;
    while (right > left && before[right - 1] == after[right - 1])
        --right;
    return {left, right};
}

}  // namespace

std::vector<ScreenRect> DirtyRegion::find(const std::uint32_t* before, const std::uint32_t* after, int width,
                                          int height)
{
    std::vector<ScreenRect> bands;
    if (width <= 0 || height <= 0)
        return bands;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* a = before + static_cast<std::size_t>(y) * width;
        const std::uint32_t* b = after + static_cast<std::size_t>(y) * width;
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        const auto [left, right] = changedColumns(a, b, width);
        const ScreenRect row{left, y, right - left, 1};
        // The gap counts the unchanged rows in between: after a band whose last row is 9, a change
        // in row 25 has gap 15 and joins it, while row 26 has gap 16 and starts a new band.
        if (!bands.empty() && y - (bands.back().y + bands.back().height) < kJoinGap)
            bands.back() = boundingBox(bands.back(), row);
        else
            bands.push_back(row);
    }
    // Each pass removes one band, so the loop ends, and joinClosest() gets the two or more bands
    // it needs.
    while (bands.size() > kMaxRects)
        joinClosest(bands);
    return bands;
}

void DirtyRegion::joinClosest(std::vector<ScreenRect>& bands)
{
    // Bands are sorted top to bottom and do not overlap, so only neighbours can be joined
    // without covering a third band.
    std::size_t best = 0;
    int bestGap = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
        const int gap = bands[i + 1].y - (bands[i].y + bands[i].height);
        // The strict comparison lets the upper pair win a tie.
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    bands[best] = boundingBox(bands[best], bands[best + 1]);
    bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(best) + 1);
}

}  // namespace unitconsole
