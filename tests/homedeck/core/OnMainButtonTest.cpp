/*
 * Checks what each home-screen button does when `launcher.OnMainButton()` gets its index. The
 * fixture keeps a Wardkeep window open, because the volume bar, the camera query and several
 * buttons go through it. Apart from the volume button itself, the buttons tested first hide the
 * volume bar and then start a program, message a running one or show a popup. State on `global`,
 * such as the voice and phone-link flags, decides whether a button does more than hide the bar.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"
#include "common/WindowNames.h"

using Strings = std::vector<std::string>;

namespace {

// The same message 1236 carries 101 to hide the bar and 100 to toggle it. It heads nearly every
// expected list below.
const std::string kHideVolumeBar = "notify HX_Wardkeep 1236 101 0";

class OnMainButtonTest : public CoreTest {
protected:
    OnMainButtonTest() { OpenTitle(WINDOW_NAME_WARDKEEP); }
};

TEST_F(OnMainButtonTest, VolumeButtonTogglesTheBarWithoutHidingItFirst)
{
    launcher.OnMainButton(16);
    EXPECT_EQ(Events(), Strings{"notify HX_Wardkeep 1236 100 0"});
}

TEST_F(OnMainButtonTest, FmTransmitterAndScreenOffGoToWardkeep)
{
    // The two buttons differ in how they reach Wardkeep: 14 is posted and 28 goes out as a notify,
    // and the log keeps them apart by the first word.
    launcher.OnMainButton(14);
    launcher.OnMainButton(28);
    EXPECT_EQ(Events(), (Strings{kHideVolumeBar, "post HX_Wardkeep SET_Wardkeep_INFO 300 65536", kHideVolumeBar,
                                 "notify HX_Wardkeep SET_Wardkeep_INFO 2 0"}));
}

struct LaunchCase {
    int index;
    std::string start;  // empty: nothing is started
};

class OnMainButtonLaunchTest : public OnMainButtonTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(OnMainButtonLaunchTest, LaunchButtonsDisableTheHomeScreenForTwoSeconds)
{
    unit.wardkeepAnswers[500] = 1;
    // The navigation button starts nothing unless its executable is on the card, so the file is
    // put there for index 3; the other cases are not affected by it.
    unit.PutFile(APP_NAVI_EXE_BUILD_A, {});
    launcher.OnMainButton(GetParam().index);
    // Stops the test here if the log is too short, since the next line would otherwise build a
    // range past its end.
    ASSERT_GE(Events().size(), 3u);
    // Hiding the bar, disabling the home screen and arming timer 12 for 2000 ms must come before
    // the start, so that a second press cannot slip in while the program loads.
    EXPECT_EQ(Strings(Events().begin(), Events().begin() + 3), (Strings{kHideVolumeBar, "home disable", "timer 12 2000"}));
    const Strings starts = EventsStartingWith("start");
    EXPECT_EQ(starts, GetParam().start.empty() ? Strings{} : Strings{GetParam().start});
}

// Indexes 18, 27 and -1 start no program, yet they still disable the home screen and arm its
// timer.
INSTANTIATE_TEST_SUITE_P(Buttons, OnMainButtonLaunchTest,
                         ::testing::Values(LaunchCase{0, "start Speedometer.exe"}, LaunchCase{1, "start PhotoViewer.exe"},
                                           LaunchCase{2, "start AvIn.exe"}, LaunchCase{3, "start NaviA.exe"},
                                           LaunchCase{6, "start Dmb.exe"}, LaunchCase{7, "start MoviePlayer.exe"},
                                           LaunchCase{8, "start AudioPlayer.exe"}, LaunchCase{11, "start TextViewer.exe"},
                                           LaunchCase{12, "start Settings.exe"}, LaunchCase{18, ""},
                                           LaunchCase{27, ""}, LaunchCase{-1, ""}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so -1 is
                             // spelled minus1.
                             const int index = info.param.index;
                             return (index < 0 ? "minus" : "index") + std::to_string(index < 0 ? -index : index);
                         });

TEST_F(OnMainButtonTest, NavigationButtonAsksWithOptionOne)
{
    unit.PutFile(APP_NAVI_EXE_BUILD_A, {});
    launcher.OnMainButton(3);
    EXPECT_FALSE(HasEvent("timer 17 1000"));  // option 1 arms no media notice
    EXPECT_TRUE(HasEvent("start NaviA.exe"));
}

TEST_F(OnMainButtonTest, VoiceButtonNeedsAVoiceModelAndTheLauncherOnTheCard)
{
    // The conditions are lifted one after the other. Without a voice model only the bar is hidden;
    // with one but without the file on the card, popup 15 appears, after the usual camera query;
    // with both, the command is broadcast to all windows and nothing is started from here.
    launcher.OnMainButton(15);
    EXPECT_EQ(Events(), Strings{kHideVolumeBar});

    global.bVoiceModel = 1;
    ForgetEvents();
    launcher.OnMainButton(15);
    EXPECT_EQ(Events(), (Strings{kHideVolumeBar, "send HX_Wardkeep GET_Wardkeep_INFO 4 0", "popup 15 1 0"}));

    unit.PutFile(AppExecutablePath(APP_VOICE), {});
    ForgetEvents();
    launcher.OnMainButton(15);
    EXPECT_EQ(Events(), (Strings{kHideVolumeBar, "post * VANTOR_VOICECOMMAND 0 24"}));
}

TEST_F(OnMainButtonTest, TripButtonStartsTheTripProgramAndReenablesAutomaticStarts)
{
    // The file must be deleted before the program starts, and its content plays no part in that.
    unit.PutTextFile("\\SDMMC DISK\\TRIP\\no_select.txt", "x");
    launcher.OnMainButton(17);
    EXPECT_EQ(Events(), (Strings{kHideVolumeBar, "delete \\SDMMC DISK\\TRIP\\no_select.txt", "start Trip.exe"}));
    EXPECT_FALSE(unit.FileThere("\\SDMMC DISK\\TRIP\\no_select.txt"));
}

TEST_F(OnMainButtonTest, TripButtonShowsTheTripPageWhenTheTripProgramRuns)
{
    // With the window already open nothing is started; the running program gets two notices, 12
    // and then 11, in that order.
    Open(APP_TRIP);
    launcher.OnMainButton(17);
    EXPECT_EQ(Events(), (Strings{kHideVolumeBar, "notify TRIP_MAIN 1527 12 1", "notify TRIP_MAIN 1527 11 1"}));
}

TEST_F(OnMainButtonTest, PhoneLinkButtonNeedsThePhoneLink)
{
    launcher.OnMainButton(13);
    EXPECT_EQ(Events(), Strings{kHideVolumeBar});
}

TEST_F(OnMainButtonTest, PhoneLinkButtonStartsThePhoneLinkAfterClosingTheScreenPrograms)
{
    global.bPhoneLinkInstalled = 1;
    // Set beforehand to show that this button also cancels a movie start that is waiting for the
    // navigation to end.
    launcher.bCheckNaviEndPopup = 1;
    Open(APP_NAVI);
    OpenAll({APP_SPEEDOMETER, APP_MOVIE, APP_DMB});
    // The movie player is listed as a process and also has a window, so it is closed twice: first
    // on its own, followed by a wait of 500 ms, and again in the sweep over the screen programs.
    // The navigation stays open and only receives the value 0 before the phone link starts.
    unit.processes = {"MoviePlayer.exe"};
    launcher.OnMainButton(13);
    EXPECT_EQ(Events(), (Strings{kHideVolumeBar, "post MOVIE_PLAYER WM_CLOSE 0 0", "sleep 500",
                                 "post SPEEDOMETER WM_CLOSE 0 0", "post MOVIE_PLAYER WM_CLOSE 0 0",
                                 "post DMB_MAIN WM_CLOSE 0 0", "copydata NAVI_MAIN 1139 00000000",
                                 "start PhoneLink.exe"}));
    EXPECT_EQ(launcher.bCheckNaviEndPopup, 0);
}

TEST_F(OnMainButtonTest, PhoneLinkButtonBringsARunningPhoneLinkForward)
{
    global.bPhoneLinkInstalled = 1;
    global.nModelClass = 2;
    Open(APP_NAVI);
    // The window already exists, so the expected list has no start: it is shown, brought to the
    // front, given the focus, and the video is switched on.
    OpenTitle("PHONE_LINK", "Dialog");
    launcher.OnMainButton(13);
    EXPECT_EQ(Events(), (Strings{kHideVolumeBar, "show PHONE_LINK 5", "foreground PHONE_LINK", "focus PHONE_LINK",
                                 "phonelink video 1"}));  // model class 2 sends the navigation nothing
}

}  // namespace
