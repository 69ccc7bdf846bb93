// The navigation program's notifications: what each BM_* code sends, starts and records, and
// the navigation state machine across a start, a route search and an end.
#include "coordination/CNaviNotices.h"

#include "common/AppTypes.h"
#include "support/AlbumBytes.h"
#include "support/CoordinationTest.h"

#include <functional>

using Strings = std::vector<std::string>;

namespace {

class NaviNoticesTest : public CoordinationTest {
protected:
    // No test here runs the phone link's Init, which is what sets the level to 100, so the level
    // is given by hand. Code 1201 posts this value back after code 1200 has posted 0.
    NaviNoticesTest() { phoneLink.nAudioLevel = 100; }

    LRESULT Notice(WPARAM code, LPARAM value = 0) { return notices.OnNaviMessage(code, value); }

    CNaviNotices notices{frame};
};

// Homedeck.cfg is saved by replacing it with its new copy.
const char kConfigSaved[] = "move \\DataStorage\\Homedeck.cfg.tmp \\DataStorage\\Homedeck.cfg";

const std::string kInitDebug = "[CMainFrame::OnNaviMessage - 740] BM_NOTIFY_INIT\r\n";

// ---- one notification each ----

struct NoticeCase {
    const char* what;
    int stateBefore;
    WPARAM code;
    LPARAM value;
    // Compared as a whole and in order, so an empty list means that the code may send, start or
    // save nothing.
    Strings events;
    int stateAfter;
    // Runs after the loop has reset the state and the cooldown, so a row can override them. Rows
    // that need nothing else leave it null and it is skipped.
    std::function<void(CGlobal&)> prepare = nullptr;
};

// Only the navigation state and the activation cooldown are put back before each row. Other flags
// carry over from row to row, which matters when rows are added or moved.
TEST_F(NaviNoticesTest, EveryCodeSendsStartsAndMovesTheStateAsItShould)
{
    // The rows for 1102 fix how its value is read: 1 acts, while 0 and -1 do nothing. 0xFFFFFFFF
    // must count as -1 too, although it is 4294967295 where LPARAM has 64 bits. The rows for 1011
    // show the state deciding: from 1 it sets timer 250, from 3 it only moves to 2.
    const NoticeCase cases[] = {
        {"init: the navigation is up",
         5,
         1000,
         0,
         {"killtimer 19", "send TRIP_MAIN 1530 0 0", "notify HX_Wardkeep SET_Wardkeep_INFO 200 1", "trip display 1",
          "pos NAVI_MAIN TOP NOSIZE|NOMOVE|SHOWWINDOW", "foreground NAVI_MAIN", "focus NAVI_MAIN",
          "notify HX_Wardkeep GET_Wardkeep_INFO 100 1", kConfigSaved},
         1},
        {"warning screen closed: the waiting steps follow in 2 s", 1, 1011, 0, {"timer 250 2000"}, 2},
        {"warning screen closed during a route search: nothing waits yet", 3, 1011, 0, {}, 2},
        {"main menu call: the trip overlay closes, the mini menu starts",
         2,
         1014,
         0,
         {"notify TRIP_MAIN 1527 10 0", "start MapMiniMenu.exe"},
         2},
        {"main menu call right after an activation is dropped", 2, 1014, 0, {}, 2,
         [](CGlobal& g) { g.bActivateCooldown = 1; }},
        {"destroy", 2, 1015, 0, {"notify HX_Wardkeep SET_Wardkeep_INFO 200 0", "timer 12 200", kConfigSaved}, 4},
        {"destroy end", 4, 1016, 0, {}, 5},
        {"resize only logs", 2, 1100, 7, {}, 2},
        {"activate with a positive value",
         2,
         1102,
         1,
         {"post MAP_MINI_MENU WM_CLOSE 0 0", "notify HX_Wardkeep 1236 101 0", "timer 32 500", "copydata NAVI_MAIN 1326"},
         2},
        {"activate with 0 only logs", 2, 1102, 0, {}, 2},
        {"activate with a negative value only logs", 2, 1102, -1, {}, 2},
        {"activate with a 32-bit negative value only logs", 2, 1102, 0xFFFFFFFF, {}, 2},
        {"voice guidance starts: the phone link falls silent",
         2,
         1200,
         0,
         {"send HX_Wardkeep GET_Wardkeep_INFO 110 0", "post * XLK_MESSAGE 32769 0"},
         2},
        {"voice guidance ends: the phone link's level comes back",
         2,
         1201,
         0,
         {"send HX_Wardkeep GET_Wardkeep_INFO 110 0", "post * XLK_MESSAGE 32769 100"},
         2},
        {"code 1202", 2, 1202, 0, {"notify HX_Wardkeep 1236 101 0", "copydata NAVI_MAIN 1326"}, 2},
        {"route search starts", 2, 1400, 0, {"killtimer 250"}, 3},
        {"route search ends with nothing waiting", 3, 1401, 0, {"send DMB_MAIN 1144 1 0"}, 3},
        {"an unknown code", 2, 1500, 0, {}, 2},
    };
    // Without these windows the rows would lose events: with none open, code 1000 neither sends to
    // TRIP_MAIN nor raises NAVI_MAIN.
    OpenAll({APP_NAVI, APP_TRIP, APP_MAPMINIMENU, APP_DMB});
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.what);
        global.nNaviState = c.stateBefore;
        // An activation row leaves this at 1, which would make a later menu call be dropped.
        global.bActivateCooldown = 0;
        if (c.prepare)
            c.prepare(global);
        // This empties the debug log as well as the events. Code 1102 stands in four rows, and the
        // count of 1 checked below holds for each of them only because the earlier lines are gone.
        ForgetEvents();
        EXPECT_EQ(Notice(c.code, c.value), 1);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(global.nNaviState, c.stateAfter);
        EXPECT_EQ(DebugCount("VONU MSG - " + std::to_string(c.code)), 1);
    }
}

