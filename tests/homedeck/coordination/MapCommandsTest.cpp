// The commands to the navigation program: the two senders, the delayed map commands of voice
// control with their bring-up and waits, and the navigation's sound mute with "\SW_MUTE".
#include "coordination/CNaviCommandSender.h"

#include "common/AppTypes.h"
#include "support/CoordinationTest.h"

using Strings = std::vector<std::string>;

namespace {

// Runs the voice object's map command and mute functions and the two senders against a simulated
// navigation window, and compares the recorded messages, waits and debug lines. RunMapMessage
// first brings a running navigation to the front, then sends the command chosen by uiMapCtrlNum if
// bDelayMapVoiceControl is set, and clears that flag. The logging sender writes this line at each
// call, with or without a window, so counting the line tells which of the two senders a command
// used.
const char kVonuLine[] = "=============================== SendMessageToVonu ========================================= \r\n";

class MapCommandsTest : public CoordinationTest {
protected:
    // The bring-up of a running navigation before a map command.
    static Strings BringUp()
    {
        // The waits add up to 10 + 10 + 10 + 2000 = 2030 ms, all spent before the map command goes
        // out.
        return {"ExtProcessing 3 1",        "sleep 10", "copydata NAVI_MAIN 1055", "sleep 10",
                "copydata NAVI_MAIN 1055", "sleep 10", "copydata NAVI_MAIN 1055", "sleep 2000"};
    }

