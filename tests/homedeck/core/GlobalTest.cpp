/*
 * Checks the shared state object `global` on a simulated unit: a test sets up windows, files and
 * the local time through `unit`, calls a method, and compares the ordered log that `Events()`
 * returns. Since that list is matched whole, an extra, missing or reordered message fails the test
 * just as a wrong value does. Windows have to be opened before the call, because the senders look
 * for their target at that moment. `ForgetEvents()` separates the preparation from the step under
 * test.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"
#include "common/WindowNames.h"

using Strings = std::vector<std::string>;

namespace {

// ---- popups ----

TEST_F(CoreTest, PopupIsShownUnlessTheRearCameraPictureIsUp)
{
    OpenTitle(WINDOW_NAME_WARDKEEP);
    global.ShowPopup(12, 1, 0);
    // A 1 as the answer to query 4 means the camera picture is up. The second call therefore
    // leaves only its query in the log and no `popup 13`, which shows that the answer is asked for
    // again at each popup and not remembered from the first one.
    unit.wardkeepAnswers[4] = 1;
    global.ShowPopup(13, 1, 0);
    EXPECT_EQ(Events(), (Strings{"send HX_Wardkeep GET_Wardkeep_INFO 4 0", "popup 12 1 0",
                                 "send HX_Wardkeep GET_Wardkeep_INFO 4 0"}));
}

TEST_F(CoreTest, WithoutWardkeepTheCameraCountsAsOffAndEveryAnswerAsZero)
{
    // No Wardkeep window is open here, so the log holds no query before the popup, and the setting
    // read below falls back to 0.
    global.ShowPopup(3, 1, 0);
    EXPECT_EQ(Events(), Strings{"popup 3 1 0"});
    EXPECT_EQ(global.GetCautionSetting(), 0);
}

TEST_F(CoreTest, PopupBeforeTheFrameExistsIsOnlyTraced)
{
    global.AttachShell(nullptr);
    global.ShowPopup(0, 1, 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(unit.DebugContains("popup 0 (1, 0) asked for before the main frame exists"));
}

// ---- the navigation senders ----

TEST_F(CoreTest, NavigationNoticesAndValues)
{
    Open(APP_NAVI);
    // Of the codes tried, 0 gives 1134 and 1 gives 1135, while 2 and 5 both give 1136.
    global.NotifyNavigation(0);
    global.NotifyNavigation(1);
    global.NotifyNavigation(2);
    global.NotifyNavigation(5);
    // The value travels as a 32-bit integer in little-endian byte order: 2 is logged as 02000000
    // and -1 as ffffffff.
    global.SendNavigationValue(2);
    global.SendNavigationValue(-1);
    EXPECT_EQ(Events(), (Strings{"copydata NAVI_MAIN 1134", "copydata NAVI_MAIN 1135", "copydata NAVI_MAIN 1136",
                                 "copydata NAVI_MAIN 1136", "copydata NAVI_MAIN 1139 02000000",
                                 "copydata NAVI_MAIN 1139 ffffffff"}));
}

TEST_F(CoreTest, NavigationMediaNumbersDifferFromTheMediaCodes)
{
    Open(APP_NAVI);
    // The payload is two 32-bit little-endian numbers, the navigation's own media number and the
    // on flag. Codes 1, 2, 3 and 4 become 2, 0, 1 and 3; codes 0 and 5 have no counterpart and
    // send nothing, so six calls leave four messages.
    for (int code : {1, 2, 3, 4, 0, 5})
        global.NotifyNavigationMedia(code, 1);
    global.NotifyNavigationMedia(3, 2);  // only 1 counts as on
    EXPECT_EQ(Events(), (Strings{"copydata NAVI_MAIN 1088 0200000001000000", "copydata NAVI_MAIN 1088 0000000001000000",
                                 "copydata NAVI_MAIN 1088 0100000001000000", "copydata NAVI_MAIN 1088 0300000001000000",
                                 "copydata NAVI_MAIN 1088 0100000000000000"}));
}

TEST_F(CoreTest, NothingGoesToAMissingNavigation)
{
    // With no navigation window the direct sender answers 0, and the two notice methods drop their
    // message without logging anything.
    EXPECT_EQ(global.SendToNavigation(1137, 0, nullptr), 0);
    global.NotifyNavigation(2);
    global.NotifyNavigationMedia(1, 1);
    EXPECT_TRUE(Events().empty());
}

// ---- the clock ----

struct ClockCase {
    // Given in 24-hour form; the events below hold the converted digits.
    WORD hour;
    WORD minute;
    Strings events;
};

class ClockTest : public CoreTest, public ::testing::WithParamInterface<ClockCase> {};

// Indicators 4 to 7 take the four digits, and indicator 9 is 0 before noon and 1 from noon on.
// 13:07 is shown as 0 1 0 7, yet the broadcast and `stClockShown` keep hour 13.
TEST_P(ClockTest, ForcedUpdateShowsTwelveHourDigitsAndBroadcastsTheTwentyFourHourTime)
{
    unit.localTime.wHour = GetParam().hour;
    unit.localTime.wMinute = GetParam().minute;
    global.UpdateClock(1);
    EXPECT_EQ(Events(), GetParam().events);
    EXPECT_EQ(global.stClockShown.wHour, GetParam().hour);
}

// Hours 0 and 12 are the edges of the conversion: both show 12, and only indicator 9 tells them
// apart. The name generator builds names such as at13h7, so two cases must not share the same hour
// and minute.
INSTANTIATE_TEST_SUITE_P(
    Times, ClockTest,
    ::testing::Values(ClockCase{0, 5,
                                {"indicator 9 0", "indicator 4 1", "indicator 5 2", "indicator 6 0", "indicator 7 5",
                                 "send * TIME_CHANGE 0 5"}},
                      ClockCase{12, 0,
                                {"indicator 9 1", "indicator 4 1", "indicator 5 2", "indicator 6 0", "indicator 7 0",
                                 "send * TIME_CHANGE 12 0"}},
                      ClockCase{13, 7,
                                {"indicator 9 1", "indicator 4 0", "indicator 5 1", "indicator 6 0", "indicator 7 7",
                                 "send * TIME_CHANGE 13 7"}}),
    [](const auto& info) { return "at" + std::to_string(info.param.hour) + "h" + std::to_string(info.param.minute); });

TEST_F(CoreTest, ClockUpdatesOnlyWhenTheMinuteChanged)
{
    unit.localTime.wHour = 13;
    unit.localTime.wMinute = 7;
    global.UpdateClock(1);
    ForgetEvents();
    // Only the seconds move, so the unforced update must stay silent; the next step changes the
    // minute and expects the broadcast again.
    unit.localTime.wSecond = 40;
    global.UpdateClock(0);
    EXPECT_TRUE(Events().empty());
    unit.localTime.wMinute = 8;
    global.UpdateClock(0);
    EXPECT_EQ(Events().back(), "send * TIME_CHANGE 13 8");
    EXPECT_EQ((std::vector<int>(global.nClockDigits, global.nClockDigits + 4)), (std::vector<int>{0, 1, 0, 8}));
}

// ---- state ----

TEST_F(CoreTest, MediaFlagsAreKeptPerCodeOneToThree)
{
    global.SetMediaActive(MEDIA_MOVIE, 1);
    // Codes 4 and 0 lie just outside the valid range 1 to 3 on either side; both must be ignored
    // and not index past the flags.
    global.SetMediaActive(4, 1);
    global.SetMediaActive(0, 1);
    EXPECT_EQ(global.IsMediaActive(MEDIA_MOVIE), 1);
    EXPECT_EQ(global.IsMediaActive(MEDIA_AUDIO), 0);
    EXPECT_EQ(global.IsMediaActive(MEDIA_DMB), 0);
    EXPECT_EQ(global.IsMediaActive(4), 0);
    EXPECT_EQ(global.dwBootTick, 0u);  // a stray code writes nothing beside the flags
}

TEST_F(CoreTest, FreshStateMatchesTheRecordsInitialValues)
{
    EXPECT_EQ(global.nNaviState, 5);
    EXPECT_EQ(global.uiCurrentInput, 0u);
    EXPECT_EQ(global.nModelClass, 0);
    EXPECT_EQ(launcher.bCheckNaviEndPopup, 0);
    global.SetYesNoPopupResult(1);
    EXPECT_EQ(global.nYesNoResult, 1);
}

TEST_F(CoreTest, CardFoldersAreRemovedDeepestFirstAndTheLastRemovalCounts)
{
    // This also creates the parent folders, so three removals succeed on the way up. ScreenSaver
    // was never made and fails, which does not stop the sequence. The result is 0 because the
    // card's root, removed last, is not empty.
    unit.MakeFolder("\\SDMMC DISK\\Selka\\User\\Selka3D");
    unit.PutFile("\\SDMMC DISK\\Navi\\NaviA.exe", {});
    EXPECT_EQ(global.RemoveCardFolders(), 0);  // the card still holds the navigation
    EXPECT_EQ(Events(), (Strings{"rmdir \\SDMMC DISK\\ScreenSaver (failed)", "rmdir \\SDMMC DISK\\Selka\\User\\Selka3D",
                                 "rmdir \\SDMMC DISK\\Selka\\User", "rmdir \\SDMMC DISK\\Selka",
                                 "rmdir \\SDMMC DISK (failed)"}));
    EXPECT_TRUE(unit.FileThere("\\SDMMC DISK\\Navi\\NaviA.exe"));
}

}  // namespace
