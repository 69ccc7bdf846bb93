/*
 * Checks region arithmetic against a plain model and against a few hand-computed cases. Random
 * rectangles are united, intersected and subtracted in a region and in a grid of flags side by
 * side, and the two are compared after each step. The fixed cases cover whole regions as operands,
 * moving a region and the bounds of an empty one.
 */
#include <unitgraphics/Region.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using gfx::Rect;
using gfx::Region;

namespace {

// A reference model: one flag per pixel of a grid that holds every rectangle the test makes.
struct Grid {
    static constexpr int O = -4;
    // The grid covers coordinates -4 to 35. The random rectangles lie between -2 and 30, so none
    // is cut off by the model.
    static constexpr int N = 40;
    std::vector<char> on = std::vector<char>(N * N, 0);

    void apply(const Rect& r, int op)  // 0 unite, 1 intersect, 2 subtract
    {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const bool in = r.contains({x + O, y + O});
                char& v = on[static_cast<std::size_t>(y * N + x)];
                v = op == 0 ? (v || in) : op == 1 ? (v && in) : (v && !in);
            }
    }
};

void expectMatches(const Region& region, const Grid& grid)
{
    long covered = 0;
    for (int y = 0; y < Grid::N; ++y)
        for (int x = 0; x < Grid::N; ++x) {
            const bool expected = grid.on[static_cast<std::size_t>(y * Grid::N + x)];
            ASSERT_EQ(region.contains(x + Grid::O, y + Grid::O), expected) << x << "," << y;
            covered += expected;
        }
    // Equal area and equal membership: the rectangles cannot overlap.
    EXPECT_EQ(region.area(), covered);
}

}  // namespace

TEST(Region, RandomOperationsMatchAPixelModel)
{
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(42);
    for (int run = 0; run < 60; ++run) {
        Region region;
        Grid grid;
        for (int step = 0; step < 12; ++step) {
            const int x = static_cast<int>(rng() % 22) - 2, y = static_cast<int>(rng() % 22) - 2;
            // Sides are 0 to 11 long, so empty rectangles are tried too.
            const Rect r{x, y, x + static_cast<int>(rng() % 12), y + static_cast<int>(rng() % 12)};
            // The first step is a unite, because intersecting or subtracting would leave the new
            // region empty.
            const int op = step == 0 ? 0 : static_cast<int>(rng() % 3);
            if (op == 0)
                region.unite(r);
            else if (op == 1)
                region.intersect(r);
            else
                region.subtract(r);
            grid.apply(r, op);
            expectMatches(region, grid);
        }
    }
}

TEST(Region, RegionOperandsAndOffset)
{
    // A full-screen window below a 680 x 83 topmost strip at (60, 199).
    Region visible(Rect{0, 0, 800, 480});
    const Region strip(Rect::fromSize(60, 199, 680, 83));
    visible.subtract(strip);
    EXPECT_EQ(visible.area(), 800 * 480 - 680 * 83);
    EXPECT_FALSE(visible.contains(60, 199));
    EXPECT_TRUE(visible.contains(59, 199));
    // The strip covers rows 199 to 281, so 282 is the first row below it.
    EXPECT_TRUE(visible.contains(60, 282));

    Region back = visible;
    back.unite(strip);
    // The hole forces the region into several rectangles, yet once filled it must equal the region
    // made from one.
    EXPECT_TRUE(back.sameAs(Region(Rect{0, 0, 800, 480})));

    Region common(Rect{0, 190, 100, 210});
    common.intersect(visible);
    // The rectangle is 100 x 20. The strip takes columns 60 to 99 and rows 199 to 209 from it, 40
    // x 11 pixels, which leaves 1560.
    EXPECT_EQ(common.area(), 100 * 20 - 40 * 11);

    Region moved = strip;
    moved.offset(-60, -199);
    EXPECT_EQ(moved.bounds(), (Rect{0, 0, 680, 83}));
    EXPECT_TRUE(Region().bounds().empty());
}
