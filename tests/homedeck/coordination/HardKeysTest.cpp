// The remote-control keys with their time limits, the swallowing rule and the flushes, and the
// dashboard messages with the 400 ms filter and OnDicKey.
#include "coordination/CDashboardKeys.h"
#include "coordination/CRemoteKeys.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "support/CoordinationTest.h"

using Strings = std::vector<std::string>;

namespace {

// Feeds key numbers to the remote-control and dashboard handlers at chosen clock times and
// compares the recorded messages, launches and closes in their exact order. A remote key goes
// straight to OnRemoconKey, which frames its action with a reception off and on. A dashboard
// message passes the time filter first, and a key that gets through continues to OnDicKey. Both
// handlers work on the same frame and global state, so the navigation state, an open popup or the
// power-off window decides what a key may do. The two time rules differ: a swallowed remote key
// restarts its limit, a dropped dashboard key does not.
const Strings kReceptionOff = {"notify HX_Wardkeep SET_Wardkeep_INFO 7 0", "post * VANTOR_VOICECOMMAND 0 11"};
const Strings kReceptionOn = {"notify HX_Wardkeep SET_Wardkeep_INFO 7 1"};
const Strings kClick = {"post WAVE_SOUND 1254 1 0"};
const Strings kCloseOverlay = {"notify TRIP_MAIN 1527 10 0"};

class HardKeysTest : public CoordinationTest {
protected:
    HardKeysTest()
    {
        // State 2 means that the navigation's warning screen has closed; in states 0 and 1 the
        // remote keys would only flush.
        global.nNaviState = 2;
        OpenAll({APP_TRIP, APP_WAVESOUND, APP_MAPMINIMENU});
        unit.tick = 100000;
        // Opening the windows leaves events of its own, which would otherwise stand in front of
        // those a test compares.
        ForgetEvents();
    }

    // A key at `at` ms on the unit's clock.
    void Remote(WPARAM key, DWORD at, LPARAM lParam = 0)
    {
        // The clock must be set before the call, because the handler measures the time limit from
        // it.
        unit.tick = at;
        remote.OnRemoconKey(key, lParam);
    }
    void Dashboard(UINT message, WPARAM wParam, DWORD at)
    {
        unit.tick = at;
        dashboard.OnDashboardMessage(message, wParam, 0);
    }

    // Keys that queued up meanwhile, and one other message that must stay.
    void QueueKeys()
    {
        // The timer message stands between the two keys, so a flush has to pick out keys by
        // message and cannot simply empty the queue.
        objects.Queue(WM_REMOCON_KEY, 121, 0);
        objects.Queue(WM_TIMER, 300, 0);
        objects.Queue(WM_REMOCON_KEY, 122, 0);
    }
    std::vector<UINT> Queued() const
    {
        std::vector<UINT> messages;
        for (const MSG& msg : objects.queue)
            messages.push_back(msg.message);
        return messages;
    }

    // The launcher requests only.
    Strings Launches() const { return EventsStartingWith("ExtProcessing"); }

