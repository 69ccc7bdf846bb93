// The FM transmitter's start-up order and the backlight by clock on the fake unit's clock.
#include "support/CoreFixture.h"
#include "common/MessageNumbers.h"
#include "wardkeep/device/DisplayControl.h"
#include "wardkeep/device/FmtControl.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CWardkeepServer.h"

namespace {

using Trace = std::vector<std::string>;

class FmtAndDisplay : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        server.Frame().hWnd = frame;
        UseRecord(DefaultRecord());
    }

    // Sets the time of day only. Nothing reacts until the test sends a tick or calls
    // ApplyBrightness itself.
    void ClockAt(int hour, int minute, int second = 0)
    {
        unit.localTime.wHour = static_cast<WORD>(hour);
        unit.localTime.wMinute = static_cast<WORD>(minute);
        unit.localTime.wSecond = static_cast<WORD>(second);
    }

    CWardkeepServer server;
};

TEST_F(FmtAndDisplay, InitFmtSwitchesPowerBeforeTuningThenRoutes)
{
    g_CSharedInfo.bFMTPowerEnable = 1;
    g_CSharedInfo.usFMTPresetNumber = 5;
    InitFmt();
    // Whole-trace comparison fixes the order: power, frequency, then the audio route. Preset 5 is
    // tuned as the whole number 108, while the log prints the same value as a double.
    EXPECT_EQ(TakeTrace(), (Trace{"io SetFMTPower 1", "io SetFMTFrequency 108", "io SetAudioSource 3"}));
    EXPECT_TRUE(LogContains("--------------------InitFmt(Start)------------------------"));
    EXPECT_TRUE(LogContains("bFMTPowerEnable\t\t- 1"));
    EXPECT_TRUE(LogContains("usFMTPresetNumber\t- 5"));
    EXPECT_TRUE(LogContains("PresetNum(5), g_CSharedInfo.dbFrequency = 108.000000"));
}

TEST_F(FmtAndDisplay, PowerOffOnlyStoresThePreset)
{
    // The default record has the transmitter off, so the choice is kept in the record for later
    // and neither tuning nor routing is sent.
    SelectFmtPreset(4);
    EXPECT_TRUE(unit.trace.empty());
    EXPECT_EQ(g_CSharedInfo.usFMTPresetNumber, 4);
    EXPECT_TRUE(LogContains("\x1b[31m [QRM] FMT Power off :: PresetNum(4) \x1b[0m\r\n"));
}

TEST_F(FmtAndDisplay, BrightnessByClockAcrossTheHourBoundaries)
{
    g_CSharedInfo.usBrightnessMode = 1;
    ClockAt(7, 59);
    // 7:59 is still before the default morning hour 8, so the night level 5 goes out.
    ApplyBrightness(TRUE, FALSE);  // window creation
    EXPECT_EQ(TakeTrace(), Trace{"io SetBrightness 5"});

    struct Tick {
        int hour, minute, second;
        Trace expected;
    };
    // Day level 10 holds for the hours 8 to 18 and night level 5 from 19 to 7. Rows at second 0
    // send even when the level is unchanged, as 19:00, 23:59 and 0:00 all give 5; the two rows at
    // another second send nothing.
    const Tick ticks[] = {
        {7, 59, 30, {}},  // same minute: nothing
        {8, 0, 0, {"io SetBrightness 10"}},
        {8, 0, 1, {}},
        {8, 1, 0, {"io SetBrightness 10"}},  // re-sent once a minute
        {18, 59, 0, {"io SetBrightness 10"}},
        {19, 0, 0, {"io SetBrightness 5"}},
        {23, 59, 0, {"io SetBrightness 5"}},
        {0, 0, 0, {"io SetBrightness 5"}},
    };
    for (const Tick& t : ticks) {
        ClockAt(t.hour, t.minute, t.second);
        server.OnTimer(20);
        // TakeTrace also empties the trace, so each row is compared with the output of its own
        // tick.
        EXPECT_EQ(TakeTrace(), t.expected) << t.hour << ":" << t.minute << ":" << t.second;
    }
}

TEST_F(FmtAndDisplay, MorningHourTwelveGivesDayOnlyAtMidnightAndFromNoon)
{
    g_CSharedInfo.usBrightnessMode = 1;
    g_CSharedInfo.nAM_Brightness = 12;
    // An evening hour of 7 is counted from noon: 18:30 is still day and 19:30 is night.
    g_CSharedInfo.nPM_Brightness = 7;
    const std::pair<int, const char*> hours[] = {{0, "io SetBrightness 10"}, {1, "io SetBrightness 5"},
                                                 {11, "io SetBrightness 5"}, {12, "io SetBrightness 10"},
                                                 {18, "io SetBrightness 10"}, {19, "io SetBrightness 5"}};
    for (const auto& [hour, expected] : hours) {
        ClockAt(hour, 30);
        server.OnTimer(20);
        EXPECT_EQ(TakeTrace(), Trace{expected}) << hour;
    }
}

TEST_F(FmtAndDisplay, DayLevelChangeAtTenSendsTheNewDayLevel)
{
    g_CSharedInfo.usBrightnessMode = 1;
    ClockAt(10, 0);
    server.OnTimer(20);
    // Drops the tick's own level 10, so the next comparison sees only what the change of level
    // sends.
    TakeTrace();
    g_CSharedInfo.usDayBrightnessLevel = 7;
    // Sends at once, without waiting for the next tick. At 10:00 the day level applies, hence the
    // new 7 and not the night level.
    ApplyBrightness(FALSE, TRUE);
    EXPECT_EQ(TakeTrace(), Trace{"io SetBrightness 7"});
}

TEST_F(FmtAndDisplay, ExternalDimmingOnlyInModeThree)
{
    server.OnNumberedMessage(WM_DIMMER, 255, 0);  // mode 2: no effect
    EXPECT_TRUE(unit.trace.empty());
    EXPECT_EQ(Global.bDimmedOff, 0);

    g_CSharedInfo.usBrightnessMode = 3;
    // Differs from the default level 10, so the 6 sent after dimming is seen to come from this
    // field.
    g_CSharedInfo.usUserBrightness = 6;
    // 255 switches the backlight to 0 and sets the flag; 0 clears the flag and brings the user
    // level back.
    server.OnNumberedMessage(WM_DIMMER, 255, 0);
    EXPECT_EQ(Global.bDimmedOff, 1);
    server.OnNumberedMessage(WM_DIMMER, 0, 0);
    EXPECT_EQ(Global.bDimmedOff, 0);
    EXPECT_EQ(TakeTrace(), (Trace{"io SetBrightness 0", "io SetBrightness 6"}));
}

TEST_F(FmtAndDisplay, AfterTheCameraTheDimmedOffFlagWinsInAnyMode)
{
    g_CSharedInfo.usBrightnessMode = 3;
    server.OnNumberedMessage(WM_DIMMER, 255, 0);
    // The mode is changed straight in the record, so the flag set in mode 3 is still up when the
    // camera closes.
    g_CSharedInfo.usBrightnessMode = 2;
    TakeTrace();
    RestoreBrightnessAfterCamera();
    EXPECT_EQ(TakeTrace(), Trace{"io SetBrightness 0"});

    Global.bDimmedOff = 0;
    RestoreBrightnessAfterCamera();
    EXPECT_EQ(TakeTrace(), Trace{"io SetBrightness 10"});
    // In mode 0, with the flag down, the restore sends nothing at all.
    g_CSharedInfo.usBrightnessMode = 0;
    RestoreBrightnessAfterCamera();
    EXPECT_TRUE(TakeTrace().empty());
}

}  // namespace