TEST_F(NaviNoticesTest, Code1018IsDroppedWithoutALogLine)
{
    EXPECT_EQ(Notice(1018, 5), 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(unit.debug.empty());
}

TEST_F(NaviNoticesTest, InitRecordsTheNavigationAsRunningInTheLogAndTheConfiguration)
{
    unit.tick = 12345;
    Notice(1000);
    EXPECT_EQ(global.bNaviRunning, 1);
    EXPECT_EQ(config.m_nStartNavi, 1);
    // The second of the four integers follows m_nStartNavi: it is 1 here and 0 after code 1015,
    // with the other three unchanged.
    EXPECT_EQ(unit.FileBytes("\\DataStorage\\Homedeck.cfg"), Int32Bytes({1, 1, 0, 2}));
    const Strings expectedDebug = {
        "[CMainFrame::OnNaviMessage - 450] VONU MSG - 1000 \r\n",
        kInitDebug,
        "=  ========>>> dwNaviEndTime = 12345, dwNaviStartTime = 0, dwNaviEndTime - dwNaviStartTime = 12345 \r\n",
        "[CMainFrame::OnNaviMessage - 749] BM_NOTIFY_START\r\n",
    };
    EXPECT_EQ(unit.debug, expectedDebug);
}

TEST_F(NaviNoticesTest, DestroyClearsTheRecordThatTheNavigationRuns)
{
    Notice(1000);
    Notice(1015);
    EXPECT_EQ(global.bNaviRunning, 0);
    EXPECT_EQ(config.m_nStartNavi, 0);
    EXPECT_EQ(unit.FileBytes("\\DataStorage\\Homedeck.cfg"), Int32Bytes({1, 0, 0, 2}));
}

TEST_F(NaviNoticesTest, WithoutItsWindowInitDoesNotRaiseAnything)
{
    Notice(1000);
    EXPECT_TRUE(EventsStartingWith("pos ").empty());
    EXPECT_TRUE(EventsStartingWith("foreground ").empty());
    EXPECT_TRUE(EventsStartingWith("send TRIP_MAIN").empty());
    EXPECT_EQ(global.nNaviState, 1);
}

TEST_F(NaviNoticesTest, DestroyEndStartsTheMovieTheUserAgreedTo)
{
    launcher.bCheckNaviEndPopup = 1;
    global.bDmbOnSent = 1;
    Notice(1016);
    EXPECT_EQ(Events(), Strings{"ExtProcessing 7 2"});
    EXPECT_EQ(global.bDmbOnSent, 0);
}

TEST_F(NaviNoticesTest, ActivationStartsTheCooldownThatDropsTheMenuCall)
{
    Open(APP_NAVI);
    Notice(1102, 3);
    EXPECT_EQ(global.bActivateCooldown, 1);
    ForgetEvents();
    // The drop comes after the general VONU MSG line but before the code's own BM_MAIN_MENU_CALL
    // line, so only the first of them is logged.
    Notice(1014);
    EXPECT_FALSE(HasEvent("start MapMiniMenu.exe"));
    EXPECT_FALSE(unit.DebugContains("BM_MAIN_MENU_CALL"));
    global.bActivateCooldown = 0;  // what TID_ACTIVATE_COOLDOWN does 500 ms later
    Notice(1014);
    EXPECT_TRUE(HasEvent("start MapMiniMenu.exe"));
}

TEST_F(NaviNoticesTest, WithMultiSoundOnTheVoiceGuidanceLeavesThePhoneLinkAlone)
{
    // This is the answer to GET_Wardkeep_INFO 110. With 1 the levels 0 and 100 that the table
    // expects are not posted, yet bVoiceGuideActive still follows the guidance.
    unit.wardkeepAnswers[110] = 1;
    Notice(1200);
    EXPECT_EQ(global.bVoiceGuideActive, 1);
    Notice(1201);
    EXPECT_EQ(global.bVoiceGuideActive, 0);
    EXPECT_TRUE(EventsStartingWith("post * XLK_MESSAGE").empty());
}

TEST_F(NaviNoticesTest, WithoutWardkeepMultiSoundReadsAsOff)
{
    unit.RemoveWindow("HX_Wardkeep");
    // The frame keeps its own handle to the window, so it is cleared too; removing the window
    // alone would leave the old handle in place.
    frame.wardkeep = nullptr;
    Notice(1200);
    Notice(1201);
    EXPECT_EQ(EventsStartingWith("post * XLK_MESSAGE"),
              (Strings{"post * XLK_MESSAGE 32769 0", "post * XLK_MESSAGE 32769 100"}));
}

TEST_F(NaviNoticesTest, RouteSearchEndRunsTheWaitingStepsOnlyWhenSomethingWaits)
{
    struct Case {
        int startLastProgram;
        int delayedMap;
        bool timer;
    };
    // Either flag is enough: 0/0 starts nothing, while 1/0, 0/1 and 1/1 start the timer.
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.startLastProgram) + "/" + std::to_string(c.delayedMap));
        frame.m_bStartLastProgram = c.startLastProgram;
        voice.bDelayMapVoiceControl = c.delayedMap;
        // Set again in each round, because the code clears it and the check for 0 would otherwise
        // prove nothing after the first.
        global.bRouteSearchActive = 1;
        ForgetEvents();
        Notice(1401);
        EXPECT_EQ(HasEvent("timer 250 2000"), c.timer);
        EXPECT_EQ(global.bRouteSearchActive, 0);
    }
}

