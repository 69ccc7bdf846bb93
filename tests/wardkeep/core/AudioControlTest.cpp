// Audio control against the device trace: volume words and navigation steps per level, mute
// with its beep and the 200 ms pause, automatic volume by speed band, routing codes.
#include "support/CoreFixture.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CWardkeepServer.h"

namespace {

using Trace = std::vector<std::string>;

// Runs the sound code against recorded calls. The tests set the shared record, call in, and
// compare the trace that TakeTrace returns, so the order of effects is checked along with their
// values.
class AudioControl : public CoreFixture {
protected:
    // The base SetUp comes first because the lines after it use what it prepares, such as frame
    // and unit.
    void SetUp() override
    {
        CoreFixture::SetUp();
        server.Frame().hWnd = frame;
        unit.AddWindow("NAVI_MAIN");
        unit.AddWindow("WAVE_SOUND");
        UseRecord(DefaultRecord());
    }

    // Sends one speed sample the way the server receives it, as a registered message that must be
    // handled with result 0.
    void Gps(WPARAM speed)
    {
        LRESULT result = -1;
        EXPECT_TRUE(server.OnRegisteredMessage(g_RegisteredMessages.GPS_INFO, speed, 1, result));
        EXPECT_EQ(result, 0);
    }

    CWardkeepServer server;
};

TEST_F(AudioControl, EachLevelPlaysItsWordAndReportsItsStep)
{
    // Both halves of a word are equal, one for each channel. A half matches level * 65536 / 10
    // without its fraction: level 3 gives 19660, or 0x4CCC, while level 10 is held at 0xFFFF.
    const char* words[] = {"0x00000000", "0x19991999", "0x33333333", "0x4CCC4CCC", "0x66666666", "0x80008000",
                           "0x99999999", "0xB333B333", "0xCCCCCCCC", "0xE666E666", "0xFFFFFFFF"};
    // Two levels share a navigation step, rounded up: level 7 gives 4 and so does level 8.
    const int steps[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    for (unsigned level = 1; level <= 10; ++level) {
        g_CSharedInfo.usVolumeLevel = static_cast<std::uint16_t>(level);
        TakeTrace();
        g_CSoundCTL.ApplyStoredVolume();
        EXPECT_EQ(TakeTrace(), (Trace{std::string("io waveOutSetVolume ") + words[level], NaviStep(steps[level])}))
            << "level " << level;
    }
    // Kept out of the loop because applying level 0 also sets the mute flag.
    g_CSharedInfo.usVolumeLevel = 0;
    g_CSoundCTL.ApplyStoredVolume();
    EXPECT_EQ(TakeTrace(), (Trace{std::string("io waveOutSetVolume ") + words[0], NaviStep(0)}));
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
}

TEST_F(AudioControl, MuteAtLevelEightBeepsWaitsThenSilencesAndReportsTheStoredStep)
{
    g_CSoundCTL.SetMute(TRUE, TRUE);
    // The beep comes before the sound goes to zero, with the pause between them. The step stays 4,
    // from the stored level 8, although the word sent is 0.
    EXPECT_EQ(TakeTrace(), (Trace{Beep(), "sleep 200", Word(0), NaviStep(4)}));
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);
}

TEST_F(AudioControl, NoNavigationNoWaveSoundOnlySkipsTheirMessages)
{
    unit.RemoveWindow("NAVI_MAIN");
    unit.RemoveWindow("WAVE_SOUND");
    g_CSoundCTL.SetMute(TRUE, TRUE);
    // The pause remains even though there is no window to beep.
    EXPECT_EQ(TakeTrace(), (Trace{"sleep 200", Word(0)}));
}

TEST_F(AudioControl, WaveSoundWindowIsKeptAndFoundAgainWhenThePlayerRestarted)
{
    g_CSoundCTL.PlayWaveSound(1);
    HWND first = Global.hWaveSoundWnd;
    ASSERT_NE(first, nullptr);
    g_CSoundCTL.PlayWaveSound(3);
    EXPECT_EQ(Global.hWaveSoundWnd, first);

    // The kept handle is now stale, so the next call has to look the window up again and still
    // deliver its sound.
    unit.RemoveWindow("WAVE_SOUND");
    HWND restarted = unit.AddWindow("WAVE_SOUND");
    g_CSoundCTL.PlayWaveSound(4);
    EXPECT_EQ(Global.hWaveSoundWnd, restarted);
    EXPECT_EQ(TakeTrace(), (Trace{Beep(), "post WAVE_SOUND 1254 3 0", "post WAVE_SOUND 1254 4 0"}));
}

TEST_F(AudioControl, AutomaticVolumeFollowsTheSpeedBandWithoutTouchingTheStoredLevel)
{
    g_CSharedInfo.bAutoVolumeControl = 1;
    g_CSharedInfo.usVolumeLevel = 4;
    Gps(65);  // a first sample alone: band 6, column 0
    EXPECT_EQ(TakeTrace(), Trace{Word(4)});
    Gps(100);
    Gps(100);
    // The average covers three samples, so three equal ones push the earlier 65 out. Just the last
    // trace entry is compared, as the samples before may add their own.
    Gps(100);  // average 100: band 10
    EXPECT_EQ(TakeTrace().back(), Word(8));
    Gps(30);  // (100 + 100 + 30) / 3 = 76: band 7
    EXPECT_EQ(TakeTrace(), Trace{Word(5)});
    Gps(200);
    Gps(200);
    Gps(200);
    EXPECT_EQ(TakeTrace().back(), Word(10));
    Gps(0);
    Gps(0);
    Gps(0);
    EXPECT_EQ(TakeTrace().back(), Word(4));
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 4);
    for (const std::string& line : unit.trace) {
        EXPECT_EQ(line.find("copydata"), std::string::npos);
    }
}

