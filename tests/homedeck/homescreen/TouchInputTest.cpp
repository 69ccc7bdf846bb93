// The home screen's touch logic on its own description: hit testing with the right and bottom
// edges outside, what is posted to the frame for taps, slides and lifts, and what is redrawn.
#include "homescreen/CHomeScreenDesc.h"
#include "homescreen/CTouchInput.h"
#include "homescreen/HomeScreenIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = TouchEffectKind;

// Input() builds a new CTouchInput for each call, so whatever a gesture has to remember between
// Down, Move and Up must live in `state`. Tests may therefore change `desc` or `state` between two
// calls and the next call sees it.
class TouchInputTest : public ::testing::Test {
protected:
    TouchInputTest() : desc(std::make_unique<ScreenDesc>())
    {
        // Any field that Fill does not set reads as zero. Clearing has to come before Fill, and it
        // requires ScreenDesc to stay a plain structure without constructors or owning members.
        std::memset(desc.get(), 0, sizeof(ScreenDesc));
        CHomeScreenDesc::Fill(*desc, true, nullptr, nullptr);
        // The focus table is built from the description, so Fill must have run before this.
        focus.Build(*desc, false, state.focused);
        // Touches are ignored while this is 1, so each test starts with it cleared.
        state.suspended = 0;
    }

    CTouchInput Input() { return CTouchInput(*desc, state, focus); }

    // The posts among the effects, as "message wParam lParam".
    static std::vector<std::string> Posts(const TouchEffects& effects)
    {
        // Keeps the order of the posts and drops other effects, so a comparison checks the message
        // sequence but not the redraws between them. Strings make a mismatch readable in the test
        // output.
        std::vector<std::string> posts;
        for (const TouchEffect& e : effects) {
            if (e.kind == Kind::Post)
                posts.push_back(std::to_string(e.message) + " " + std::to_string(e.wParam) + " " +
                                std::to_string(e.lParam));
        }
        return posts;
    }
    static std::vector<int> Redrawn(const TouchEffects& effects)
    {
        std::vector<int> buttons;
        for (const TouchEffect& e : effects) {
            if (e.kind == Kind::RedrawButton)
                buttons.push_back(e.index);
        }
        return buttons;
    }
    static bool Has(const TouchEffects& effects, Kind kind)
    {
        for (const TouchEffect& e : effects) {
            if (e.kind == kind)
                return true;
        }
        return false;
    }

    // Down, then up at the same point: the posts of both.
    std::vector<std::string> Tap(int x, int y)
    {
        // The posts of Down are collected before Up runs, since Up depends on the state that Down
        // left.
        std::vector<std::string> posts = Posts(Input().Down(x, y));
        for (const std::string& p : Posts(Input().Up(x, y)))
            posts.push_back(p);
        return posts;
    }

    std::unique_ptr<ScreenDesc> desc;
    BrowserState state;
    CFocusTable focus;
};

// `button` is the expected button index, or -1 for a point that lies in no button.
struct HitCase {
    int x, y;
    int button;
};

// TouchInputTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class HitTestTable : public TouchInputTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTestTable, PointsOnTheRightAndBottomEdgesAreOutside)
{
    const HitCase c = GetParam();
    EXPECT_EQ(Input().HitTest(c.x, c.y), c.button) << "(" << c.x << ", " << c.y << ")";
}

INSTANTIATE_TEST_SUITE_P(HomeScreen, HitTestTable,
                         ::testing::Values(HitCase{459, 355, HS_BUTTON_SPEEDOMETER},  // top-left corner
                                           HitCase{614, 397, HS_BUTTON_SPEEDOMETER},  // last pixel inside
                                           HitCase{615, 355, -1},                     // x = 459 + 156
                                           HitCase{459, 398, -1},                     // y = 355 + 43
                                           HitCase{458, 355, -1},
                                           HitCase{151, 140, HS_BUTTON_NAVI},
                                           HitCase{351, 340, HS_BUTTON_NAVI},
                                           HitCase{352, 340, -1},
                                           HitCase{734, 436, HS_BUTTON_SOUND},
                                           HitCase{651, 436, HS_BUTTON_PHONELINK},
                                           HitCase{459, 96, HS_BUTTON_SCREEN_OFF},
                                           HitCase{400, 50, -1}));

TEST_F(TouchInputTest, TapOnTheCornerPressesClicksAndReleases)
{
    // The order is part of the contract: press (1035) comes before touch down (1037), and click
    // (1034) before touch up (1036). Press and click carry the button in wParam, while the two
    // touch messages carry x and y.
    const std::vector<std::string> expected{"1035 0 0", "1037 459 355", "1034 0 0", "1036 459 355"};
    EXPECT_EQ(Tap(459, 355), expected);
    EXPECT_EQ(state.touched, -1);
    EXPECT_EQ(state.pressed[0], 0);
}

