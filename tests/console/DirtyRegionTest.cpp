/*
 * Checks the search for the rectangles in which two frames differ, which decides what is sent to
 * the browser. Each test starts from two equal 800 x 480 frames, paints changes into the second
 * and looks at the rectangles found. Small cases compare the exact result; the crowded one checks
 * the limit on their number and that no changed pixel is left out.
 */
#include "DirtyRegion.h"

#include <gtest/gtest.h>

#include <vector>

using unitconsole::DirtyRegion;
using unitconsole::ScreenRect;

namespace {

constexpr int kW = 800;
constexpr int kH = 480;

class DirtyRegionTest : public ::testing::Test {
protected:
    std::vector<std::uint32_t> before = std::vector<std::uint32_t>(kW * kH, 0x102030);
    // Copied from `before`, so it has to be declared after it: members are initialised in the
    // order of declaration.
    std::vector<std::uint32_t> after = before;

    // Flipping all colour bits makes sure that a painted pixel differs: 0x102030 becomes 0xEFDFCF.
    // Painting the same pixel twice would restore it, so areas must not overlap. The area must lie
    // inside the frame, as nothing is clipped.
    void paint(int x, int y, int w, int h)
    {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                after[static_cast<std::size_t>(yy) * kW + xx] ^= 0xFFFFFF;
    }
    std::vector<ScreenRect> find() const { return DirtyRegion::find(before.data(), after.data(), kW, kH); }

    // Every changed pixel must lie in a rectangle, or the browser keeps a stale one.
    void expectCovered(const std::vector<ScreenRect>& rects) const
    {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kW + x;
                if (before[i] == after[i])
                    continue;
                bool inside = false;
                for (const ScreenRect& r : rects)
                    inside |= x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                // The assertion leaves this helper at the first missed pixel, which avoids a
                // report for each one.
                ASSERT_TRUE(inside) << "changed pixel " << x << "," << y << " is not sent";
            }
        }
    }
};

TEST_F(DirtyRegionTest, EqualFramesHaveNoRectangle) { EXPECT_TRUE(find().empty()); }

TEST_F(DirtyRegionTest, OnePixelGivesItsOwnRectangle)
{
    // The last pixel of the frame, where an error by one at the right or bottom edge would show.
    paint(799, 479, 1, 1);
    EXPECT_EQ(find(), (std::vector<ScreenRect>{{799, 479, 1, 1}}));
}

TEST_F(DirtyRegionTest, FarApartChangesStaySeparate)
{
    paint(10, 5, 30, 20);    // the clock
    paint(600, 400, 50, 40); // an icon far below
    EXPECT_EQ(find(), (std::vector<ScreenRect>{{10, 5, 30, 20}, {600, 400, 50, 40}}));
}

TEST_F(DirtyRegionTest, NearbyRowsAreJoined)
{
    paint(100, 10, 10, 2);
    paint(300, 20, 10, 2);  // 8 rows further down: below the join gap
    // Rows 12 to 19 are unchanged between the two. The joined rectangle spans columns 100 to 309
    // and rows 10 to 21, hence 210 by 12, although the areas share no column.
    EXPECT_EQ(find(), (std::vector<ScreenRect>{{100, 10, 210, 12}}));
}

TEST_F(DirtyRegionTest, ManyBandsAreLimitedAndStillCoverEverything)
{
    // Fifteen small areas run down a diagonal with 27 unchanged rows between neighbours; the last
    // one starts at 700,420 and still fits the frame.
    for (int i = 0; i < 15; ++i)
        paint(i * 50, i * 30, 7, 3);
    const std::vector<ScreenRect> rects = find();
    // The limit may be met by joining areas, so exact rectangles are not compared here; coverage
    // is.
    EXPECT_LE(rects.size(), DirtyRegion::kMaxRects);
    expectCovered(rects);
}

TEST_F(DirtyRegionTest, FullScreenChangeIsOneRectangle)
{
    paint(0, 0, kW, kH);
    EXPECT_EQ(find(), (std::vector<ScreenRect>{{0, 0, kW, kH}}));
}

}  // namespace