    CRemoteKeys remote{frame};
    CDashboardKeys dashboard{frame};
};

// ---- remote-control keys ----

struct RemoteCase {
    WPARAM key;
    LPARAM lParam;
    // Programs opened for this row only; their windows are removed again when the row is done.
    std::vector<UINT> open;
    Strings action;  // between the reception off and on again
};

TEST_F(HardKeysTest, EveryRemoteKeyDoesWhatItsRowSays)
{
    // The same key starts a program or closes it: 121 requests ExtProcessing 6 1, but with the DMB
    // program open it sends CloseApp 12 0 instead, in addition to the one it sends first in both
    // cases. A key with lParam 1 makes no click. 112 does nothing between the reception messages,
    // and the unlisted 150 only clicks.
    const RemoteCase cases[] = {
        {115, 0, {}, kClick + kCloseOverlay + Strings{"ExtProcessing 29 0", "send * 4155 1 0"}},
        {116, 0, {}, kClick + Strings{"CloseApp 2 0"}},
        {134, 0, {}, kClick + Strings{"CloseApp 2 0"}},
        {117, 0, {}, {"post * VANTOR_VOICECOMMAND 0 24"}},
        {119, 0, {}, kClick + kCloseOverlay + Strings{"send MAP_MINI_MENU 1236 1 1", "ExtProcessing 3 1"}},
        {120, 0, {}, kClick + kCloseOverlay + Strings{"send MAP_MINI_MENU WM_CLOSE 0 0", "ExtProcessing 1 0"}},
        {121, 0, {}, kClick + Strings{"CloseApp 12 0"} + kCloseOverlay +
                         Strings{"send MAP_MINI_MENU WM_CLOSE 0 0", "ExtProcessing 6 1"}},
        {121, 0, {APP_DMB}, kClick + Strings{"CloseApp 12 0"} + kCloseOverlay +
                                Strings{"send MAP_MINI_MENU WM_CLOSE 0 0", "CloseApp 12 0"}},
        {122, 0, {}, kClick + kCloseOverlay + Strings{"send MAP_MINI_MENU WM_CLOSE 0 0", "ExtProcessing 7 1"}},
        {122, 0, {APP_MOVIE}, kClick + kCloseOverlay + Strings{"send MAP_MINI_MENU WM_CLOSE 0 0", "CloseApp 12 0"}},
        {123, 0, {}, kClick + kCloseOverlay + Strings{"send MAP_MINI_MENU WM_CLOSE 0 0", "ExtProcessing 8 1"}},
        {123, 1, {}, kCloseOverlay + Strings{"send MAP_MINI_MENU WM_CLOSE 0 0", "ExtProcessing 8 1"}},
        {112, 0, {}, {}},
        {150, 0, {}, kClick},
    };
    DWORD at = 100000;
    for (const RemoteCase& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " lParam " + std::to_string(c.lParam));
        Strings opened;
        for (UINT type : c.open) {
            Open(type);
            opened.push_back(global.GetExcutionInfo(type).windowName);
        }
        ForgetEvents();
        // Five seconds between rows exceed both limits, 1000 and 1500 ms, so no row is swallowed
        // because of the one before.
        at += 5000;
        Remote(c.key, at, c.lParam);
        EXPECT_EQ(Events(), kReceptionOff + c.action + kReceptionOn);
        // The sound line must appear exactly when the row begins with a click. The size is tested
        // first because key 112 has an empty action, which has no first element.
        EXPECT_EQ(unit.DebugContains("Remocon_Process ==> Sound On\r\n"), c.action.size() > 0 && c.action[0] == kClick[0]);
        for (const std::string& title : opened)
            unit.RemoveWindow(title);
    }
}

TEST_F(HardKeysTest, ADmbKeyWithinASecondIsSwallowedAndTheSwallowedKeyRestartsTheLimit)
{
    Remote(121, 100000);
    Remote(121, 100500);   // 500 ms later: swallowed
    // 1300 ms have passed since the key that acted, so this press would get through if the
    // swallowed one had not restarted the limit.
    Remote(121, 101300);   // 800 ms after the swallowed one: swallowed as well
    EXPECT_EQ(Launches(), Strings{"ExtProcessing 6 1"});
    // Exactly 1000 ms count as enough; only a shorter distance is swallowed.
    Remote(121, 102300);   // a full second after the last press
    EXPECT_EQ(Launches(), (Strings{"ExtProcessing 6 1", "ExtProcessing 6 1"}));
    EXPECT_EQ(EventsStartingWith("post WAVE_SOUND"), Strings(4, kClick[0]));  // every press clicks
}

TEST_F(HardKeysTest, TheMovieKeyWaitsOneAndAHalfSeconds)
{
    Remote(115, 100000);
    // 1200 ms would do for the DMB key but not for this one. The time runs from key 115, so the
    // limit applies between different keys too.
    Remote(122, 101200);
    EXPECT_TRUE(EventsStartingWith("ExtProcessing 7").empty());
    Remote(115, 110000);
    Remote(122, 111600);
    EXPECT_EQ(EventsStartingWith("ExtProcessing 7"), Strings{"ExtProcessing 7 1"});
}

