/*
 * Feeds hand-made touch points to one button and checks what each call returns. Down is true when
 * it takes a press, Move only when a slide off the button ends that press, and Up only when the
 * press lasted until the lift.
 */
#include "standin/TouchButton.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

class TouchButtonTest : public ::testing::Test {
protected:
    TouchButton yes{RECT{167, 331, 400, 396}, 6};
};

TEST_F(TouchButtonTest, ATapInsideIsAClick)
{
    EXPECT_TRUE(yes.Down({200, 350}));
    EXPECT_TRUE(yes.Pressed());
    EXPECT_FALSE(yes.Move({210, 352}));
    EXPECT_TRUE(yes.Up({210, 352}));
    EXPECT_FALSE(yes.Pressed());
}

TEST_F(TouchButtonTest, SlidingOffReleasesForGoodAndTheLiftIsNoClick)
{
    ASSERT_TRUE(yes.Down({200, 350}));
    EXPECT_TRUE(yes.Move({400, 350}));  // the right edge lies outside
    EXPECT_FALSE(yes.Pressed());
    EXPECT_FALSE(yes.Move({200, 350}));
    EXPECT_FALSE(yes.Up({200, 350}));
}

TEST_F(TouchButtonTest, ATouchThatStartsOutsideNeverClicks)
{
    // One pixel left of 167, the first column inside. The next two points are inside, yet the
    // missed Down leaves no press to continue.
    EXPECT_FALSE(yes.Down({166, 350}));
    EXPECT_FALSE(yes.Move({200, 350}));
    EXPECT_FALSE(yes.Up({200, 350}));
    EXPECT_FALSE(yes.Down({200, 396}));  // the bottom edge lies outside
}

TEST_F(TouchButtonTest, ACancelledTouchReleasesWithoutAClick)
{
    ASSERT_TRUE(yes.Down({167, 331}));
    EXPECT_TRUE(yes.Cancel());
    EXPECT_FALSE(yes.Up({200, 350}));
    EXPECT_FALSE(yes.Cancel());
}

}  // namespace
}  // namespace standin
