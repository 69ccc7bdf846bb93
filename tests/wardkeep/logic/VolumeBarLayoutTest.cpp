// The volume bar's hit test, drag-to-level and drawing widths.
#include "wardkeep/device/VolumeBarLayout.h"

#include <gtest/gtest.h>

namespace {

struct HitCase {
    int x, y;
    int hit;
};

TEST(VolumeBarLayout, HitTestWidensEveryPartByTwoPixelsEdgesIncluded)
{
    const HitCase cases[] = {
        // mute 28..96 x 22..61, widened to 26..98 x 20..63
        {26, 20, DO_BTN_MUTE}, {25, 40, DO_BTN_NONE}, {98, 63, DO_BTN_MUTE}, {60, 19, DO_BTN_NONE},
        {60, 64, DO_BTN_NONE},
        // minus 101..169 widened to 99..171: no gap and no overlap with the mute button
        {99, 40, DO_BTN_DOWN}, {171, 40, DO_BTN_DOWN}, {172, 40, DO_BTN_NONE},
        // bar 182..513 widened to 180..515
        {179, 40, DO_BTN_NONE}, {180, 40, DO_BTN_BAR}, {182, 22, DO_BTN_BAR}, {515, 63, DO_BTN_BAR},
        {516, 40, DO_BTN_NONE}, {517, 40, DO_BTN_NONE},  // the level number is no button
        // plus 585..653 widened to 583..655
        {582, 40, DO_BTN_NONE}, {583, 20, DO_BTN_UP}, {655, 63, DO_BTN_UP}, {656, 40, DO_BTN_NONE},
        // outside the strip
        {0, 0, DO_BTN_NONE}, {-5, 40, DO_BTN_NONE}, {700, 40, DO_BTN_NONE}, {300, 82, DO_BTN_NONE},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(HitTestBarButton(c.x, c.y), c.hit) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(VolumeBarLayout, DragSetsTheLevelUnderTheFinger)
{
    struct Case {
        int x;
        int level;  // -1: nothing happens
    };
    const Case cases[] = {
        {180, -1}, {181, -1}, {182, -1},             // the edge of the bar does nothing
        {183, 1},  {214, 1},  {215, 2},  {247, 2},  // 33 pixels per level
        {248, 3},  {479, 10}, {478, 9},  {513, 10},
        {515, 10},  // index 10 asks for level 11, which is capped
    };
    for (const Case& c : cases) {
        const std::optional<unsigned> index = DragIndexAt(c.x);
        if (c.level < 0) {
            EXPECT_FALSE(index.has_value()) << "x = " << c.x;
            continue;
        }
        ASSERT_TRUE(index.has_value()) << "x = " << c.x;
        EXPECT_EQ(LevelForDragIndex(*index), static_cast<unsigned>(c.level)) << "x = " << c.x;
    }
}

TEST(VolumeBarLayout, FullBarAndNumberNeverReachOutsideTheirImages)
{
    EXPECT_EQ(FullBarWidth(0), 0);
    EXPECT_EQ(FullBarWidth(1), 33);
    EXPECT_EQ(FullBarWidth(10), 330);
    EXPECT_EQ(FullBarWidth(11), 330);  // dragging at index 10
    EXPECT_EQ(FullBarWidth(0xFFFFFFFFu), 330);

    EXPECT_EQ(NumberGlyphFor(0), 0u);
    EXPECT_EQ(NumberGlyphFor(10), 10u);
    EXPECT_EQ(NumberGlyphFor(11), 10u);
    EXPECT_EQ(NumberGlyphOffset(0), 0);
    EXPECT_EQ(NumberGlyphOffset(6), 354);
    EXPECT_EQ(NumberGlyphOffset(10), 590);  // 590 + 59 = 649, the strip's width
    EXPECT_EQ(NumberGlyphOffset(99), 590);
}

}  // namespace