    // The map command's own events: everything after the bring-up.
    Strings AfterBringUp() const
    {
        const Strings bringUp = BringUp();
        const Strings& events = Events();
        // The size is checked first because std::equal would otherwise read past the end of a
        // shorter event list. The text returned matches no expected row, so a missing bring-up
        // shows up as a failed comparison.
        if (events.size() < bringUp.size() || !std::equal(bringUp.begin(), bringUp.end(), events.begin()))
            return {"(no bring-up)"};
        return Strings(events.begin() + static_cast<long>(bringUp.size()), events.end());
    }
};

TEST_F(MapCommandsTest, TheLoggingSenderLogsAlsoWithoutTheWindow)
{
    EXPECT_EQ(CNaviCommandSender::SendMessageToVonu(1137, 0, nullptr), 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(unit.debug, Strings{kVonuLine});
    Open(APP_NAVI);
    const std::int32_t value = 2;
    // The four bytes of the value travel lowest first, so 2 is recorded as 02000000.
    CNaviCommandSender::SendMessageToVonu(1139, sizeof value, &value);
    EXPECT_EQ(Events(), Strings{"copydata NAVI_MAIN 1139 02000000"});
    CNaviCommandSender::SendPlain(1136, 0, nullptr);
    EXPECT_EQ(DebugCount("SendMessageToVonu"), 2);  // the plain sender writes no line
    EXPECT_EQ(Events().back(), "copydata NAVI_MAIN 1136");
}

TEST_F(MapCommandsTest, WithNothingWaitingTheNavigationIsOnlyBroughtUp)
{
    Open(APP_NAVI);
    voice.uiMapCtrlNum = 1;
    // With the flag at 0 the number 1 is ignored: the bring-up runs, but no 1041 follows.
    voice.bDelayMapVoiceControl = 0;
    EXPECT_EQ(voice.RunMapMessage(), 1);
    EXPECT_EQ(Events(), BringUp());
    EXPECT_EQ(unit.tick, 2030u);  // the main thread waits 2030 ms in all
    // The three sender lines belong to the three 1055 messages of the bring-up.
    const Strings expectedDebug = {
        "RunMapMessage() --- >>> bDelayMapVoiceControl = 0, uiMapCtrlNum - 1\r\n",
        kVonuLine,
        kVonuLine,
        kVonuLine,
        "22222222222222 RunMapMessage() --- >>> bDelayMapVoiceControl = 0, uiMapCtrlNum - 1\r\n",
    };
    EXPECT_EQ(unit.debug, expectedDebug);
}

struct MapCase {
    UINT number;
    Strings events;  // after the bring-up
    // 0 beside a sent command means that it went through the plain sender, as with 10 and 11.
    int vonuLines;   // lines of the logging sender after the bring-up
};

TEST_F(MapCommandsTest, EveryMapCommandSendsItsCommandOnceTheNavigationIsUp)
{
    // Command 9 mutes the navigation as well, so it ends with the messages of SetNaviSoundMute(1)
    // and counts two logged sends. 7 and 8 send the same number. 0 and 21 lie just outside the
    // known commands and send nothing.
    const MapCase cases[] = {
        {1, {"copydata NAVI_MAIN 1041"}, 1},
        {2, {"copydata NAVI_MAIN 1042"}, 1},
        {3, {"copydata NAVI_MAIN 1139"}, 1},
        {4, {"copydata NAVI_MAIN 1129"}, 1},
        {5, {"copydata NAVI_MAIN 1053"}, 1},
        {6, {}, 0},
        {7, {"copydata NAVI_MAIN 1048"}, 1},
        {8, {"copydata NAVI_MAIN 1048"}, 1},
        {9,
         {"copydata NAVI_MAIN 1077", "send * VANTOR_VOICECOMMAND 0 21", "copydata NAVI_MAIN 1081 01",
          "send * NOTIFY_APP_STATE 0 1"},
         2},
        {10, {"copydata NAVI_MAIN 1131 00000000"}, 0},
        {11, {"copydata NAVI_MAIN 1132 01000000"}, 0},
        {12, {"copydata NAVI_MAIN 1059 02000000"}, 1},
        {13, {"copydata NAVI_MAIN 1159"}, 1},
        {14, {"copydata NAVI_MAIN 1046"}, 1},
        {15, {}, 0},
        {16, {}, 0},
        {17, {"copydata NAVI_MAIN 1078"}, 1},
        {18, {"copydata NAVI_MAIN 1047"}, 1},
        {19, {"copydata NAVI_MAIN 1086"}, 1},
        {20, {"copydata NAVI_MAIN 1056"}, 1},
        {0, {}, 0},
        {21, {}, 0},
    };
    Open(APP_NAVI);
    for (const MapCase& c : cases) {
        SCOPED_TRACE("map command " + std::to_string(c.number));
        voice.uiMapCtrlNum = c.number;
        // Each run clears the flag, so it has to be set again for every row.
        voice.bDelayMapVoiceControl = 1;
        ForgetEvents();
        EXPECT_EQ(voice.RunMapMessage(), 1);
        EXPECT_EQ(AfterBringUp(), c.events);
        EXPECT_EQ(voice.bDelayMapVoiceControl, 0);  // spent, whether or not it sent anything
        EXPECT_EQ(DebugCount("SendMessageToVonu"), 3 + c.vonuLines);
        EXPECT_EQ(unit.DebugContains("RunMapMessage() --- >>> MAP_HOME \r\n"), c.number == 10);
    }
}

TEST_F(MapCommandsTest, WithoutTheNavigationTheWaitingCommandGoesNowhereAndIsSpent)
{
    voice.uiMapCtrlNum = 10;
    voice.bDelayMapVoiceControl = 1;
    EXPECT_EQ(voice.RunMapMessage(), 1);
    EXPECT_TRUE(Events().empty());  // no bring-up, no wait, no record
    // The simulated clock moves only with the waits, so 0 proves that the main thread was not held
    // up.
    EXPECT_EQ(unit.tick, 0u);
    EXPECT_EQ(voice.bDelayMapVoiceControl, 0);
}

// ---- the navigation's sound mute ----

TEST_F(MapCommandsTest, MutingTellsTheNavigationLeavesTheMarkerAndTellsEveryWindow)
{
    Open(APP_NAVI);
    voice.SetNaviSoundMute(1);
    EXPECT_EQ(Events(), (Strings{"copydata NAVI_MAIN 1081 01", "send * NOTIFY_APP_STATE 0 1"}));
    EXPECT_TRUE(unit.FileThere("\\SW_MUTE"));
    // The marker works by being there; it has no content. Writing it leaves no event, which is why
    // the file is checked directly.
    EXPECT_TRUE(unit.FileBytes("\\SW_MUTE").empty());
    EXPECT_EQ(voice.bNaviMute, 1);
    voice.SetNaviSoundMute(1);  // twice: still the one empty file
    EXPECT_TRUE(unit.FileBytes("\\SW_MUTE").empty());
    ForgetEvents();
    voice.SetNaviSoundMute(0);
    // The order is fixed: the navigation is told first, then the marker is removed, and the other
    // windows hear of it last.
    EXPECT_EQ(Events(),
              (Strings{"copydata NAVI_MAIN 1081 00", "delete \\SW_MUTE", "send * NOTIFY_APP_STATE 0 0"}));
    EXPECT_FALSE(unit.FileThere("\\SW_MUTE"));
    EXPECT_EQ(DebugCount("SendMessageToVonu"), 1);
}

TEST_F(MapCommandsTest, UnmutingWithoutTheMarkerOrTheNavigationStillBroadcasts)
{
    voice.SetNaviSoundMute(0);
    // A failed delete is recorded but does not end the function, and the broadcast still follows.
    EXPECT_EQ(Events(), (Strings{"delete \\SW_MUTE (failed)", "send * NOTIFY_APP_STATE 0 0"}));
    EXPECT_EQ(DebugCount("SendMessageToVonu"), 1);
}

TEST_F(MapCommandsTest, OnlyTheLowByteOfTheMuteStateTravelsAndOnlyOneMutes)
{
    Open(APP_NAVI);
    unit.PutFile("\\SW_MUTE", {});
    // The low byte of 0x101 is 01, so the navigation receives a mute. The full value is not 1, so
    // the marker is deleted and the broadcast carries 0.
    voice.SetNaviSoundMute(0x101);
    EXPECT_EQ(Events(),
              (Strings{"copydata NAVI_MAIN 1081 01", "delete \\SW_MUTE", "send * NOTIFY_APP_STATE 0 0"}));
    EXPECT_EQ(voice.bNaviMute, 0x101);
}

TEST_F(MapCommandsTest, AMarkerThatCannotBeWrittenDoesNotStopTheBroadcast)
{
    // With the directory gone the marker cannot be created. The navigation is not open either, so
    // the broadcast is the only event left.
    std::filesystem::remove_all(root);  // no file system to write to
    voice.SetNaviSoundMute(1);
    EXPECT_EQ(Events(), Strings{"send * NOTIFY_APP_STATE 0 1"});
    std::filesystem::create_directories(root);
}

}  // namespace
