/*
 * Checks launcher.ExtProcessing, which handles a request to show a program type. It first sets the
 * phone link aside or kills it, then closes viewers, then closes whatever conflicts with the type,
 * and finally starts the program or brings its running window forward. A table covers the close
 * order per type, with and without navigation; the remaining tests cover whole event sequences,
 * refusals, popups and the option argument. Flags in launcher, global and shell.voice carry a
 * decision from one request to the next, so several tests check them after the call.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"
#include "common/WindowNames.h"

using Strings = std::vector<std::string>;

namespace {

const std::string MANUAL = "MANUAL_VIEWER";
const std::string PHOTO = "PHOTO_VIEWER";
const std::string TEXT = "TEXT_VIEWER";
const std::string AVIN = "AVIN_VIEWER";
const std::string SETTINGS = "SETTINGS";
const std::string MOVIE = "MOVIE_PLAYER";
const std::string DMB = "DMB_MAIN";
// The suffix marks a close sent with wParam 1, for which CloseApp waits until the DMB process ends
// on model classes 2 and 3. The plain name is a close with wParam 0.
const std::string DMB_WAITED = "DMB_MAIN/1";
const std::string AUDIO = "AUDIO_PLAYER";
const std::string TPEG = "TPEG_SHELL";
const std::string SPEEDO = "SPEEDOMETER";
const std::string NAVI = "NAVI_MAIN";

// ---- the close lists: every program that can be closed runs, with and without navigation ----

struct CloseListCase {
    UINT type;
    // Whether the navigation window is open, which lengthens the list for some types and makes the
    // movie request fail.
    bool navi;
    Strings closes;
    // The return value of ExtProcessing: 0 where the request is refused, 1 otherwise.
    int result;
};

// The viewers that most types close before anything of their own. The photo and text types leave
// themselves out and close the other viewer later in their own part, and the settings type closes
// just the manual.
const Strings kPrologue = {MANUAL, PHOTO, TEXT};

// A name can occur twice in a row, such as PHOTO for APP_AVIN: the prologue closes it, then the
// type's own part does so again, because a posted close does not remove the window in the
// simulated unit. The order is part of the expectation. A type with no close list of its own, such
// as 28 or 40, shows the bare prologue.
const CloseListCase kCloseLists[] = {
    {APP_SPEEDOMETER, false, kPrologue, 1},
    {APP_SPEEDOMETER, true, kPrologue, 1},
    {APP_PHOTO, false, {MANUAL, AVIN, SETTINGS, TEXT}, 1},
    {APP_PHOTO, true, {MANUAL, AVIN, SETTINGS, TEXT, MOVIE, DMB, AUDIO}, 1},
    {APP_AVIN, false, kPrologue + Strings{DMB, MOVIE, SETTINGS, PHOTO, TEXT, AUDIO}, 1},
    {APP_AVIN, true, kPrologue + Strings{DMB, MOVIE, SETTINGS, PHOTO, TEXT, AUDIO}, 1},
    // Without the navigation the running movie makes the message popup ask first.
    {APP_NAVI, false, kPrologue, 1},
    {APP_NAVI, true, kPrologue + Strings{AVIN}, 1},
    {APP_NAVI_HOME, false, kPrologue, 1},
    {APP_NAVI_HOME, true, kPrologue + Strings{AVIN}, 1},
    {APP_NAVI_ALT, false, kPrologue, 1},
    {APP_NAVI_ALT, true, kPrologue + Strings{AVIN}, 1},
    {APP_DMB, false, kPrologue + Strings{AVIN, TPEG, MOVIE, SETTINGS, AUDIO}, 1},
    {APP_DMB, true, kPrologue + Strings{AVIN, TPEG, MOVIE, SETTINGS, AUDIO, PHOTO, TEXT}, 1},
    {APP_MOVIE, false, kPrologue + Strings{AVIN, DMB_WAITED, AUDIO, SETTINGS}, 1},
    {APP_MOVIE, true, kPrologue, 0},  // refused while the navigation runs
    {APP_AUDIO, false, kPrologue + Strings{AVIN, DMB_WAITED, MOVIE, SETTINGS}, 1},
    {APP_AUDIO, true, kPrologue + Strings{AVIN, DMB_WAITED, MOVIE, SETTINGS, PHOTO, TEXT}, 1},
    {APP_MANUAL, false, kPrologue + Strings{PHOTO}, 1},
    {APP_MANUAL, true, kPrologue + Strings{PHOTO, MOVIE, DMB, AUDIO}, 1},
    {APP_NAVI_MANUAL, false, kPrologue + Strings{PHOTO}, 1},
    {APP_NAVI_MANUAL, true, kPrologue + Strings{PHOTO, MOVIE, DMB, AUDIO}, 1},
    {APP_TEXT, false, {MANUAL, AVIN, PHOTO}, 1},
    {APP_TEXT, true, {MANUAL, AVIN, PHOTO, DMB, MOVIE, AUDIO}, 1},
    {APP_SETTING, false, {MANUAL}, 0},  // refused while the settings program runs
    {APP_SETTING, true, {MANUAL}, 0},
    {APP_PHONELINK, false, kPrologue, 1},
    {APP_TRIP, true, kPrologue, 1},
    {APP_TPEGPARSER, false, kPrologue, 1},
    {APP_MSGPOPUP_XLK, true, kPrologue, 1},
    {28, false, kPrologue, 1},
    {APP_HOME, false, kPrologue + Strings{AVIN, SETTINGS, SPEEDO, PHOTO, TEXT}, 1},
    {APP_HOME, true, kPrologue + Strings{AVIN, SETTINGS, SPEEDO, PHOTO, TEXT}, 1},
    {40, false, kPrologue, 1},
};

class ExtProcessingCloseListTest : public CoreTest, public ::testing::WithParamInterface<CloseListCase> {};

TEST_P(ExtProcessingCloseListTest, ClosesInOrder)
{
    // Everything that could be closed is open, so a close that is missing from the result was
    // really not requested.
    OpenAll({APP_SPEEDOMETER, APP_PHOTO, APP_AVIN, APP_DMB, APP_MOVIE, APP_AUDIO, APP_MANUAL, APP_TEXT, APP_SETTING,
             APP_TPEGSHELL});
    if (GetParam().navi)
        Open(APP_NAVI);
    // Without these files the two manual types would stop after the prologue with a popup, and the
    // rest of their lists would not be reached.
    unit.PutFile(APP_USER_MANUAL_FILE, {});
    unit.PutFile(APP_NAVI_MANUAL_2D_FILE, {});
    EXPECT_EQ(launcher.ExtProcessing(GetParam().type, 0), GetParam().result);
    EXPECT_EQ(Closes(), GetParam().closes);
}

// Builds names such as type28_alone. GoogleTest needs unique names within a suite, so a type may
// appear at most once with navigation and once without.
INSTANTIATE_TEST_SUITE_P(Types, ExtProcessingCloseListTest, ::testing::ValuesIn(kCloseLists), [](const auto& info) {
    return "type" + std::to_string(info.param.type) + (info.param.navi ? "_withNavi" : "_alone");
});

// ---- whole sequences ----

class ExtProcessingTest : public CoreTest {
protected:
    // Opens the two windows that receive the setting queries and the voice prompt, so that those
    // messages appear among the events.
    ExtProcessingTest()
    {
        OpenTitle(WINDOW_NAME_WARDKEEP);
        OpenTitle(AppWindowName(APP_VOICEPROMPT));
        unit.wardkeepAnswers[500] = 1;  // no driving caution unless a test asks for it
    }
};

// Answer 0 to query 500 asks for the caution. Query 4 comes directly before the popup because its
// answer can suppress it, as the next test shows. The program is started in the same call, without
// waiting for the popup to be answered.
TEST_F(ExtProcessingTest, DmbStartShowsTheDrivingCautionWhenTheSettingAsks)
{
    unit.wardkeepAnswers[500] = 0;
    EXPECT_EQ(launcher.ExtProcessing(APP_DMB, 0), 1);
    EXPECT_EQ(Events(), (Strings{
                            "killtimer 24",
                            "send HX_Wardkeep GET_Wardkeep_INFO 500 0",
                            "post VOICE_PROMPT 1254 100 508",
                            "send HX_Wardkeep GET_Wardkeep_INFO 4 0",
                            "popup 1 1 0",
                            "home disable",
                            "timer 30 1500",
                            "start Dmb.exe",
                        }));
    EXPECT_EQ(global.bCautionShown, 1);
    EXPECT_TRUE(unit.DebugContains("[CGui_Main::ExtProcessing - 921] ExtProcessing\r\n"));
}

TEST_F(ExtProcessingTest, CautionPopupIsSuppressedUnderTheRearCameraButTheStartGoesOn)
{
    unit.wardkeepAnswers[500] = 0;
    // Query 4 reports the rear camera; answer 1 holds back the popup alone.
    unit.wardkeepAnswers[4] = 1;
    launcher.ExtProcessing(APP_DMB, 0);
    EXPECT_TRUE(EventsStartingWith("popup").empty());
    EXPECT_TRUE(HasEvent("timer 30 1500"));
    EXPECT_TRUE(HasEvent("start Dmb.exe"));
}

// The movie start takes the 5 and resets the argument to -1 and the flag to 0, so the audio start
// that follows has a bare command line.
TEST_F(ExtProcessingTest, PendingMediaArgumentIsUsedOnceForTheNextMediaStart)
{
    shell.voice.nMediaArg = 5;
    shell.voice.bMediaArgPending = 1;
    launcher.ExtProcessing(APP_MOVIE, 0);
    launcher.ExtProcessing(APP_AUDIO, 0);
    EXPECT_EQ(EventsStartingWith("start"), (Strings{"start MoviePlayer.exe 5", "start AudioPlayer.exe"}));
    EXPECT_EQ(shell.voice.nMediaArg, -1);
    EXPECT_EQ(shell.voice.bMediaArgPending, 0);
}

// A running program is not started again: the navigation is raised twice and told with 1326, then
// the DMB window gets message 1236. With option 1, as in the next test, one of the two raises is
// left out.
TEST_F(ExtProcessingTest, RunningDmbComesForwardBesideTheNavigation)
{
    Open(APP_NAVI);
    Open(APP_DMB);
    launcher.ExtProcessing(APP_DMB, 0);
    const Strings expected = Strings{"killtimer 24", "copydata NAVI_MAIN 1136"} + Raised(NAVI) + Raised(NAVI) +
                             Strings{"copydata NAVI_MAIN 1326", "send DMB_MAIN 1236 1 0"};
    EXPECT_EQ(Events(), expected);
}

TEST_F(ExtProcessingTest, OptionOneKeepsTheNavigationFromBeingRaisedFirst)
{
    Open(APP_NAVI);
    Open(APP_AUDIO);
    launcher.ExtProcessing(APP_AUDIO, 1);
    const Strings expected = Strings{"copydata NAVI_MAIN 1136"} + Raised(NAVI) +
                             Strings{"copydata NAVI_MAIN 1326", "send AUDIO_PLAYER 1236 1 0"};
    EXPECT_EQ(Events(), expected);
}

// The DMB is marked active but has no window, which is read as a start or end still in progress.
// The request counts as handled and returns 1, but starts nothing.
TEST_F(ExtProcessingTest, DmbWhileAMediaStartOrEndIsUnderWayShowsPopup13)
{
    global.SetMediaActive(MEDIA_DMB, 1);
    EXPECT_EQ(launcher.ExtProcessing(APP_DMB, 0), 1);
    EXPECT_TRUE(HasEvent("popup 13 1 0"));
    EXPECT_TRUE(EventsStartingWith("start").empty());
}

// First step of a three-step exchange: with the navigation running and no answer yet, the request
// starts the message popup and returns 0, so the movie does not play.
TEST_F(ExtProcessingTest, MovieWhileTheNavigationRunsAsksThroughTheMessagePopup)
{
    Open(APP_NAVI);
    EXPECT_EQ(launcher.ExtProcessing(APP_MOVIE, 0), 0);
    EXPECT_EQ(Events(), Strings{"start MsgPopup.exe MOVIE"});
    EXPECT_TRUE(unit.DebugContains("VIDEO_BTN !! hTmpNavi != NULL<<<<<--------------------------------"));
    EXPECT_TRUE(unit.DebugContains("VIDEO_BTN !! bCheckNaviEndPopup == false<<<<<--------------------------------"));
}

// Second step: the flag says the question has been answered, so a further request neither asks
// again nor plays, and the flag stays set until the movie really starts.
TEST_F(ExtProcessingTest, MovieAfterTheUserSaidYesWaitsForTheNavigationToEnd)
{
    Open(APP_NAVI);
    launcher.bCheckNaviEndPopup = 1;
    EXPECT_EQ(launcher.ExtProcessing(APP_MOVIE, 0), 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(launcher.bCheckNaviEndPopup, 1);
}

// Last step: option 2 skips the check for the navigation window, does the usual closes, starts the
// player and clears the flag, so that a later movie request asks anew.
TEST_F(ExtProcessingTest, MovieWithOptionTwoPlaysWhileTheNavigationWindowStillExists)
{
    Open(APP_NAVI);
    OpenAll({APP_DMB, APP_AUDIO});
    launcher.bCheckNaviEndPopup = 1;
    EXPECT_EQ(launcher.ExtProcessing(APP_MOVIE, 2), 1);
    EXPECT_EQ(Closes(), (Strings{DMB_WAITED, AUDIO}));
    EXPECT_TRUE(HasEvent("start MoviePlayer.exe"));
    EXPECT_EQ(launcher.bCheckNaviEndPopup, 0);
}

TEST_F(ExtProcessingTest, MovieCautionHasNoVoicePrompt)
{
    unit.wardkeepAnswers[500] = 0;
    launcher.ExtProcessing(APP_MOVIE, 0);
    EXPECT_TRUE(EventsStartingWith("post VOICE_PROMPT").empty());
    EXPECT_TRUE(HasEvent("popup 1 1 0"));
}

TEST_F(ExtProcessingTest, NavigationHomeWithoutNavigationWaitsWithTheMapCommand)
{
    // The start depends on this file: its presence selects NaviA.exe.
    unit.PutFile(APP_NAVI_EXE_BUILD_A, {});
    EXPECT_EQ(launcher.ExtProcessing(APP_NAVI_HOME, 0), 1);
    // The command cannot be delivered before the navigation has a window, so number 10 is stored
    // with a flag that marks it as waiting.
    EXPECT_EQ(shell.voice.uiMapCtrlNum, 10u);
    EXPECT_EQ(shell.voice.bDelayMapVoiceControl, 1);
    EXPECT_TRUE(HasEvent("start NaviA.exe"));
    EXPECT_TRUE(EventsStartingWith("timer 17").empty());
}

// With a window to receive it, the command goes out at once: 1131 for home and 1132 for the
// alternative. Home also gives the navigation the focus, the alternative does not, and no command
// is left waiting.
TEST_F(ExtProcessingTest, NavigationHomeAndAlternativeWhileTheNavigationRuns)
{
    Open(APP_NAVI);
    launcher.ExtProcessing(APP_NAVI_HOME, 0);
    EXPECT_EQ(Events(), (Strings{"copydata NAVI_MAIN 1136"} + Raised(NAVI) + Raised(NAVI) +
                         Strings{"focus NAVI_MAIN", "copydata NAVI_MAIN 1131 00000000"}));
    EXPECT_TRUE(unit.DebugContains("[CGui_Main::ExtProcessing - 1025] ExtProcessing"));

    ForgetEvents();
    launcher.ExtProcessing(APP_NAVI_ALT, 0);
    EXPECT_EQ(Events(), (Strings{"copydata NAVI_MAIN 1136"} + Raised(NAVI) + Raised(NAVI) +
                         Strings{"copydata NAVI_MAIN 1132 01000000"}));
    EXPECT_EQ(shell.voice.bDelayMapVoiceControl, 0);
}

TEST_F(ExtProcessingTest, NavigationAlternativeWithoutNavigationWaitsWithCommand11)
{
    unit.PutFile(APP_NAVI_EXE_BUILD_A, {});
    launcher.ExtProcessing(APP_NAVI_ALT, 0);
    EXPECT_EQ(shell.voice.uiMapCtrlNum, 11u);
    EXPECT_EQ(shell.voice.bDelayMapVoiceControl, 1);
}

// Same raising as for the home request, but no map command follows the focus.
TEST_F(ExtProcessingTest, RunningNavigationComesForwardWithFocus)
{
    Open(APP_NAVI);
    launcher.ExtProcessing(APP_NAVI, 0);
    EXPECT_EQ(Events(), (Strings{"copydata NAVI_MAIN 1136"} + Raised(NAVI) + Raised(NAVI) + Strings{"focus NAVI_MAIN"}));
    EXPECT_TRUE(unit.DebugContains("[CGui_Main::ExtProcessing - 993] ExtProcessing"));
}

// The file check comes after the prologue, so the viewers are closed even though the request
// fails. The photo viewer is closed once here, against twice in the table where the file exists.
TEST_F(ExtProcessingTest, ManualWithoutItsFileShowsPopup12AndClosesNothingMore)
{
    OpenAll({APP_PHOTO, APP_TEXT, APP_MANUAL});
    EXPECT_EQ(launcher.ExtProcessing(APP_MANUAL, 0), 0);
    EXPECT_EQ(Closes(), kPrologue);
    EXPECT_TRUE(HasEvent("popup 12 1 0"));
    EXPECT_TRUE(EventsStartingWith("start").empty());
    EXPECT_TRUE(unit.DebugContains("Global.GetExcutionInfo(uiAppType)->Cmd = \\SDMMC Disk\\Manual\\사용자매뉴얼.csd"));
}

// The file lies under MANUAL in capitals while the command line says Manual. The search ignores
// case, and the start still uses the spelling of the command line.
TEST_F(ExtProcessingTest, ManualFileIsFoundWhateverTheCaseOfTheCardFolder)
{
    unit.PutFile("\\SDMMC DISK\\MANUAL\\NaviManual2D.csd", {});
    EXPECT_EQ(launcher.ExtProcessing(APP_NAVI_MANUAL, 0), 1);
    EXPECT_TRUE(HasEvent("start ManualViewer.exe \\SDMMC Disk\\Manual\\NaviManual2D.csd"));
}

// Answer 1 to query 540 stops the request after the prologue: the DMB and movie windows stay open
// and popup 17 appears, yet the result is 1.
TEST_F(ExtProcessingTest, AvInputLimitedByTheTripProgramClosesNothingAfterThePrologue)
{
    unit.wardkeepAnswers[540] = 1;
    OpenAll({APP_PHOTO, APP_DMB, APP_MOVIE});
    EXPECT_EQ(launcher.ExtProcessing(APP_AVIN, 0), 1);
    EXPECT_EQ(Closes(), (Strings{PHOTO}));
    EXPECT_TRUE(HasEvent("popup 17 1 0"));
    EXPECT_TRUE(EventsStartingWith("start").empty());
}

// The result is 1 although the requested program is not started; for such a type the sole event is
// the close of the open photo viewer.
TEST_F(ExtProcessingTest, OtherTypesRunOnlyThePrologue)
{
    OpenAll({APP_PHOTO, APP_DMB});
    EXPECT_EQ(launcher.ExtProcessing(APP_TPEGPARSER, 0), 1);
    EXPECT_EQ(Events(), Strings{"post PHOTO_VIEWER WM_CLOSE 0 0"});
}

// The first request finds no settings window and starts the program. Once the window exists, the
// same request is refused with 0.
TEST_F(ExtProcessingTest, SettingsThatAlreadyRunAreNotStartedAgain)
{
    EXPECT_EQ(launcher.ExtProcessing(APP_SETTING, 0), 1);
    EXPECT_EQ(EventsStartingWith("start"), Strings{"start Settings.exe"});
    Open(APP_SETTING);
    ForgetEvents();
    EXPECT_EQ(launcher.ExtProcessing(APP_SETTING, 0), 0);
    EXPECT_TRUE(EventsStartingWith("start").empty());
}

// The photo viewer takes the place of the navigation, which is hidden first. Message 1236 is
// posted here, whereas the DMB and audio programs receive it by a send.
TEST_F(ExtProcessingTest, RunningPhotoViewerIsResumedAndTheNavigationHidden)
{
    Open(APP_NAVI);
    Open(APP_PHOTO);
    launcher.ExtProcessing(APP_PHOTO, 0);
    EXPECT_EQ(Events(), (Strings{Hidden(NAVI), "post PHOTO_VIEWER 1236 1 0", RaisedWithoutForeground(PHOTO)}));
}

TEST_F(ExtProcessingTest, RunningTextViewerIsResumedWithoutTheForeground)
{
    Open(APP_TEXT);
    launcher.ExtProcessing(APP_TEXT, 0);
    EXPECT_EQ(Events(), (Strings{"post TEXT_VIEWER 1236 1 0", RaisedWithoutForeground(TEXT)}));
}

TEST_F(ExtProcessingTest, HomeScreenComesUpBehindTheForegroundWindow)
{
    // Both windows are needed: the frame is the outer window, and the browser window holds the
    // home screen.
    shell.frame = OpenTitle(WINDOW_NAME_HOMEDECK);
    shell.homeScreen = OpenTitle("BrowserWnd");
    Open(APP_SETTING);
    launcher.ExtProcessing(APP_HOME, 3);
    const std::string full = " SHOWWINDOW 0,0,800,480";
    // Going to TOPMOST and back to NOTOPMOST lifts the frame above the ordinary windows without
    // leaving it permanently on top. The last positioning inserts it directly behind BrowserWnd,
    // so the home screen stays visible in front of its frame.
    EXPECT_EQ(Events(), (Strings{
                            "show HX_HOMEDECK 5",
                            "pos BrowserWnd TOP NOSIZE|NOMOVE",
                            "foreground BrowserWnd",
                            "focus BrowserWnd",
                            "pos HX_HOMEDECK TOPMOST" + full,
                            "foreground HX_HOMEDECK",
                            "pos HX_HOMEDECK NOTOPMOST" + full,
                            "pos HX_HOMEDECK BrowserWnd" + full,
                            "foreground HX_HOMEDECK",
                        }));  // option 3 keeps the settings program
}

// ---- the phone link takes part in every request ----

struct PhoneLinkCase {
    UINT type;
    short modelClass;
    // The events expected at the start of the record, not the complete record.
    Strings events;
};

// Setting the phone link aside stops its video before its window is hidden.
const Strings kPhoneLinkAside = {"phonelink video 0", "pos PHONE_LINK TOP NOSIZE|NOMOVE|HIDEWINDOW|NOOWNERZORDER"};

// The navigation types kill the phone link on model classes 0 and 1 and set it aside on all four.
// The DMB, audio and AV input types kill it without hiding the window, and the other types listed
// just set it aside.
const PhoneLinkCase kPhoneLinkCases[] = {
    {APP_NAVI, 0, Strings{"phonelink kill"} + kPhoneLinkAside},
    {APP_NAVI_HOME, 1, Strings{"phonelink kill"} + kPhoneLinkAside},
    {APP_NAVI, 2, kPhoneLinkAside},
    {APP_NAVI_ALT, 3, kPhoneLinkAside},
    {APP_DMB, 0, {"phonelink kill"}},
    {APP_AUDIO, 3, {"phonelink kill"}},
    {APP_AVIN, 0, {"phonelink kill"}},
    {APP_PHOTO, 0, kPhoneLinkAside},
    {APP_HOME, 2, kPhoneLinkAside},
    {APP_TPEGPARSER, 0, kPhoneLinkAside},
};

class ExtProcessingPhoneLinkTest : public CoreTest, public ::testing::WithParamInterface<PhoneLinkCase> {};

TEST_P(ExtProcessingPhoneLinkTest, PrologueCoordinatesWithThePhoneLink)
{
    // Without this flag the phone link would not be touched, even with its window open.
    global.bPhoneLinkInstalled = 1;
    global.nModelClass = GetParam().modelClass;
    Open(APP_NAVI);
    OpenTitle("PHONE_LINK", "Dialog");
    launcher.ExtProcessing(GetParam().type, 1);
    // The phone link's part comes first, before anything of the type itself.
    const Strings& expected = GetParam().events;
    // Has to be an ASSERT: with fewer events than expected, the range built below would run past
    // the end of the record.
    ASSERT_GE(Events().size(), expected.size());
    EXPECT_EQ(Strings(Events().begin(), Events().begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

INSTANTIATE_TEST_SUITE_P(Types, ExtProcessingPhoneLinkTest, ::testing::ValuesIn(kPhoneLinkCases),
                         [](const auto& info) {
                             return "type" + std::to_string(info.param.type) + "_class" +
                                    std::to_string(info.param.modelClass);
                         });

// The phone link window is open but the installed flag is not set, so the window alone must not
// trigger the kill or the hiding.
TEST_F(CoreTest, PhoneLinkIsLeftAloneWhenNotInstalled)
{
    OpenTitle("PHONE_LINK", "Dialog");
    launcher.ExtProcessing(APP_PHOTO, 0);
    EXPECT_TRUE(EventsStartingWith("phonelink").empty());
    EXPECT_TRUE(EventsStartingWith("pos PHONE_LINK").empty());
}

}  // namespace
