// Touches on the home screen of a running Homedeck, through the unit's touch driver: what the
// frame is told, what it does with it, and the press feedback on the screen.
#include "HomedeckUnit.h"

#include "homescreen/ImageTable.h"

namespace {

using unitkernel::TouchKind;

class HomeScreenTouch : public HomedeckUnit {
protected:
    void SetUp() override
    {
        HomedeckUnit::SetUp();
        wardkeep = {{210, 1}};
        Boot(3000);  // the home screen takes touches from 2 s after the frame's creation on
        ASSERT_TRUE(Enabled("BrowserWnd"));
        Mark();
    }

    // The home screen's posts to the frame, in order, as "1035 0 0".
    std::vector<std::string> Notices() const
    {
        std::vector<std::string> out;
        for (const TraceEvent& e : Events({"post Homedeck.exe -> \"HX_HOMEDECK\" 103"}))
            out.push_back(e.text.substr(e.text.find("103")));
        return out;
    }
    bool KeyClicked() const { return Has({"post Homedeck.exe -> \"WAVE_SOUND\" 1254 1 0"}); }
};

TEST_F(HomeScreenTouch, TheCornerOfTheSpeedometerButtonIsInside)
{
    Tap(459, 355);
    const std::vector<std::string> expected{"1035 0 0", "1037 459 355", "1034 0 0", "1036 459 355"};
    EXPECT_EQ(Notices(), expected);
    EXPECT_TRUE(KeyClicked());
    EXPECT_TRUE(Has({"start Speedometer.exe"}));
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" 1236 101 0"}));  // volume bar hidden
    EXPECT_TRUE(Has({"disable \"BrowserWnd\""}));
}

TEST_F(HomeScreenTouch, JustRightOfItIsOutside)
{
    Tap(615, 355);
    const std::vector<std::string> expected{"1037 615 355", "1036 615 355"};
    EXPECT_EQ(Notices(), expected);
    EXPECT_FALSE(KeyClicked());
    EXPECT_FALSE(Has({"start "}));
}

TEST_F(HomeScreenTouch, ThePressedLookShowsWhileTheFingerIsDownAndGoesWhenItLifts)
{
    Touch(TouchKind::Down, 30, 220);
    EXPECT_TRUE(Shows(IMG_DMB_PRESS, 10, 204));
    Screenshot("touch_dmb_pressed");
    Touch(TouchKind::Move, 400, 60);  // slid out: no click, the normal look comes back
    EXPECT_TRUE(Shows(IMG_DMB_NOR, 10, 204));
    Touch(TouchKind::Up, 400, 60);
    const std::vector<std::string> expected{"1035 6 0", "1037 30 220", "1036 400 60"};
    EXPECT_EQ(Notices(), expected);
    EXPECT_FALSE(Has({"start Dmb.exe"}));
}

TEST_F(HomeScreenTouch, SlidingFromNavigationToAudioClicksNeither)
{
    Touch(TouchKind::Down, 200, 200);
    Touch(TouchKind::Move, 500, 190);
    Touch(TouchKind::Up, 500, 190);
    EXPECT_TRUE(Events({"post Homedeck.exe -> \"HX_HOMEDECK\" 1034"}).empty());
}

TEST_F(HomeScreenTouch, TapsQueuedWhileTheWindowWasBusyAreDropped)
{
    // Two taps reach the queue before Homedeck gets to run: the first lift drops the second.
    kernel->touch(TouchKind::Down, 459, 355);
    kernel->touch(TouchKind::Up, 459, 355);
    kernel->touch(TouchKind::Down, 632, 355);
    kernel->touch(TouchKind::Up, 632, 355);
    kernel->runUntilIdle();
    const std::vector<std::string> expected{"1035 0 0", "1037 459 355", "1034 0 0", "1036 459 355"};
    EXPECT_EQ(Notices(), expected);
    EXPECT_FALSE(Has({"start Settings.exe"}));
}

TEST_F(HomeScreenTouch, TheScreenOffButtonMakesNoClickSound)
{
    Tap(460, 100);
    const std::vector<std::string> expected{"1035 28 0", "1037 460 100", "1034 28 0", "1036 460 100"};
    EXPECT_EQ(Notices(), expected);
    EXPECT_FALSE(KeyClicked());
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 2 0"}));  // LCD off
}

TEST_F(HomeScreenTouch, AfterALaunchTheHomeScreenTakesNoTouchForTwoSeconds)
{
    Tap(459, 355);
    // The speedometer comes up over the home screen; once it is gone, the home screen is
    // still disabled until 2 s after the tap.
    kernel->post("unit", "SPEEDOMETER", 0x0010, 0, 0);  // WM_CLOSE
    kernel->runUntilIdle();
    ASSERT_FALSE(Exists("SPEEDOMETER"));
    Mark();
    Run(1900);
    Tap(632, 355);
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(Has({"input down 632 355 dropped"}));
    Run(200);
    Tap(632, 355);
    EXPECT_FALSE(Notices().empty());
}

TEST_F(HomeScreenTouch, TheFrameRestartsTheScreenSaverCountdownOnEveryLift)
{
    wardkeep[530] = 2;
    SetWardkeepAnswer(530, 2);
    Run(290000);  // the countdown runs from the frame's creation
    Mark();
    Tap(400, 60);  // no button: only the touch-up restarts it
    Run(20000);
    EXPECT_FALSE(Has({"GET_Wardkeep_INFO 530 0"}));
    Run(281000);
    EXPECT_TRUE(Has({"GET_Wardkeep_INFO 530 0"}));
}

}  // namespace