TEST_F(HardKeysTest, TheLimitIsCountedOnTheUnsignedTickAcrossItsWrap)
{
    Remote(121, 0xFFFFFF00u);
    // Unsigned subtraction gives 0x100 - 0xFFFFFF00 = 0x200, or 512 ms, and the key is swallowed.
    // The next press comes 0x500, or 1280 ms, after it and acts.
    Remote(121, 0x00000100u);  // 512 ms later
    EXPECT_EQ(Launches(), Strings{"ExtProcessing 6 1"});
    Remote(121, 0x00000600u);
    EXPECT_EQ(Launches().size(), 2u);
}

TEST_F(HardKeysTest, ActingAndSwallowingBothFlushTheQueuedKeys)
{
    QueueKeys();
    Remote(121, 100000);
    EXPECT_EQ(Queued(), std::vector<UINT>{WM_TIMER});
    QueueKeys();
    Remote(121, 100200);  // swallowed
    // One timer message is left from each of the two fillings, since a flush takes out only the
    // keys.
    EXPECT_EQ(Queued(), (std::vector<UINT>{WM_TIMER, WM_TIMER}));
}

TEST_F(HardKeysTest, TheRemotesKey113OnlyFlushes)
{
    QueueKeys();
    Remote(113, 100000);
    EXPECT_EQ(Events(), kReceptionOff + kReceptionOn);
    EXPECT_EQ(Queued(), std::vector<UINT>{WM_TIMER});
    Remote(121, 100100);  // 113 moved no tick: DMB comes at once
    EXPECT_EQ(Launches(), Strings{"ExtProcessing 6 1"});
}

TEST_F(HardKeysTest, BeforeTheNavigationsWarningScreenClosedKeysOnlyFlush)
{
    for (int state : {0, 1}) {
        global.nNaviState = state;
        // Filled once for the four keys: the first of them already takes the queued keys out, and
        // the timer message must survive them all.
        QueueKeys();
        ForgetEvents();
        for (WPARAM key : {115u, 119u, 121u, 117u})
            Remote(key, 100000 + 5000 * static_cast<DWORD>(key));
        EXPECT_EQ(Events(), kReceptionOff + kReceptionOn + kReceptionOff + kReceptionOn + kReceptionOff +
                                kReceptionOn + kReceptionOff + kReceptionOn);
        EXPECT_EQ(Queued(), std::vector<UINT>{WM_TIMER});
        // The timer message left over from state 0 would otherwise be counted again in state 1.
        objects.queue.clear();
    }
    global.nNaviState = 2;
    Remote(121, 200000);  // nor did they move the tick
    EXPECT_EQ(Launches(), Strings{"ExtProcessing 6 1"});
}

TEST_F(HardKeysTest, WithoutANavigationAtAllTheKeysWork)
{
    // Only 0 and 1 hold the remote keys back, so the rule is not a simple comparison with 2 or
    // above.
    global.nNaviState = 5;  // closed, or never started
    Remote(123, 100000);
    EXPECT_EQ(Launches(), Strings{"ExtProcessing 8 1"});
}

TEST_F(HardKeysTest, APopupStopsTheSwitchButNotTheOverlayOrTheReception)
{
    global.bPopupOpen = 1;
    for (WPARAM key : {115u, 119u, 120u, 122u, 123u}) {
        SCOPED_TRACE(key);
        QueueKeys();
        ForgetEvents();
        Remote(key, 100000);  // the same moment: nothing is recorded, so nothing is swallowed
        // The click and the closing of the overlay come before the popup is looked at; the launch,
        // the mini menu's messages and the flush come after it and do not happen.
        EXPECT_EQ(Events(), kReceptionOff + kClick + kCloseOverlay + kReceptionOn);
        EXPECT_EQ(Queued().size(), 3u);  // no flush either
        objects.queue.clear();
    }
    ForgetEvents();
    Remote(121, 100000);
    // Key 121 sends its first CloseApp before the popup check, so that one still goes out although
    // the switch to DMB does not.
    EXPECT_EQ(Events(), kReceptionOff + kClick + Strings{"CloseApp 12 0"} + kCloseOverlay + kReceptionOn);
}

