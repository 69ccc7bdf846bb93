// Homedeck coming up on a unit: the home screen's picture after boot, and the start-up
// timeline of the main frame on the virtual clock for each first-application setting.
#include "HomedeckUnit.h"

#include "homescreen/ImageTable.h"

#include <filesystem>
#include <fstream>

namespace {

// Bit 16 of item 300's answer; the low bits hold the preset, so this value alone is preset 0 with
// the power on.
constexpr long kPowerOn = 0x10000;

// An image key with the screen position of the image's top left corner, in the order Shows takes
// them.
struct Placed {
    int key, x, y;
};

TEST_F(HomedeckUnit, TheHomeScreenAfterBootShowsItsButtonsClockAndStatusIcons)
{
    wardkeep = {{100, 5}, {130, 0}, {300, kPowerOn}, {210, 1}};
    Boot();
    Broadcast(10, 5);  // SD card and USB disk present
    Run(100);
    Screenshot("home_after_boot");

    const Placed buttons[] = {{IMG_SPEEDOMETER_NOR, 459, 355}, {IMG_PHOTO_NOR, 459, 271}, {IMG_AVIN_NOR, 632, 96},
                              {IMG_NAVI_NOR, 151, 140},        {IMG_HOME_NOR, 255, 12},   {IMG_OFFICE_NOR, 255, 391},
                              {IMG_DMB_NOR, 10, 204},          {IMG_VIDEO_NOR, 632, 180}, {IMG_MUSIC_NOR, 459, 180},
                              {IMG_SETTING_NOR, 632, 355},     {IMG_FMT_NOR, 568, 436},   {IMG_SOUND_NOR, 734, 436},
                              {IMG_TRIP_NOR, 632, 271},        {IMG_LCD_NOR, 459, 96},    {IMG_LOGO, 269, 102},
                              {IMG_CLOCK_COLON, 117, 16}};
    for (const Placed& p : buttons)
        EXPECT_TRUE(Shows(p.key, p.x, p.y));
    // 13:07 is 01:07 PM.
    EXPECT_TRUE(Shows(IMG_CLOCK_DIGITS, 63, 16, 0, 10));
    // The digit strip has ten frames and the frame number is the digit, so 01:07 reads as frames
    // 0, 1, 0 and 7 from left to right.
    EXPECT_TRUE(Shows(IMG_CLOCK_DIGITS, 90, 16, 1, 10));
    EXPECT_TRUE(Shows(IMG_CLOCK_DIGITS, 129, 16, 0, 10));
    EXPECT_TRUE(Shows(IMG_CLOCK_DIGITS, 156, 16, 7, 10));
    EXPECT_TRUE(Shows(IMG_AMPM, 24, 32, 1, 2));
    EXPECT_TRUE(Shows(IMG_GPS, 675, 17, 0, 2));  // no fix
    // Frame 1 of the two is the lit one; mask 5 lights both SD and USB.
    EXPECT_TRUE(Shows(IMG_SD, 711, 17, 1, 2));
    EXPECT_TRUE(Shows(IMG_USB, 746, 23, 1, 2));
}

}  // namespace

namespace {

// ---- the start-up timeline ----

constexpr char kNaviOnCard[] = "SDMMC DISK/Navi/NaviA.exe";
constexpr char kTripOnCard[] = "SDMMC DISK/TRIP/Trip.exe";

// The parameter is Wardkeep's answer to item 210, the first application. One timeline is common to
// the four values; the switch in the test holds what differs.
class StartupTimeline : public HomedeckUnit, public ::testing::WithParamInterface<int> {
protected:
    // The frame's timers start at t0; the timeline is counted from there.
    void ExpectCommonTimeline()
    {
        const std::int64_t t0 = FrameTimersStart();
        ASSERT_GE(t0, 0);
        EXPECT_EQ(TimeOf({"send Homedeck.exe -> \"HX_Wardkeep\" GET_Wardkeep_INFO 210 0"}), t0 + 1000);
        EXPECT_EQ(TimeOf({"enable \"BrowserWnd\""}), t0 + 2000);
        const std::vector<TraceEvent> reports = Events({"notify Homedeck.exe -> \"HX_Wardkeep\" GET_Wardkeep_INFO 5 0"});
        // Stops here on a wrong count, since the lines below index both entries.
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].ms, static_cast<std::uint64_t>(t0 + 3000));
        EXPECT_EQ(reports[1].ms, static_cast<std::uint64_t>(t0 + 6000));
        EXPECT_EQ(TimeOf({"notify Homedeck.exe -> \"TRIP_MAIN\" 1527 10 0"}), t0 + 5000);
    }
};