TEST_F(AudioControl, AutomaticVolumeIsOffWhenDisabledOrMuted)
{
    Gps(120);
    g_CSharedInfo.bAutoVolumeControl = 1;
    g_CSharedInfo.bMute = 1;
    Gps(120);
    EXPECT_TRUE(unit.trace.empty());
    // Samples that arrive while the feature is off or muted must not enter the average.
    EXPECT_EQ(g_CSoundCTL.nPrimed, 0);
}

TEST_F(AudioControl, NegativeSpeedCountsAsTheTopBand)
{
    g_CSharedInfo.bAutoVolumeControl = 1;
    g_CSharedInfo.usVolumeLevel = 1;
    // The cast wraps the negative speed to a huge unsigned value. Word 10 from stored level 1
    // shows the full top-band volume.
    Gps(static_cast<WPARAM>(-200));
    EXPECT_EQ(TakeTrace(), Trace{Word(10)});
}

TEST_F(AudioControl, VolumeDownFromZeroStaysAtZeroAndBeepsAgain)
{
    g_CSharedInfo.usVolumeLevel = 0;
    g_CSharedInfo.bMute = 1;
    EXPECT_EQ(g_CSoundCTL.VolumeDown(), 0u);
    // The first two entries apply level 0; the other four are the mute sequence, which runs
    // although mute was already set.
    EXPECT_EQ(TakeTrace(), (Trace{Word(0), NaviStep(0), Beep(), "sleep 200", Word(0), NaviStep(0)}));
}

TEST_F(AudioControl, RoutingWithAvInputAndTransmitterOff)
{
    g_CSharedInfo.usAudioOutputSource = 1;
    g_CSoundCTL.bAVInEnabled = 1;
    g_CSoundCTL.SetAudioOutput();
    EXPECT_EQ(TakeTrace(), Trace{"io SetAudioSource 11"});
    EXPECT_TRUE(LogContains("\x1b[32m [QRM] AudioOutput(b) :: AUX_EARPHONE - FMT OFF \x1b[0m\r\n"));

    // With the AV input off and the transmitter powered, the same stored output source gives code
    // 16 in place of 11.
    g_CSoundCTL.bAVInEnabled = 0;
    Global.nBootVersion = 3;
    g_CSharedInfo.bFMTPowerEnable = 1;
    g_CSoundCTL.SetAudioOutput();
    EXPECT_EQ(TakeTrace(), Trace{"io SetAudioSource 16"});
}

}  // namespace
