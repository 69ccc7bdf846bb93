// The navigation program's notifications on MMS_MSG_BROADCAST.
#include "support/CoreFixture.h"
#include "common/NaviCodes.h"
#include "wardkeep/settings/CAutoGuideDestination.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CWardkeepServer.h"
#include "wardkeep/settings/SharedInfoStore.h"

namespace {

using Trace = std::vector<std::string>;

class NaviNotify : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        server.Frame().hWnd = frame;
        unit.AddWindow("NAVI_MAIN");
        unit.AddWindow("WAVE_SOUND");
        UseRecord(DefaultRecord());
    }

    // Checks that the server takes the message as its own and returns the answer; the start value
    // -1 cannot pass for a real one.
    LRESULT Notify(WPARAM code, LPARAM lParam)
    {
        LRESULT result = -1;
        EXPECT_TRUE(server.OnRegisteredMessage(g_RegisteredMessages.MMS_MSG_BROADCAST, code, lParam, result));
        return result;
    }

    CWardkeepServer server;
};

TEST_F(NaviNotify, StartMarksTheNavigationBusyForFiveSeconds)
{
    EXPECT_EQ(Notify(BM_NOTIFY_INIT, 0), 1);
    EXPECT_EQ(server.Frame().nNaviBusy, 1);
    EXPECT_EQ(TakeTrace(), (Trace{"io SetRemocon 0", "settimer 60 5000"}));
    // The fake timer does not fire by itself, so the test plays the end of the five seconds.
    server.OnTimer(60);
    EXPECT_EQ(server.Frame().nNaviBusy, 0);
    // The timer is killed on its first tick and so runs once. The timeout clears the busy flag but
    // sends no SetRemocon 1.
    EXPECT_EQ(TakeTrace(), Trace{"killtimer 60"});
}

TEST_F(NaviNotify, WarningClosedEndsTheBusyWindow)
{
    Notify(BM_NOTIFY_INIT, 0);
    TakeTrace();
    EXPECT_EQ(Notify(BM_NOTIFY_WARNING_CLOSED, 0), 1);
    EXPECT_EQ(server.Frame().nNaviBusy, 0);
    // This way out clears the flag directly and leaves timer 60 alone, as the trace has no
    // killtimer.
    EXPECT_EQ(TakeTrace(), Trace{"io SetRemocon 1"});
}

TEST_F(NaviNotify, WarningClosedDeliversAWaitingDestinationOnce)
{
    g_AutoGuideDestination.Store({1, 2, 3, 4, 5, 6, 7, 8});
    Notify(BM_NOTIFY_WARNING_CLOSED, 0);
    // An empty message 1060 goes first, then 1072 with the eight stored bytes in order. Delivery
    // clears the pending state, so the second notification sends nothing more.
    EXPECT_EQ(TakeTrace(), (Trace{"io SetRemocon 1", CopyData(1060, "-"), CopyData(1072, "0102030405060708")}));
    EXPECT_TRUE(LogContains("Auto-Guide !!!!!!!! \r\n"));
    EXPECT_FALSE(g_AutoGuideDestination.IsPending());
    Notify(BM_NOTIFY_WARNING_CLOSED, 0);
    EXPECT_EQ(TakeTrace(), Trace{"io SetRemocon 1"});
}

TEST_F(NaviNotify, WarningClosedShowsTheTripMenuForAudioTypeOne)
{
    Global.nAudioType = 1;
    Notify(BM_NOTIFY_WARNING_CLOSED, 0);
    EXPECT_EQ(TakeTrace(), Trace{"io SetRemocon 1"});  // no trip program running
    // Audio type 1 and a running trip program are both needed. The first call lacks the window;
    // the last has it but the type is 2.
    unit.AddWindow("TRIP_MAIN");
    Notify(BM_NOTIFY_WARNING_CLOSED, 0);
    EXPECT_EQ(TakeTrace(), (Trace{"io SetRemocon 1", "sendnotify TRIP_MAIN 1527 12 1"}));
    Global.nAudioType = 2;
    Notify(BM_NOTIFY_WARNING_CLOSED, 0);
    EXPECT_EQ(TakeTrace(), Trace{"io SetRemocon 1"});
}

TEST_F(NaviNotify, DestroyAndDestroyEnd)
{
    Notify(BM_NOTIFY_DESTROY, 0);
    // Unlike the start, closing down sets no timer, so the busy state lasts until the end
    // notification.
    EXPECT_EQ(server.Frame().nNaviBusy, 1);
    Notify(BM_NOTIFY_DESTORY_END, 0);
    EXPECT_EQ(server.Frame().nNaviBusy, 0);
    EXPECT_EQ(TakeTrace(), (Trace{"io SetRemocon 0", "io SetRemocon 1"}));
}

TEST_F(NaviNotify, ChangeVolumeIsTakenOverWithoutReportingBackAndSavedAtOnce)
{
    // The navigation counts in steps of two levels: 3 becomes 6 and 5 becomes 10. Its window
    // exists here, yet no step is sent back to it, which would only return its own change.
    EXPECT_EQ(Notify(BM_CHANGE_VOLUME, 3), 1);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 6);
    EXPECT_EQ(TakeTrace(), (Trace{Word(6), Broadcast(100, 6), "sleep 100", "sleep 100"}));
    EXPECT_EQ(unit.ReadFile(SHARED_INFO_MAIN_PATH)[0], 6);
    EXPECT_TRUE(LogContains("BM_CHANGE_VOLUME - (3) \r\n"));

    Notify(BM_CHANGE_VOLUME, 5);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 10);
    EXPECT_EQ(TakeTrace(), (Trace{Word(10), Broadcast(100, 10), "sleep 100", "sleep 100"}));
}

TEST_F(NaviNotify, ChangeVolumeToZeroMutesWithTheBeep)
{
    Notify(BM_CHANGE_VOLUME, 0);
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
    // Setting level 0 writes the output once, then the mute path beeps, waits 200 ms and writes 0
    // again. The broadcast has level 0 and the mute flag, 1 << 16.
    EXPECT_EQ(TakeTrace(), (Trace{Word(0), Beep(), "sleep 200", Word(0), Broadcast(100, 1 << 16), "sleep 100",
                                  "sleep 100"}));
}

TEST_F(NaviNotify, OtherCodesAreAnsweredAndIgnored)
{
    EXPECT_EQ(Notify(BM_START_ROUTESEARCH, 0), 1);
    // Even an unknown number is answered with 1, without any trace.
    EXPECT_EQ(Notify(77777, 1), 1);
    EXPECT_TRUE(unit.trace.empty());
}

}  // namespace