TEST_P(StartupTimeline, DecidesAtOneSecondTakesTouchesAtTwoAndReportsTheTripProgramAtThreeAndSix)
{
    const int firstApplication = GetParam();
    wardkeep = {{210, firstApplication}, {200, 0}};
    // Both programs are on the card in every case, so one that does not start was held back by the
    // setting and not by a lacking file.
    PutFile(kNaviOnCard);
    PutFile(kTripOnCard);
    // Reaches past the last report at t0 + 6000 as long as the frame's timers start within the
    // first 1500 ms.
    Boot(7500);
    ExpectCommonTimeline();
    const std::int64_t t0 = FrameTimersStart();
    EXPECT_LE(TimeOf({"start Trip.exe"}), t0);  // at creation, the rear camera being off
    // TimeOf gives -1 for an event that never came, which would pass the upper bound above; this
    // line rules that out.
    EXPECT_GE(TimeOf({"start Trip.exe"}), 0);
    const std::int64_t naviStart = TimeOf({"start NaviA.exe"});
    switch (firstApplication) {
    case 0:
        EXPECT_EQ(naviStart, t0 + 1000);
        break;
    case 1:
        EXPECT_EQ(naviStart, -1);
        break;
    case 2:  // the last state without the navigation: the last media program follows at once
        EXPECT_EQ(TimeOf({"send Homedeck.exe -> \"HX_Wardkeep\" GET_Wardkeep_INFO 200 0"}), t0 + 1000);
        EXPECT_EQ(TimeOf({"send Homedeck.exe -> \"HX_Wardkeep\" GET_Wardkeep_INFO 220 0"}), t0 + 1100);
        EXPECT_EQ(naviStart, -1);
        break;
    case 3:
        EXPECT_EQ(TimeOf({"send Homedeck.exe -> \"TRIP_MAIN\" 1527 12 1"}), t0 + 1000);
        EXPECT_EQ(TimeOf({"send Homedeck.exe -> \"TRIP_MAIN\" 1527 11 1"}), t0 + 1000);
        EXPECT_EQ(naviStart, -1);
        break;
    default:
        FAIL();
    }
}

INSTANTIATE_TEST_SUITE_P(FirstApplication, StartupTimeline, ::testing::Values(0, 1, 2, 3));

TEST_F(HomedeckUnit, TheLastStateWithTheNavigationStartsItAndForbidsTheTripDisplay)
{
    // Item 210 = 2 asks for the last state and item 200 = 1 says that the navigation was part of
    // it; with 200 = 0 the timeline above expects no navigation.
    wardkeep = {{210, 2}, {200, 1}};
    PutFile(kNaviOnCard);
    PutFile(kTripOnCard);
    Boot(3000);
    const std::int64_t t0 = FrameTimersStart();
    EXPECT_EQ(TimeOf({"send Homedeck.exe -> \"TRIP_MAIN\" 1527 12 0"}), t0 + 1000);
    EXPECT_EQ(TimeOf({"start NaviA.exe"}), t0 + 1000);
    // The media program waits for the navigation to be up (not before TID_START_APP).
    EXPECT_EQ(TimeOf({"GET_Wardkeep_INFO 220 0"}), -1);
}

TEST_F(HomedeckUnit, WithTheRearCameraOnAtCreationTheTripProgramWaitsForTheCameraToClose)
{
    wardkeep = {{210, 1}};
    PutFile(kTripOnCard);
    devices->hardware().SetRearCamera(1);
    Boot(7000);
    EXPECT_EQ(TimeOf({"start Trip.exe"}), -1);
    EXPECT_EQ(TimeOf({"GET_Wardkeep_INFO 5 0"}), -1);  // no TID_BOOT_CHECK
    devices->hardware().SetRearCamera(0);
    // From here on only events after the camera closed count, so the earlier -1 results do not mix
    // with the start expected below.
    Mark();
    PostToFrame(1184, 0, 0);  // WM_AVINEVENT: the camera view closed
    // Posting does not advance the virtual clock, so this is still the moment the frame got the
    // message; the program is due 500 ms later, inside the 600 ms run.
    const std::int64_t closed = static_cast<std::int64_t>(kernel->now());
    Run(600);
    EXPECT_EQ(TimeOf({"start Trip.exe"}), closed + 500);
}

}  // namespace

namespace {

TEST_F(HomedeckUnit, AMissingImageIsLoggedOnceAndTheRestOfTheScreenIsThere)
{
    // SetUp has already laid out the images, and Homedeck reads them only once booted, so the file
    // has to go between the two.
    std::filesystem::remove(root / "ResidentFlash" / "System" / "Images" / "Homedeck" / "dmb_nor.bmp");
    wardkeep = {{210, 1}};
    Boot();
    // The count without a file name shows that no other image is missing; the next one shows that
    // the single line is about this file.
    EXPECT_EQ(LogCount("Image not found: "), 1);
    EXPECT_EQ(LogCount("Image not found: \\ResidentFlash\\System\\Images\\Homedeck\\dmb_nor.bmp"), 1);
    EXPECT_TRUE(Shows(IMG_NAVI_NOR, 151, 140));
    // Where the DMB button would be, the background shows.
    EXPECT_EQ(PixelsUnlike(IMG_BACKGROUND, 0, 0, 10, 204, 120, 281), 0);
}

}  // namespace
