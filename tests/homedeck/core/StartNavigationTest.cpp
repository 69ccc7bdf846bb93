/*
 * Checks `launcher.StartNavigation()`, which either starts the navigation or ends early with a
 * popup, a question or nothing. The fixture supplies what the normal path needs, an open Wardkeep
 * window and the default executable on the card. Each test then changes one condition and compares
 * the whole log, so an early end also proves that no start slipped through.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"
#include "common/WindowNames.h"

using Strings = std::vector<std::string>;

namespace {

class StartNavigationTest : public CoreTest {
protected:
    StartNavigationTest()
    {
        OpenTitle(WINDOW_NAME_WARDKEEP);
        unit.PutFile(APP_NAVI_EXE_BUILD_A, {});
    }
};

TEST_F(StartNavigationTest, StartsTheNavigationAndTellsTheOthers)
{
    // The trip program is told with a send before the start, so it has handled the notice by then.
    // The others hear of it only afterwards: DMB and audio get message 1146, and the settings
    // window is closed.
    OpenAll({APP_TRIP, APP_DMB, APP_AUDIO, APP_SETTING});
    launcher.StartNavigation(0);
    EXPECT_EQ(Events(), (Strings{
                            "send TRIP_MAIN 1530 0 0",
                            "start NaviA.exe",
                            "post DMB_MAIN 1146 119 0",
                            "post AUDIO_PLAYER 1146 119 0",
                            "post SETTINGS WM_CLOSE 0 0",
                            "timer 17 1000",
                        }));
    // A fresh `global` holds 5 here, so the 0 is written by the start.
    EXPECT_EQ(global.nNaviState, 0);
}

TEST_F(StartNavigationTest, OptionOneArmsNoMediaNotice)
{
    launcher.StartNavigation(1);
    EXPECT_EQ(Events(), Strings{"start NaviA.exe"});
}

TEST_F(StartNavigationTest, ModelProfileChoosesTheExecutable)
{
    global.ApplicationTable().SetNaviExecutable(APP_NAVI_EXE_BUILD_D);
    // Both executables are now on the card, so it is the application table that decides and not
    // the file that happens to exist.
    unit.PutFile(APP_NAVI_EXE_BUILD_D, {});
    launcher.StartNavigation(1);
    EXPECT_EQ(Events(), Strings{"start Navi2.exe"});
}

TEST_F(StartNavigationTest, WithoutTheExecutableAsksToCheckTheCard)
{
    // Only build A is on the card, so the chosen build B is missing. The AV-in viewer is closed
    // all the same, before popup 0 appears.
    global.ApplicationTable().SetNaviExecutable(APP_NAVI_EXE_BUILD_B);
    Open(APP_AVIN);
    launcher.StartNavigation(0);
    EXPECT_EQ(Events(), (Strings{"post AVIN_VIEWER WM_CLOSE 0 0", "notify HX_Wardkeep SET_Wardkeep_INFO 200 0",
                                 "send HX_Wardkeep GET_Wardkeep_INFO 4 0", "popup 0 1 0"}));
}

TEST_F(StartNavigationTest, RunningMovieMakesTheMessagePopupAskFirst)
{
    unit.processes = {"MoviePlayer.exe"};  // running, its window not up yet
    launcher.StartNavigation(0);
    EXPECT_EQ(Events(), Strings{"start MsgPopup.exe NAVI0"});
    EXPECT_TRUE(unit.DebugContains("VIDEO_BTN !! bCheckNaviEndPopup == false"));
}

TEST_F(StartNavigationTest, NothingWhileAMovieStartWaitsForTheNavigationToEnd)
{
    // The flag alone ends the call, although the executable and the Wardkeep window are there.
    launcher.bCheckNaviEndPopup = 1;
    launcher.StartNavigation(0);
    EXPECT_TRUE(Events().empty());
}

}  // namespace
