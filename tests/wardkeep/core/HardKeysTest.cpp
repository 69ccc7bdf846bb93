// Hard keys and the remote control: the dispatch rule on the tick count, the gates, the queue
// purge, the DMB probe and each key's action.
#include "support/DeviceFixture.h"
#include "wardkeep/settings/CGlobal.h"

namespace {

using Trace = std::vector<std::string>;

// Entry for the fake message queue; the fields not set here stay zero.
MSG Queued(UINT message, WPARAM wParam = 0)
{
    MSG msg{};
    msg.message = message;
    msg.wParam = wParam;
    return msg;
}

class HardKeys : public DeviceFixture {
protected:
    // Sets the fake tick count before the key arrives. The hold-back rule works on tick
    // differences, so the times given in a test decide whether a key acts.
    LRESULT Key(WPARAM code, DWORD at)
    {
        devices.tick = at;
        return keys->OnHardKey(code);
    }
    // Keeps hardware calls and sound posts only. It empties the trace as well, so each call covers
    // the keys since the last one.
    Trace Io() { return Only(TakeTrace(), {"io", "post WAVE_SOUND"}); }
};

TEST_F(HardKeys, IgnoredBeforeTheSystemIsReadyAndWhileTheNavigationIsBusy)
{
    devices.queue = {Queued(1528, 0x78)};
    Global.nSystemReady = 0;
    EXPECT_EQ(Key(0x78, 200000), 0);
    Global.nSystemReady = 1;
    // The system is ready by now, so this gate is tested on its own.
    server->Frame().nNaviBusy = 1;
    EXPECT_EQ(Key(0x7C, 200000), 0);
    EXPECT_TRUE(unit.trace.empty());
    EXPECT_TRUE(unit.log.empty());
    EXPECT_EQ(devices.queue.size(), 1u);  // nothing purged either
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);

    server->Frame().nNaviBusy = 0;
    // Same tick as the ignored press. Had that press started the interval, the difference would be
    // 0 and this one would be held back.
    EXPECT_EQ(Key(0x78, 200000), 1);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);
}

TEST_F(HardKeys, TwoVolumePressesWithin300MsMakeOneStep)
{
    Key(0x78, 100000);
    // 300 ms after the step at 100000, so it is held back. A held press does not restart the
    // interval: the one at 100401 acts because it is 401 ms after that step, though only 1 ms
    // after the previous try.
    Key(0x78, 100300);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);
    EXPECT_TRUE(LogContains("dwCal 300 LCD OnOff 78 \r\n"));
    Key(0x78, 100400);  // exactly 400 ms after the last step: still held back
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);
    Key(0x78, 100401);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 10);
}

TEST_F(HardKeys, ADashboardKeyHasNoActionButRestartsTheInterval)
{
    // The last tick is shared by all keys but the limit depends on the key pressed: more than 400
    // ms for volume, more than 2000 ms for a dashboard key. The volume key 300 ms later is
    // therefore held back by a key that did nothing itself.
    Key(0x70, 100000);
    EXPECT_EQ(keys->LastKeyTick(), 100000u);
    Key(0x79, 100300);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);
    Key(0x71, 101500);  // within 2000 ms of the last dispatched key: held back
    EXPECT_EQ(keys->LastKeyTick(), 100000u);
    Key(0x79, 101501);  // 1501 ms after the dashboard key, which counted
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 7);
}

TEST_F(HardKeys, EveryKeyPurgesQueuedKeyMessagesWhetherActedOnOrNot)
{
    for (DWORD at : {100000u, 100010u}) {
        // Messages 1524, 1528 and 1529 are removed wherever they stand. The neighbours 1523 and
        // 1530 stay, in their order.
        devices.queue = {Queued(1524), Queued(1528, 0x78), Queued(1530), Queued(1529, 255), Queued(1523),
                         Queued(1528, 0x78)};
        // The second round comes 10 ms after the first, so its key is held back, yet the queue is
        // emptied just the same.
        Key(0x78, at);
        // ASSERT stops the test here, since the next lines index into the queue.
        ASSERT_EQ(devices.queue.size(), 2u);
        EXPECT_EQ(devices.queue[0].message, 1530u);
        EXPECT_EQ(devices.queue[1].message, 1523u);
    }
}

