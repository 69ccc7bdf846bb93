// Wardkeep's broadcasts reaching a running Homedeck: the sound and FM buttons, the storage
// indicators and the screen-saver countdown.
#include "HomedeckUnit.h"

#include "homescreen/ImageTable.h"

namespace {

constexpr std::int64_t kMuted = 1 << 16;
constexpr std::int64_t kOn = 1 << 16;

class Broadcasts : public HomedeckUnit {
protected:
    void SetUp() override
    {
        HomedeckUnit::SetUp();
        wardkeep = {{210, 1}, {130, 0}, {300, kOn}, {100, 5}};
        Boot(3000);
        Mark();
    }
    void Paint() { Run(50); }  // the invalidated home screen paints
};

TEST_F(Broadcasts, VolumeAndMuteSetTheSoundButtonAndTellTheOtherPrograms)
{
    Broadcast(100, 5 | kMuted);
    Paint();
    EXPECT_TRUE(Has({"send Homedeck.exe -> \"HX_Wardkeep\" GET_Wardkeep_INFO 130 0 = 0"}));
    EXPECT_TRUE(Has({"send Homedeck.exe -> \"HX_Wardkeep\" RMSG_SELKA 1011 1"}));
    EXPECT_TRUE(Shows(IMG_MUTE_NOR, 734, 436));
    Mark();
    Broadcast(100, 6);
    Paint();
    EXPECT_TRUE(Has({"RMSG_SELKA 1011 0"}));
    EXPECT_TRUE(Shows(IMG_SOUND_NOR, 734, 436));
}

TEST_F(Broadcasts, WithAutomaticVolumeOnTheSoundButtonShowsItAndNothingElseHappens)
{
    SetWardkeepAnswer(130, 1);
    Mark();
    Broadcast(100, 5 | kMuted);
    Paint();
    EXPECT_FALSE(Has({"RMSG_SELKA"}));
    EXPECT_TRUE(Shows(IMG_AVC_NOR, 734, 436));
}

TEST_F(Broadcasts, TheAutomaticVolumeBroadcastSwitchesBetweenItsLookAndTheMuteState)
{
    Broadcast(100, 5 | kMuted);
    Broadcast(130, 5 | kOn);
    Paint();
    EXPECT_TRUE(Shows(IMG_AVC_NOR, 734, 436));
    Broadcast(130, 5);
    Paint();
    EXPECT_TRUE(Shows(IMG_MUTE_NOR, 734, 436));  // still muted
}

TEST_F(Broadcasts, TheFmTransmitterButtonFollowsItsPower)
{
    EXPECT_TRUE(Shows(IMG_FMT_NOR, 568, 436));
    Broadcast(300, 3);  // preset 3, power off
    Paint();
    EXPECT_TRUE(Shows(IMG_FMT_OFF_NOR, 568, 436));
    Broadcast(300, 3 | kOn);
    Paint();
    EXPECT_TRUE(Shows(IMG_FMT_NOR, 568, 436));
}

TEST_F(Broadcasts, StorageMasksSetTheSdAndUsbIndicatorsOnlyForKnownMasks)
{
    Broadcast(10, 5);
    EXPECT_TRUE(Shows(IMG_SD, 711, 17, 1, 2));
    EXPECT_TRUE(Shows(IMG_USB, 746, 23, 1, 2));
    Broadcast(10, 7 | 5 << 16);  // not a mask the indicators know: they stay
    EXPECT_TRUE(Shows(IMG_SD, 711, 17, 1, 2));
    EXPECT_TRUE(Shows(IMG_USB, 746, 23, 1, 2));
    Broadcast(10, 1 | 7 << 16);  // the USB disk went (its notice pops up over the middle)
    EXPECT_TRUE(Shows(IMG_SD, 711, 17, 1, 2));
    EXPECT_TRUE(Shows(IMG_USB, 746, 23, 0, 2));
}

TEST_F(Broadcasts, AScreenSaverTypeOfZeroStopsTheCountdownUntilTheNextTouch)
{
    SetWardkeepAnswer(530, 0);
    Broadcast(530, 0);
    Run(310000);
    EXPECT_FALSE(Has({"GET_Wardkeep_INFO 530 0"}));
    Tap(400, 60);  // a lift starts it again; the saver then asks and stops once more
    Run(301000);
    EXPECT_EQ(Events({"GET_Wardkeep_INFO 530 0"}).size(), 1u);
    Run(301000);
    EXPECT_EQ(Events({"GET_Wardkeep_INFO 530 0"}).size(), 1u);
}

TEST_F(Broadcasts, AScreenSaverTypeAboveZeroStartsTheSpeedometerAfterFiveMinutes)
{
    SetWardkeepAnswer(530, 2);
    Broadcast(530, 2);
    Run(299000);
    EXPECT_FALSE(Has({"start Speedometer.exe"}));
    Run(2000);
    EXPECT_TRUE(Has({"start Speedometer.exe"}));
}

}  // namespace