TEST_F(HardKeysTest, ThePowerOffWindowStopsTheSwitchesToo)
{
    OpenTitle(APP_POWER_OFF_WINDOW);
    Remote(115, 100000);
    Remote(119, 100000);
    EXPECT_TRUE(Launches().empty());
    // Key 115 normally also sends 4155 to all windows after its launch; that message must be
    // missing as well.
    EXPECT_TRUE(EventsStartingWith("send * 4155").empty());
}

// ---- the dashboard ----

TEST_F(HardKeysTest, Message1524ChoosesTheTripPageAndEveryMessageFlushesTheDashboard)
{
    objects.Queue(1525, 0, 0);
    objects.Queue(WM_HARDKEY, 113, 0);
    objects.Queue(1530, 0, 0);
    objects.Queue(WM_REMOCON_KEY, 121, 0);
    Dashboard(1524, 1, 100000);
    EXPECT_EQ(voice.nTripPage, 1);
    // The flush takes out 1525 and the dashboard key but leaves 1530 and the remote's key, so each
    // handler clears only its own messages.
    EXPECT_EQ(Queued(), (std::vector<UINT>{1530, WM_REMOCON_KEY}));
    Dashboard(1524, 0, 100000);
    EXPECT_EQ(voice.nTripPage, 0);
    // Only 0 and 1 choose a page; with 2 the page keeps its last value.
    Dashboard(1524, 2, 100000);
    EXPECT_EQ(voice.nTripPage, 0);
    for (UINT message : {1525u, 1526u, 1527u, 1529u, 1530u})
        Dashboard(message, 113, 100000);
    EXPECT_TRUE(Events().empty());
}

TEST_F(HardKeysTest, ADashboardKeyWithin400MsOfTheLastOneHandledIsDropped)
{
    Dashboard(WM_HARDKEY, 127, 100000);
    Dashboard(WM_HARDKEY, 127, 100300);  // 300 ms: dropped
    Dashboard(WM_HARDKEY, 127, 100400);  // 400 ms: still dropped
    EXPECT_EQ(Launches(), Strings{"ExtProcessing 29 0"});
    // 401 ms after the key that was handled. The limit lets a key through only above 400 ms, and
    // counting from the dropped presses would have stopped this one.
    Dashboard(WM_HARDKEY, 127, 100401);  // the dropped ones moved nothing
    EXPECT_EQ(Launches().size(), 2u);
    // The line is written in OnDicKey, so a count of 2 shows that the dropped presses never got
    // that far.
    EXPECT_EQ(DebugCount("[TRIP - CMainFrame::OnDicKey] wParam - 127 \r\n"), 2);
}

struct DashboardCase {
    WPARAM key;
    const char* foreground;  // title, or "" for none
    Strings events;
};

