// The power button, the power-off preparation and the rear-camera picture with the parking line.
#include "support/DeviceFixture.h"
#include "wardkeep/settings/CGlobal.h"

namespace {

using Trace = std::vector<std::string>;

// The whole entry expected in devices.started, the path together with what follows it. The failure
// test below puts the path alone into failingPrograms, so the two strings must be changed
// together.
const char PARKING_LINE[] = "\\ResidentFlash\\Apps\\ParkingLine.exe ''";

class PowerAndCamera : public DeviceFixture {
protected:
    // Taking the trace also empties it, so each call returns just what was sent since the call
    // before. The "send" filter lets "sendnotify" lines through as well, while timer lines are
    // dropped; an empty result therefore doesn't prove that the trace held nothing.
    Trace Messages() { return Only(TakeTrace(), {"post", "send", "copydata", "show", "io"}); }
};

TEST_F(PowerAndCamera, PowerButtonOnlyFollowsTheReportedLcdState)
{
    // The first argument alone decides nLCDOn; the second, 5 here, turns up in the log and nowhere
    // else.
    EXPECT_EQ(power.OnPowerButton(0, 5), 0);
    EXPECT_EQ(Global.nLCDOn, 0);
    EXPECT_TRUE(LogContains("Wardkeep- WM_POWER_BTN -- 1140 -- 0, 5\r\n"));
    EXPECT_TRUE(LogContains("] WM_LCD_OFF wParam = 0\r\n"));
    power.OnPowerButton(1, 0);
    EXPECT_EQ(Global.nLCDOn, 1);
    EXPECT_TRUE(LogContains("] WM_LCD_ON wParam = 1\r\n"));
    // A state other than 0 or 1 must leave nLCDOn as it was, which is why it is sent while the
    // flag holds 1 and not its starting value.
    power.OnPowerButton(2, 0);
    EXPECT_EQ(Global.nLCDOn, 1);
    EXPECT_TRUE(unit.trace.empty());  // no device call
}

TEST_F(PowerAndCamera, SystemPowerResetsOrClosesTheProgramsInOrder)
{
    // The windows are opened in exactly the reverse of the expected closing order, so the order in
    // the trace can't come from the order of creation. SETTINGS is open too and must get no
    // message, and NAVI_MAIN gets a data record instead of the close message 16 (WM_CLOSE).
    const char* titles[] = {"TPEG_SHELL", "TEXT_VIEWER", "MAP_MINI_MENU", "AUDIO_MINI", "PHOTO_VIEWER",
                            "POWER_OFF",  "MOVIE_PLAYER", "AUDIO_PLAYER", "DMB_MAIN", "NAVI_MAIN", "SETTINGS"};
    for (const char* title : titles) {
        unit.AddWindow(title);
    }
    power.OnSystemPower(1);
    EXPECT_EQ(Messages(), (Trace{CopyData(1035, "00000000"), "post DMB_MAIN 16 0 0", "post AUDIO_PLAYER 16 0 0",
                                 "post MOVIE_PLAYER 16 0 0", "post POWER_OFF 16 0 0", "post PHOTO_VIEWER 16 0 0",
                                 "post AUDIO_MINI 16 0 0", "post MAP_MINI_MENU 16 0 0", "post TEXT_VIEWER 16 0 0",
                                 "post TPEG_SHELL 16 0 0"}));
    power.OnSystemPower(0);
    EXPECT_EQ(Messages(), Trace{"io ResetSystem"});
    power.OnSystemPower(2);
    EXPECT_EQ(Messages(), Trace{});
}

TEST_F(PowerAndCamera, PowerOffWithNothingRunningSendsNothing)
{
    power.OnSystemPower(1);
    EXPECT_EQ(Messages(), Trace{});
}

TEST_F(PowerAndCamera, CameraStartWithDetailOneTakesTheBarAwayWithoutNavigationNotice)
{
    unit.AddWindow("TRIP_MAIN");
    unit.AddWindow("NAVI_MAIN");
    // The bar has to be up beforehand, or neither the hide line nor the change of nShowPopup to 0
    // could show that the camera took it away.
    ShowBar();
    EXPECT_EQ(camera->OnAvInEvent(1, 1), 0);
    EXPECT_EQ(Messages(), (Trace{"send TRIP_MAIN 1527 12 0", "io SetBrightness 10", "show HX_Wardkeep 0"}));
    EXPECT_EQ(Global.nShowPopup, 0);
    EXPECT_TRUE(LogContains("[CMainFrame::TripMenu] ShowTripMenu - 0 \r\n"));

    // While the picture is up the bar neither shows nor hides, not even when its timer ends.
    unit.rearCamStatus = 1;
    server->OnTimer(10);
    bar->OnVolumeBarMessage(100, 0);
    EXPECT_EQ(Messages(), Trace{});
}

TEST_F(PowerAndCamera, CameraStartWithDetailTwoStartsTheParkingLineWhenEnabled)
{
    unit.AddWindow("TRIP_MAIN");
    unit.AddWindow("MSG_POPUP");
    g_CSharedInfo.bParkinglineEnabled = 1;
    camera->OnAvInEvent(1, 2);
    // The order is part of the check: the trip menu goes first, then the brightness, then the
    // second trip notice, and the popup is closed last with a send, which waits, where other
    // programs get a post.
    EXPECT_EQ(Messages(), (Trace{"send TRIP_MAIN 1527 12 0", "io SetBrightness 10", "sendnotify TRIP_MAIN 1527 10 0",
                                 "send MSG_POPUP 16 0 0"}));
    EXPECT_EQ(devices.started, Trace{PARKING_LINE});
    EXPECT_EQ(devices.openProcessHandles, 0);  // both handles closed
    EXPECT_TRUE(LogContains("g_CSharedInfo.bParkinglineEnabled - 1 !!\r\n"));
    EXPECT_TRUE(LogContains("ExecuteProgram Success !!\r\n"));
}

TEST_F(PowerAndCamera, CameraStartWithDetailTwoAndParkingLineDisabledOnlyClosesThePopup)
{
    unit.AddWindow("MSG_POPUP");
    g_CSharedInfo.bParkinglineEnabled = 0;
    camera->OnAvInEvent(1, 2);
    EXPECT_EQ(Messages(), (Trace{"io SetBrightness 10", "send MSG_POPUP 16 0 0"}));
    EXPECT_TRUE(devices.started.empty());
    EXPECT_TRUE(LogContains("g_CSharedInfo.bParkinglineEnabled - 0 !!\r\n"));
}

TEST_F(PowerAndCamera, AFailedParkingLineStartIsOnlyLogged)
{
    devices.failingPrograms.insert("\\ResidentFlash\\Apps\\ParkingLine.exe");
    // The parking line flag isn't set in this test, so it relies on the fixture's record having it
    // on. The attempt is recorded even though the start fails, so devices.started alone can't tell
    // success from failure; the log line does.
    camera->OnAvInEvent(1, 2);
    EXPECT_EQ(devices.started, Trace{PARKING_LINE});
    EXPECT_TRUE(LogContains("ExecuteProgram Fail !!\r\n"));
}

TEST_F(PowerAndCamera, CameraStartWithOtherDetailsOnlyFoldsAndBrightens)
{
    ShowBar();
    // Details 0 and 7 each set brightness 10 again, so the handler doesn't skip a repeated start.
    // The bar that was up stays up, unlike with detail 1.
    camera->OnAvInEvent(1, 0);
    camera->OnAvInEvent(1, 7);
    EXPECT_EQ(Messages(), (Trace{"io SetBrightness 10", "io SetBrightness 10"}));
    EXPECT_EQ(Global.nShowPopup, 1);
}

TEST_F(PowerAndCamera, CameraEndRestoresTheTripMenuBrightnessAndClosesTheParkingLine)
{
    unit.AddWindow("TRIP_MAIN");
    unit.AddWindow("NAVI_MAIN");
    unit.AddWindow("PARKING_LINE");
    // While bDimmedOff is set, the end of the picture must go back to brightness 0 and not to the
    // user's level. Message 1326 in the trace is the one the log names: WM_USER is 1024, and 1024
    // + 302 = 1326.
    Global.bDimmedOff = 1;
    EXPECT_EQ(camera->OnAvInEvent(0, 0), 0);
    EXPECT_EQ(Messages(), (Trace{"send TRIP_MAIN 1527 12 1", "io SetBrightness 0", "post PARKING_LINE 16 0 0",
                                 CopyData(1326, "-")}));
    EXPECT_TRUE(LogContains("[CMainFrame::TripMenu] ShowTripMenu - 1 \r\n"));
    EXPECT_TRUE(LogContains("[Wardkeep] Send Msg (WM_USER + 302) \n"));

    // With the dimming flag cleared the same event goes back to the stored level, 6. The filter
    // keeps only "io" lines because the messages were checked in the first half.
    Global.bDimmedOff = 0;
    g_CSharedInfo.usBrightnessMode = 2;  // the user level, without reading the clock
    g_CSharedInfo.usUserBrightness = 6;
    camera->OnAvInEvent(0, 0);
    EXPECT_EQ(Only(TakeTrace(), {"io"}), Trace{"io SetBrightness 6"});
}

TEST_F(PowerAndCamera, OtherAvInStatesDoNothing)
{
    EXPECT_EQ(camera->OnAvInEvent(2, 1), 0);
    EXPECT_TRUE(unit.trace.empty());
    EXPECT_TRUE(unit.log.empty());
}

}  // namespace