// ---- the state machine ----

TEST_F(NaviNoticesTest, StartThenWarningClosedStartsTheWaitingStepsOnce)
{
    Open(APP_NAVI);
    Notice(1000);
    EXPECT_EQ(global.nNaviState, 1);
    ForgetEvents();
    Notice(1011);
    EXPECT_EQ(global.nNaviState, 2);
    EXPECT_EQ(Events(), Strings{"timer 250 2000"});
    EXPECT_TRUE(unit.DebugContains("BM_NOTIFY_WARNING_CLOSED MAP_NOTIFY_ROUTESEARCH(Not)"));
}

// The states run 1, 3, 2, 3, 3, 2, 2. Code 1401 does not leave state 3; the next 1011 does, and
// that one is spent on the move to 2 without a timer.
TEST_F(NaviNoticesTest, ARouteSearchBeforeTheWarningScreenClosesHoldsTheStepsBack)
{
    Open(APP_NAVI);
    Notice(1000);
    Notice(1400);
    EXPECT_EQ(global.nNaviState, 3);
    EXPECT_EQ(global.bRouteSearchActive, 1);
    ForgetEvents();
    Notice(1011);  // during the search: nothing starts
    EXPECT_EQ(global.nNaviState, 2);
    EXPECT_TRUE(EventsStartingWith("timer 250").empty());
    EXPECT_EQ(DebugCount("BM_NOTIFY_WARNING_CLOSED MAP_NOTIFY_ROUTESEARCH\r\n"), 1);
    Notice(1400);
    Notice(1401);  // nothing waits: the state stays at route search
    EXPECT_EQ(global.nNaviState, 3);
    // The second 1400 records killtimer 250, but that text does not begin with timer 250 and so
    // does not match.
    EXPECT_TRUE(EventsStartingWith("timer 250").empty());
    ForgetEvents();
    Notice(1011);  // the next warning notice returns to running without the steps
    EXPECT_EQ(global.nNaviState, 2);
    EXPECT_TRUE(EventsStartingWith("timer 250").empty());
    Notice(1011);  // and one outside a search starts them once
    EXPECT_EQ(EventsStartingWith("timer 250"), Strings{"timer 250 2000"});
}

TEST_F(NaviNoticesTest, AnyStateGoesToClosingAndClosed)
{
    for (int state : {0, 1, 2, 3, 5}) {
        global.nNaviState = state;
        Notice(1015);
        EXPECT_EQ(global.nNaviState, 4);
        Notice(1016);
        EXPECT_EQ(global.nNaviState, 5);
    }
}

TEST_F(NaviNoticesTest, ALifeCycleOfTheNavigation)
{
    Open(APP_NAVI);
    Notice(1000);
    Notice(1011);
    Notice(1400);
    Notice(1401);
    Notice(1015);
    Notice(1016);
    EXPECT_EQ(global.nNaviState, 5);
    EXPECT_EQ(global.bNaviRunning, 0);
    EXPECT_EQ(EventsStartingWith("notify HX_Wardkeep SET_Wardkeep_INFO 200"),
              (Strings{"notify HX_Wardkeep SET_Wardkeep_INFO 200 1", "notify HX_Wardkeep SET_Wardkeep_INFO 200 0"}));
    // The events of the whole cycle are kept. 1011 sets the timer once, 1400 cancels it, and 1401
    // sets no new one because nothing waits.
    EXPECT_EQ(EventsStartingWith("timer 250"), Strings{"timer 250 2000"});
    EXPECT_EQ(EventsStartingWith("killtimer 250"), Strings{"killtimer 250"});
}

}  // namespace