TEST_F(HardKeysTest, EveryDashboardKeyDoesWhatItsRowSays)
{
    // Key 256 works only while the navigation or its mini menu is in front; with another window or
    // none it does nothing. The switch keys close the overlay before they launch, whereas 127 goes
    // home without closing it.
    const DashboardCase cases[] = {
        {112, "", kCloseOverlay + Strings{"post * 1146 119 0"}},
        {113, "", kCloseOverlay + Strings{"post MSG_POPUP WM_CLOSE 0 0"} + kClick + Strings{"ExtProcessing 6 0"}},
        {114, "", kCloseOverlay + Strings{"post MSG_POPUP WM_CLOSE 0 0", "ExtProcessing 8 0"}},
        {115, "", kCloseOverlay + kClick + Strings{"ExtProcessing 7 0"}},
        {117, "", kCloseOverlay + kClick + Strings{"ExtProcessing 2 0"}},
        {127, "", {"ExtProcessing 29 0"}},
        {256, "NAVI_MAIN", {"post MAP_MINI_MENU WM_CLOSE 0 0", "copydata NAVI_MAIN 1139 00000000"}},
        {256, "MAP_MINI_MENU", {"post MAP_MINI_MENU WM_CLOSE 0 0", "copydata NAVI_MAIN 1139 00000000"}},
        {256, "HX_HOMEDECK", {}},
        {256, "", {}},
        {257, "", {"CloseApp 6 0"}},
        {258, "", {"CloseApp 8 0"}},
        {259, "", {"CloseApp 7 0"}},
        {512, "", {"copydata NAVI_MAIN 1131 00000000"}},
        {513, "", {"copydata NAVI_MAIN 1139"}},
        {514, "", {"copydata NAVI_MAIN 1159"}},
        {515, "", {"copydata NAVI_MAIN 1129"}},
        {116, "", {}},
        {260, "", {}},
    };
    // The navigation and the popup must have windows, or the messages addressed to them would have
    // no receiver.
    OpenAll({APP_NAVI, APP_MSGPOPUP});
    for (const DashboardCase& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " in front " + c.foreground);
        // An empty title means no foreground window at all, which is passed as null.
        unit.foreground = *c.foreground != '\0' ? unit.WindowOf(c.foreground) : nullptr;
        launcher.bCheckNaviEndPopup = 1;
        ForgetEvents();
        // Called directly, past the 400 ms filter, so the rows need no time between them.
        dashboard.OnDicKey(c.key);
        EXPECT_EQ(Events(), c.events);
        EXPECT_FALSE(frame.m_bKeyBusy);
    }
}

TEST_F(HardKeysTest, TheDashboardsSwitchKeysClearAWaitingMovieStartAndMarkTheFrameBusy)
{
    launcher.bCheckNaviEndPopup = 1;
    dashboard.OnDicKey(113);
    EXPECT_EQ(launcher.bCheckNaviEndPopup, 0);
    // The test frame notes the busy flag at the moment of the launch. The flag has to be raised
    // then and lowered again once the key is finished.
    EXPECT_TRUE(frame.keyBusyDuringLaunch);
    EXPECT_FALSE(frame.m_bKeyBusy);
}

TEST_F(HardKeysTest, TheDashboardSwitchesWaitForTheNavigationTheRouteSearchAndTheCaution)
{
    struct Block {
        const char* what;
        int naviState, routeSearch, caution;
    };
    // Each row sets up one obstacle, and each must stop all four switch keys before they send
    // anything, the overlay message included.
    for (const Block b : {Block{"navigation not up", 1, 0, 0}, Block{"route search", 2, 1, 0}, Block{"caution", 3, 0, 1}}) {
        SCOPED_TRACE(b.what);
        global.nNaviState = b.naviState;
        global.bRouteSearchActive = b.routeSearch;
        global.bCautionShown = b.caution;
        ForgetEvents();
        for (WPARAM key : {113u, 114u, 115u, 117u})
            dashboard.OnDicKey(key);
        EXPECT_TRUE(Events().empty());
    }
    global.nNaviState = 1;
    global.bRouteSearchActive = 0;
    global.bCautionShown = 0;
    dashboard.OnDicKey(112);  // the navigation key needs the navigation up as well
    dashboard.OnDicKey(127);  // home always works
    EXPECT_EQ(Events(), Strings{"ExtProcessing 29 0"});
}

TEST_F(HardKeysTest, RemoteKey113AgainstDashboardKey113)
{
    Remote(113, 100000);
    EXPECT_TRUE(Launches().empty());
    EXPECT_TRUE(EventsStartingWith("post WAVE_SOUND").empty());
    Dashboard(WM_HARDKEY, 113, 100000);
    // The same number means different things: from the remote 113 launches nothing, from the
    // dashboard it launches program 6 with 0 as the second value, where the remote's key 121
    // passes 1.
    EXPECT_EQ(Launches(), Strings{"ExtProcessing 6 0"});
    EXPECT_EQ(EventsStartingWith("post WAVE_SOUND"), kClick);
}

}  // namespace