TEST_F(TouchInputTest, TapJustRightOfTheButtonOnlyReportsTouchDownAndUp)
{
    // A miss leaves out 1035 and 1034, but the frame still learns where the finger went down and
    // up.
    const std::vector<std::string> expected{"1037 615 355", "1036 615 355"};
    EXPECT_EQ(Tap(615, 355), expected);
}

TEST_F(TouchInputTest, PressDrawsThePressedLookAndTheLiftTheNormalOne)
{
    // The look and the mouse capture go together: the press takes the capture, and the lift
    // releases it and also purges mouse messages.
    const TouchEffects down = Input().Down(20, 210);
    EXPECT_EQ(state.pressed[HS_BUTTON_DMB], 1);
    EXPECT_EQ(Redrawn(down), std::vector<int>{HS_BUTTON_DMB});
    EXPECT_TRUE(Has(down, Kind::Capture));
    const TouchEffects up = Input().Up(20, 210);
    EXPECT_EQ(state.pressed[HS_BUTTON_DMB], 0);
    EXPECT_EQ(Redrawn(up), std::vector<int>{HS_BUTTON_DMB});
    EXPECT_TRUE(Has(up, Kind::ReleaseCapture));
    EXPECT_TRUE(Has(up, Kind::PurgeMouse));
}

TEST_F(TouchInputTest, SlidingFromNavigationToAudioClicksNeither)
{
    Input().Down(200, 200);
    // The point (500, 190) lies on the audio button, yet the move does not press it. Leaving the
    // pressed button resets `touched` to -1, so the lift finds nothing to click and posts just the
    // touch up.
    const TouchEffects move = Input().Move(500, 190);
    EXPECT_EQ(Redrawn(move), std::vector<int>{HS_BUTTON_NAVI});  // back to its normal look
    EXPECT_EQ(state.pressed[HS_BUTTON_NAVI], 0);
    EXPECT_EQ(state.touched, -1);
    const std::vector<std::string> expected{"1036 500 190"};
    EXPECT_EQ(Posts(Input().Up(500, 190)), expected);
}

TEST_F(TouchInputTest, SlidingOutAndBackInIsNoClick)
{
    Input().Down(200, 200);
    Input().Move(10, 10);
    // Coming back does not arm the button again, because `touched` went to -1 on the way out. It
    // takes a new Down to press it.
    Input().Move(200, 200);
    EXPECT_EQ(state.pressed[HS_BUTTON_NAVI], 0);
    const std::vector<std::string> expected{"1036 200 200"};
    EXPECT_EQ(Posts(Input().Up(200, 200)), expected);
}

TEST_F(TouchInputTest, MovingInsideThePressedButtonKeepsIt)
{
    Input().Down(200, 200);
    // Both points lie inside the navigation button, so the move has nothing to redraw.
    EXPECT_TRUE(Redrawn(Input().Move(210, 210)).empty());
    EXPECT_EQ(state.touched, HS_BUTTON_NAVI);
}

TEST_F(TouchInputTest, ASuspendedWindowIgnoresTheTouchButItsLiftPostsTouchUp)
{
    // Down returns before it records a press, so the lift has no button to click. Up does not drop
    // its touch-up post in this state.
    state.suspended = 1;
    const TouchEffects down = Input().Down(459, 355);
    EXPECT_TRUE(down.empty());  // not even the default handling
    EXPECT_EQ(state.pressed[0], 0);
    const std::vector<std::string> expected{"1036 459 355"};
    EXPECT_EQ(Posts(Input().Up(459, 355)), expected);
}

TEST_F(TouchInputTest, TheScreenOffButtonIsPressedAndClickedLikeAnyOther)
{
    // The press and the click carry 28 in wParam for this button, with the same four-message
    // sequence as for the speedometer.
    const std::vector<std::string> expected{"1035 28 0", "1037 460 100", "1034 28 0", "1036 460 100"};
    EXPECT_EQ(Tap(460, 100), expected);
}

TEST_F(TouchInputTest, ATouchOutsideEveryButtonClearsTheFocusAndRedrawsAllButtons)
{
    Input().Down(200, 200);
    Input().Up(200, 200);
    // `state.focused` is an index into the focus table, not a button index, so it has to be looked
    // up there. The entry's id is the button index plus FOCUS_BUTTON_BASE.
    EXPECT_EQ(focus.Entry(state.focused).id, FOCUS_BUTTON_BASE + HS_BUTTON_NAVI);
    Input().Down(400, 50);
    const TouchEffects up = Input().Up(400, 50);
    EXPECT_EQ(state.focused, -1);
    // With the focus gone, the lift asks for one redraw of the whole set instead of naming single
    // buttons.
    EXPECT_TRUE(Has(up, Kind::RedrawAllButtons));
}

