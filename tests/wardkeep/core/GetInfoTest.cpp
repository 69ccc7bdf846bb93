// GET_Wardkeep_INFO for the items that are not plain record fields (those are covered by
// the packing tables of the logic tests), through the frame's dispatch.
#include "support/CoreFixture.h"
#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CWardkeepServer.h"

namespace {

class FakeWatch : public CStorageWatch {
public:
    void StartWatch() override { ++starts; }
    void StopWatch() override { ++stops; }
    UINT CurrentMask() const override { return current; }
    UINT PreviousMask() const override { return previous; }
    BOOL CheckDevice() override
    {
        // Only the current mask moves. The previous one stays as it was, so a report made after
        // the measurement can still show the old state.
        current = measured;
        ++checks;
        return TRUE;
    }
    int CheckPrograms(LPARAM program) override
    {
        asked.push_back(program);
        // Program 1 alone answers 1, which shows that the argument reaches the watcher and its
        // answer comes back.
        return program == 1 ? 1 : 0;
    }

    // Three different masks, so a report that swapped or reused one of them would carry a wrong
    // number.
    UINT current = 1;
    UINT previous = 5;
    UINT measured = 4;
    int checks = 0;
    int starts = 0;
    int stops = 0;
    std::vector<LPARAM> asked;
};

class GetInfo : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        server.Frame().hWnd = frame;
        UseRecord(DefaultRecord());
    }

    LRESULT Get(WPARAM code, LPARAM lParam)
    {
        // Starts at -1 so that an answer of 0 is known to have been written by the handler and not
        // left over.
        LRESULT result = -1;
        EXPECT_TRUE(server.OnRegisteredMessage(g_RegisteredMessages.GET_Wardkeep_INFO, code, lParam, result));
        return result;
    }

    CWardkeepServer server;
    FakeWatch watch;
};

TEST_F(GetInfo, DeviceLibraryAndGlobalState)
{
    unit.rearCamStatus = 1;
    unit.sdWriteProtect = 1;
    Global.nBootVersion = 3;
    Global.nAudioType = 2;
    g_CSoundCTL.bAVInEnabled = 1;
    EXPECT_EQ(Get(WKT_G_RearCamStatus, 0), 1);
    EXPECT_EQ(Get(WKT_G_SDWriteProtect, 0), 1);
    EXPECT_EQ(Get(WKT_G_BootVersion, 0), 3);
    EXPECT_TRUE(LogContains("WKT_G_BootVersion ---- Global.nBootVersion ----- 3 \r\n"));
    EXPECT_EQ(Get(WKT_G_AudioType, 0), 2);
    EXPECT_EQ(Get(WKT_A_AVInEnabled, 0), 1);
    // Reading these items causes no hardware call and no message.
    EXPECT_TRUE(unit.trace.empty());
}

TEST_F(GetInfo, RecordItemsAndUnlistedCodes)
{
    EXPECT_EQ(Get(WKT_A_FmtFrequency, 0), 87);
    EXPECT_EQ(Get(WKT_A_AudioOutputSource, 0), 2);
    EXPECT_EQ(Get(9999, 0), 0);
    // Where WPARAM has 64 bits, the low half of this code equals a listed item. Comparing only 32
    // bits would answer 2 here instead of 0.
    EXPECT_EQ(Get(static_cast<WPARAM>(0x100000000ull + WKT_A_AudioOutputSource), 0), 0);
}

TEST_F(GetInfo, VolumeIsAnsweredOrBroadcast)
{
    g_CSharedInfo.usVolumeLevel = 6;
    g_CSharedInfo.bMute = 1;
    // Level in the low word, mute in the high word: 6 | 1 << 16 is 65542. With a long parameter of
    // 1 the same value is broadcast and the answer is 0.
    EXPECT_EQ(Get(WKT_A_VolumeMute, 0), 6 | 1 << 16);
    EXPECT_TRUE(unit.trace.empty());
    EXPECT_EQ(Get(WKT_A_VolumeMute, 1), 0);
    EXPECT_EQ(TakeTrace(), std::vector<std::string>{Broadcast(100, 6 | 1 << 16)});
}

TEST_F(GetInfo, StorageItemsGoToTheWatcher)
{
    server.AttachStorageWatch(&watch);
    // A long parameter of 0 returns the mask already kept, so the count of checks stays 0.
    EXPECT_EQ(Get(WKT_G_DeviceState, 0), 1);
    EXPECT_EQ(watch.checks, 0);

    // Measured again and posted with the previous mask; the answer is 0.
    EXPECT_EQ(Get(WKT_G_DeviceState, 1), 0);
    EXPECT_EQ(watch.checks, 1);
    // The fresh mask 4 is in the low word and the untouched previous mask 5 in the high word. This
    // item is posted, unlike the volume.
    EXPECT_EQ(TakeTrace(), std::vector<std::string>{Broadcast(10, 4 | 5 << 16, "post")});

    EXPECT_EQ(Get(WKT_G_SDProgramState, 1), 1);
    EXPECT_EQ(Get(WKT_G_SDProgramState, 3), 0);
    EXPECT_EQ(watch.asked, (std::vector<LPARAM>{1, 3}));
}

TEST_F(GetInfo, StorageItemsWithoutAWatcherAnswerZero)
{
    EXPECT_EQ(Get(WKT_G_DeviceState, 0), 0);
    // Without a watcher there is nothing to measure, so the request for a report posts nothing
    // either.
    EXPECT_EQ(Get(WKT_G_DeviceState, 1), 0);
    EXPECT_EQ(Get(WKT_G_SDProgramState, 0), 0);
    EXPECT_TRUE(unit.trace.empty());
}

TEST_F(GetInfo, WatcherStartsWithTheWindowAndStopsWithIt)
{
    // Attached before OnCreate, because creating the window is what starts the watcher.
    server.AttachStorageWatch(&watch);
    server.OnCreate(frame);
    EXPECT_EQ(watch.starts, 1);
    server.OnDestroy();
    EXPECT_EQ(watch.stops, 1);
}

}  // namespace