TEST_F(HardKeys, LcdKeysAreNeverHeldBack)
{
    Key(0x7C, 100000);
    Key(0x7C, 100050);
    EXPECT_EQ(Global.nLCDOn, 1);
    // For the toggle 0x7C the sound is posted before the power call; for 0x7E and 0x7D it follows.
    // Sound 4 goes with off and 3 with on.
    EXPECT_EQ(Io(), (Trace{"post WAVE_SOUND 1254 4 0", "io SetLCDPower 0", "post WAVE_SOUND 1254 3 0",
                           "io SetLCDPower 1"}));
    EXPECT_TRUE(LogContains("LCD OnOff 0x7C 0 \r\n"));
    EXPECT_TRUE(LogContains("LCD OnOff 0x7C 1 \r\n"));

    Key(0x7E, 100060);
    EXPECT_EQ(Global.nLCDOn, 0);
    Key(0x7D, 100070);
    EXPECT_EQ(Global.nLCDOn, 1);
    EXPECT_EQ(Io(), (Trace{"io SetLCDPower 0", "post WAVE_SOUND 1254 4 0", "io SetLCDPower 1",
                           "post WAVE_SOUND 1254 3 0"}));
    EXPECT_TRUE(LogContains("LCD OnOff 0x7E 1 \r\n"));  // the old state
    EXPECT_TRUE(LogContains("LCD OnOff 0x7D 0 \r\n"));
}

TEST_F(HardKeys, LcdKeysChangeNothingWhileTheCameraIsUp)
{
    // With the camera up neither the toggle nor the two fixed keys touch the power, post a sound
    // or change the kept state.
    unit.rearCamStatus = 1;
    Key(0x7C, 100000);
    Key(0x7E, 100010);
    Key(0x7D, 100020);
    EXPECT_EQ(Global.nLCDOn, 1);
    EXPECT_EQ(Io(), Trace{});
}

TEST_F(HardKeys, NextAndPreviousBecomeRemoteKeysForDmbOrTheOthers)
{
    // The keys are 1000 ms apart so that none is held back.
    Key(0x76, 100000);
    Key(0x77, 101000);
    // The probe leaves no mutex behind: DMB still does not count as running.
    Key(0x76, 102000);
    // With this mutex present the codes change from 129 and 130 to 177 and 176. A probe that
    // created the mutex and kept it would already have found its own at the third press.
    unit.existingMutexes.insert("DMB_MAIN");
    Key(0x76, 103000);
    Key(0x77, 104000);
    EXPECT_EQ(Only(TakeTrace(), {"post BROADCAST"}),
              (Trace{"post BROADCAST 1146 129 0", "post BROADCAST 1146 130 0", "post BROADCAST 1146 129 0",
                     "post BROADCAST 1146 177 0", "post BROADCAST 1146 176 0"}));
}

TEST_F(HardKeys, VolumeKeysFoldTheTripMenuStepThroughTheBarAndBroadcast)
{
    unit.AddWindow("TRIP_MAIN");
    Key(0x79, 100000);
    const Trace trace = TakeTrace();
    // The trip menu is folded before anything else, and the broadcast with the new level 7 comes
    // last.
    EXPECT_EQ(trace.front(), "sendnotify TRIP_MAIN 1527 10 0");
    EXPECT_EQ(trace.back(), Broadcast(100, 7));
    EXPECT_EQ(Global.nShowPopup, 1);
    EXPECT_EQ(unit.activeTimers.count(40), 1u);
}

TEST_F(HardKeys, MuteKeysWithoutTheBarAndTheToggleThroughIt)
{
    Key(0x8D, 100000);
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
    EXPECT_EQ(Only(TakeTrace(), {"io", "post", "sendnotify", "sleep", "pos"}),
              (Trace{Beep(), "sleep 200", Word(0), Broadcast(100, 8 | 1 << 16)}));
    EXPECT_EQ(devices.blits.back(), "window 28 22 68 39 <- key5 0 0");
    // Acts only 10 ms after the mute key, and without the beep and its pause.
    Key(0x8E, 100010);
    EXPECT_EQ(g_CSharedInfo.bMute, 0);
    EXPECT_EQ(Only(TakeTrace(), {"io", "post", "sendnotify", "pos"}), (Trace{Word(8), Broadcast(100, 8)}));
    EXPECT_EQ(Global.nShowPopup, 0);

    Key(0x8F, 100500);
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
    EXPECT_EQ(Global.nShowPopup, 1);
    EXPECT_EQ(TakeTrace().back(), Broadcast(100, 8 | 1 << 16));
}