TEST_F(TouchInputTest, PressingAnotherButtonRedrawsTheOneThatHadTheFocus)
{
    Input().Down(200, 200);
    Input().Up(200, 200);
    const TouchEffects down = Input().Down(20, 210);
    // The button losing the focus is drawn first, then the newly pressed one. The extra
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(Redrawn(down), (std::vector<int>{HS_BUTTON_NAVI, HS_BUTTON_DMB}));
}

TEST_F(TouchInputTest, AToggleButtonFlipsOnEachTouchAndKeepsItsStateWhenSlidOut)
{
    // The pressed flag runs 1, 0, 1 over the three touches. A lift or a slide leaves a toggle's
    // flag alone, where it would clear that of a plain button.
    desc->buttons[HS_BUTTON_DMB].toggle = 1;
    Input().Down(20, 210);
    Input().Up(20, 210);
    EXPECT_EQ(state.pressed[HS_BUTTON_DMB], 1);
    Input().Down(20, 210);
    Input().Up(20, 210);
    EXPECT_EQ(state.pressed[HS_BUTTON_DMB], 0);
    Input().Down(20, 210);
    Input().Move(400, 50);
    EXPECT_EQ(state.pressed[HS_BUTTON_DMB], 1);
}

TEST_F(TouchInputTest, ClickOnSlideOutPostsTheClickWhenTheFingerLeaves)
{
    desc->buttons[HS_BUTTON_DMB].clickOnSlideOut = 1;
    Input().Down(20, 210);
    // The move itself posts the click (1034, wParam 6). The later lift adds just its touch up, so
    // the gesture gives one click and not two.
    const std::vector<std::string> expected{"1034 6 0"};
    EXPECT_EQ(Posts(Input().Move(400, 50)), expected);
    EXPECT_EQ(Posts(Input().Up(400, 50)), std::vector<std::string>{"1036 400 50"});
}

TEST_F(TouchInputTest, ActivationLetsGoOfEveryPressedButtonButToggles)
{
    desc->buttons[HS_BUTTON_AUDIO].toggle = 1;
    // No Up follows either touch, so two buttons are down when the window is activated: a plain
    // one and a toggle.
    Input().Down(20, 210);
    Input().Down(500, 190);  // toggled on
    // Only the button that was let go of is drawn again; the untouched ones are left alone.
    const TouchEffects effects = Input().Activate();
    // Stops the test here on a wrong count, since effects[0] must not be read from an empty list.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].kind, Kind::RedrawButton);
    EXPECT_EQ(effects[0].index, HS_BUTTON_DMB);
    EXPECT_EQ(state.pressed[HS_BUTTON_DMB], 0);
    EXPECT_EQ(state.pressed[HS_BUTTON_AUDIO], 1);
    EXPECT_EQ(state.touched, -1);
}

TEST_F(TouchInputTest, KeysDoNothingOnTheHomeScreen)
{
    // These are zero and the Windows codes for Enter, Left and Right. None of them may move the
    // focus until it is entered in focusKeys.
    for (UINT key : {0u, 0x0Du, 0x25u, 0x27u}) {
        const TouchEffects effects = Input().Key(key);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].kind, Kind::DefaultHandling);
    }
    EXPECT_EQ(state.focused, -1);
}

TEST_F(TouchInputTest, ConfiguredFocusKeysMoveTheFocusWithWrapAndSelectClicks)
{
    desc->focusKeys[0] = 0x25;  // previous
    desc->focusKeys[1] = 0x27;  // next
    desc->focusKeys[2] = 0x0D;  // select
    // With nothing focused (-1), "previous" goes to the last entry, the screen-off button. "Next"
    // then wraps to the first, the speedometer, and "select" posts its click without a press.
    Input().Key(0x25);
    EXPECT_EQ(focus.Entry(state.focused).id, FOCUS_BUTTON_BASE + HS_BUTTON_SCREEN_OFF);
    Input().Key(0x27);
    EXPECT_EQ(focus.Entry(state.focused).id, FOCUS_BUTTON_BASE + HS_BUTTON_SPEEDOMETER);
    EXPECT_EQ(Posts(Input().Key(0x0D)), std::vector<std::string>{"1034 0 0"});
}

TEST_F(TouchInputTest, ANotConfiguredMessageIsNotPosted)
{
    // A message number of 0 means "do not post". Without this rule the frame would be sent message
    // 0 for the press and for the touch down.
    desc->touchDownMessage = 0;
    desc->pressMessage = 0;
    EXPECT_TRUE(Posts(Input().Down(459, 355)).empty());
}

}  // namespace
