// Start-up of Wardkeep's frame and what its window procedure does before and besides the
// message map: forwarding to Homedeck, activation, destruction, the single instance.
#include "support/CoreFixture.h"
#include "common/MessageNumbers.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CWardkeepServer.h"
#include "wardkeep/settings/SharedInfoStore.h"

namespace {

using Trace = std::vector<std::string>;

// Each test gets a fresh server with a navigation window present and the default record in memory.
// OnCreate has not run, so a test that needs the start-up steps calls it itself, and one that
// needs a window handle in the frame sets it by hand.
class Startup : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        unit.AddWindow("NAVI_MAIN");
        UseRecord(DefaultRecord());
        // Pinned so that nothing in a trace can depend on the hour at which the tests run.
        unit.localTime.wHour = 20;
    }

    CWardkeepServer server;
};

TEST_F(Startup, OnCreateRunsItsStepsInOrder)
{
    unit.AddWindow("HX_HOMEDECK");
    server.OnCreate(frame);
    // Compared as a whole, so an added, dropped or swapped step fails. The source value works out
    // as 0x10 | 0x23 = 0x33, which is 51. Homedeck is present, yet creation sends it nothing.
    const Trace expected = {
        "settext HX_Wardkeep",
        "io SetFMTPower 0",  // InitFmt: power, preset (off: stored only), routing
        "io SetAudioSource 51",  // boot version 3, selector 2, transmitter off: 16 | 0x23
        "sleep 1000",
        Word(8),
        NaviStep(4),
        "io SetBrightness 10",  // mode 2, forced
        "settimer 20 900",
    };
    EXPECT_EQ(TakeTrace(), expected);
    EXPECT_EQ(unit.TitleOf(frame), "HX_Wardkeep");
    EXPECT_EQ(Global.nBootVersion, 3);
    EXPECT_TRUE(unit.FileExists("\\BootVer_3"));
    EXPECT_TRUE(unit.ReadFile("\\BootVer_3").empty());
    EXPECT_EQ(server.Frame().rcAVIn.left, 120);
    EXPECT_EQ(server.Frame().rcAVIn.top, 69);
    EXPECT_EQ(server.Frame().rcAVIn.right, 776);
    EXPECT_EQ(server.Frame().rcAVIn.bottom, 389);
    // No trip configuration exists in this test, so the type stays 0 and its log line is not
    // written.
    EXPECT_EQ(Global.nAudioType, 0);
    EXPECT_FALSE(LogContains("CheckAudioType"));
}

TEST_F(Startup, BootVersionMarkerReplacesAnOldOne)
{
    unit.bootVersionText = "12";
    // The marker for the same version already exists with three bytes in it. Finding it empty
    // afterwards shows that it is written anew, not left alone because the name matches.
    unit.WriteFile("\\BootVer_12", "old", 3);
    server.OnCreate(frame);
    EXPECT_EQ(Global.nBootVersion, 12);
    EXPECT_TRUE(unit.ReadFile("\\BootVer_12").empty());
}

TEST_F(Startup, AudioTypeFromTheTripProgramsConfiguration)
{
    unit.WriteFile("\\SDMMC DISK\\TRIP\\TripInfo.cfg", "1\r\n", 3);
    server.OnCreate(frame);
    EXPECT_EQ(Global.nAudioType, 1);
    EXPECT_TRUE(LogContains("CheckAudioType : 1 \n"));
}

TEST_F(Startup, DeviceMessagesAreForwardedOnlyWhenHomedeckWasThereAtCreation)
{
    server.OnCreate(frame);
    TakeTrace();
    unit.AddWindow("HX_HOMEDECK");  // too late: looked up only at creation
    server.ForwardToHomedeck(1529, 1, 2);
    EXPECT_TRUE(unit.trace.empty());

    CWardkeepServer withHomedeck;
    withHomedeck.OnCreate(frame);
    TakeTrace();
    // Of the seven numbers, 1524, 1529 and 1537 go through with both parameters unchanged; the
    // other four are dropped without a trace.
    for (UINT message : {1523u, 1524u, 1529u, 1530u, 1536u, 1537u, 1538u}) {
        withHomedeck.ForwardToHomedeck(message, 7, 9);
    }
    EXPECT_EQ(TakeTrace(), (Trace{"post HX_HOMEDECK 1524 7 9", "post HX_HOMEDECK 1529 7 9",
                                  "post HX_HOMEDECK 1537 7 9"}));
}