TEST_F(HardKeys, OtherCodesAreTakenInWithoutAction)
{
    EXPECT_EQ(Key(0x42, 100000), 1);
    EXPECT_EQ(Only(TakeTrace(), {"io", "post", "send"}), Trace{});
    // A code without an action still counts as the last key and so restarts the interval.
    EXPECT_EQ(keys->LastKeyTick(), 100000u);
}

// ---- remote control ----

TEST_F(HardKeys, RemoteKeysWaitForTheSystemAndFoldTheTripMenuForEveryCode)
{
    unit.AddWindow("TRIP_MAIN");
    Global.nSystemReady = 0;
    EXPECT_EQ(keys->Remocon_Process(0x27), 0);
    // The call is logged even though it is refused, unlike a hard key at this stage. Code 0x27
    // would otherwise raise the volume.
    EXPECT_EQ(TakeLog(), Trace{"0000===============>>Remocon_Process(27)\r\n"});
    EXPECT_TRUE(unit.trace.empty());

    Global.nSystemReady = 1;
    // 0x99 has no action of its own, so folding the trip menu is all that remains in the trace.
    EXPECT_EQ(keys->Remocon_Process(0x99), 1);
    EXPECT_EQ(TakeTrace(), Trace{"sendnotify TRIP_MAIN 1527 10 0"});
}

TEST_F(HardKeys, RemoteVolumeAndMuteCodes)
{
    struct Case {
        WPARAM code;
        unsigned level;
        unsigned mute;
    };
    // Two codes for down, two for up and one for mute. The mute case stands last, so its flag does
    // not run into another case.
    const Case cases[] = {{0x25, 7, 0}, {0xAE, 7, 0}, {0x27, 9, 0}, {0xAF, 9, 0}, {0x71, 8, 1}};
    for (const Case& c : cases) {
        SetLevel(8);
        // Takes the bar down first, so the flag checked below was raised by this key. The tick is
        // not moved between cases, yet each one acts.
        Global.SetShowPopup(FALSE);
        EXPECT_EQ(keys->Remocon_Process(c.code), 1);
        EXPECT_EQ(g_CSharedInfo.usVolumeLevel, c.level) << std::hex << c.code;
        EXPECT_EQ(g_CSharedInfo.bMute, c.mute) << std::hex << c.code;
        EXPECT_EQ(Global.nShowPopup, 1) << std::hex << c.code;
        EXPECT_EQ(TakeTrace().back(), Broadcast(100, c.level | c.mute << 16)) << std::hex << c.code;
    }
}

TEST_F(HardKeys, RemoteFmKeyTogglesTheTransmitterPowerBeforeTheFrequency)
{
    g_CSharedInfo.usFMTPresetNumber = 2;
    keys->Remocon_Process(0x87);
    EXPECT_EQ(g_CSharedInfo.bFMTPowerEnable, 1);
    const Trace trace = Only(TakeTrace(), {"io SetFMT", "sendnotify"});
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0], "io SetFMTPower 1");
    // Finding the text at position 0 checks the prefix alone; the frequency itself does not matter
    // here.
    EXPECT_EQ(trace[1].rfind("io SetFMTFrequency ", 0), 0u);
    EXPECT_EQ(trace[2], Broadcast(300, 2 | 1 << 16));

    // Switching off sends no frequency, and the broadcast drops from 2 | 1 << 16 to the bare
    // preset 2.
    keys->Remocon_Process(0x87);
    EXPECT_EQ(g_CSharedInfo.bFMTPowerEnable, 0);
    EXPECT_EQ(Only(TakeTrace(), {"io SetFMT", "sendnotify"}), (Trace{"io SetFMTPower 0", Broadcast(300, 2)}));
}

}  // namespace