TEST_F(Startup, NumberedMessagesOfTheSettingsServer)
{
    server.Frame().hWnd = frame;
    for (UINT message : {1524u, 1525u, 1537u}) {
        EXPECT_TRUE(server.OnNumberedMessage(message, 0, 0));
    }
    EXPECT_EQ(TakeTrace(), (Trace{CopyData(1326, "-"), CopyData(1326, "-"), CopyData(1326, "-")}));

    // The two messages are checked as a pair: together they give exactly one volume broadcast,
    // carrying the default level 8.
    EXPECT_TRUE(server.OnNumberedMessage(1533, 0, 0));
    EXPECT_TRUE(server.OnNumberedMessage(WM_MEDIA_APP_STARTED, 0, 0));
    EXPECT_EQ(TakeTrace(), Trace{Broadcast(100, 8)});

    EXPECT_EQ(Global.nSystemReady, 0);
    EXPECT_TRUE(server.OnNumberedMessage(WM_SYSTEM_READY, 0, 0));
    EXPECT_EQ(Global.nSystemReady, 1);
    EXPECT_TRUE(LogContains("========= >>>3014 3014 3014 3014 3014 3014 3014 \r\n"));

    EXPECT_FALSE(server.OnNumberedMessage(1528, 0, 0));  // hard keys: the keys' handler
    EXPECT_FALSE(server.OnNumberedMessage(1530, 0, 0));
}

TEST_F(Startup, NotifyAppStateIsAnsweredZero)
{
    // Starts at -1 so that the 0 checked below must have been written by the handler.
    LRESULT result = -1;
    EXPECT_TRUE(server.OnRegisteredMessage(g_RegisteredMessages.NOTIFY_APP_STATE, 1, 2, result));
    EXPECT_EQ(result, 0);
    // Neither number may match: registered window messages start at 0xC000, just above 0xBFFF, and
    // 0 is what a failed registration returns.
    EXPECT_FALSE(server.OnRegisteredMessage(0xBFFF, 1, 2, result));
    EXPECT_FALSE(server.OnRegisteredMessage(0, 1, 2, result));
}

TEST_F(Startup, LosingActivationSendsCodeTwentyAndWaits)
{
    server.OnActivate(WA_ACTIVE);
    EXPECT_TRUE(unit.trace.empty());
    server.OnActivate(WA_INACTIVE);
    EXPECT_EQ(TakeTrace(), Trace{Broadcast(20, 0, "send")});
}

TEST_F(Startup, DestroyKillsTheBarAndClockTimersButNotAPendingSave)
{
    server.OnCreate(frame);
    // Set beforehand so that the 0 after OnDestroy is a real change.
    Global.SetShowPopup(TRUE);
    server.Frame().hWnd = frame;
    unit.activeTimers[40] = 500;
    TakeTrace();
    server.OnDestroy();
    EXPECT_EQ(TakeTrace(), (Trace{"killtimer 10", "killtimer 20"}));
    EXPECT_EQ(Global.nShowPopup, 0);
    EXPECT_EQ(unit.activeTimers.count(40), 1u);
}

TEST_F(Startup, SecondInstanceGetsNoMutex)
{
    // The first handle has to stay open while the second request is made, and is released at the
    // end so that the mutex can be taken again.
    HANDLE first = CWardkeepServer::TakeSingleInstance();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(CWardkeepServer::TakeSingleInstance(), nullptr);
    CWardkeepServer::ReleaseSingleInstance(first);
}

TEST_F(Startup, ProgramInitialisationRegistersAndLoads)
{
    // Cleared first, so the non-zero numbers below can only come from InitializeProgram. The unit
    // has no settings files yet, so loading creates both with the defaults.
    g_RegisteredMessages = CRegisteredMessages{};
    CWardkeepServer::InitializeProgram();
    EXPECT_NE(g_RegisteredMessages.GET_Wardkeep_INFO, 0u);
    EXPECT_NE(g_RegisteredMessages.GET_Wardkeep_INFO, g_RegisteredMessages.SET_Wardkeep_INFO);
    EXPECT_EQ(unit.MessageName(g_RegisteredMessages.HOMEDECK_START_MODE), "HOMEDECK_START_MODE");
    EXPECT_TRUE(unit.FileExists(SHARED_INFO_MAIN_PATH));
    EXPECT_TRUE(unit.FileExists(SHARED_INFO_BACKUP_PATH));
}

}  // namespace
