// The storage watcher: presence tests, the start, each pass of its thread (run here on the
// test's own thread with scripted waits), the latch after the SD card left under a running
// navigation, the program presence report and the stop.
#include "support/DeviceFixture.h"
#include "wardkeep/device/CCheckDevice.h"
#include "wardkeep/settings/CGetInfoHandler.h"

namespace {

using Trace = std::vector<std::string>;

constexpr DWORD CARD = 0x110;   // a mounted card's folder
constexpr DWORD FOLDER = 0x10;  // a plain folder

class CheckDevice : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        watch = std::make_unique<CCheckDevice>();
    }

    void CardIn() { devices.AddEntry("\\SDMMC DISK", "SDMMC DISK", CARD); }
    void CardOut() { devices.RemoveEntry("\\SDMMC DISK"); }
    void UsbIn() { devices.AddEntry("\\USB DISK", "USB DISK", CARD); }
    void UsbOut() { devices.RemoveEntry("\\USB DISK"); }
    void ProgramsOnCard()
    {
        devices.AddEntry("\\SDMMC DISK\\TRIP\\Trip.exe", "Trip.exe", 0x80);
        devices.AddEntry("\\SDMMC DISK\\Voice\\VoiceLauncher.exe", "VoiceLauncher.exe", 0x80);
        devices.AddEntry("\\SDMMC DISK\\PhoneLink\\PhoneLink.exe", "PhoneLink.exe", 0x80);
    }

    // One pass of the thread for one change of the root, then the stop.
    void Change()
    {
        devices.waitResults = {WAIT_OBJECT_0, WAIT_OBJECT_0 + 1};
        EXPECT_EQ(devices.RunThread(), 1u);
    }
    // The thread as started, kept running over several changes.
    void Start()
    {
        watch->StartWatch();
        TakeTrace();
        TakeLog();
    }
    Trace Reports() { return Only(TakeTrace(), {"post BROADCAST Wardkeep_BROADCAST"}); }
    static std::string Report(unsigned code, long long lParam) { return Broadcast(code, lParam, "post"); }

    std::unique_ptr<CCheckDevice> watch;
};

TEST_F(CheckDevice, PathPresenceTellsAMountedCardFromAPlainFolder)
{
    CardIn();
    EXPECT_EQ(watch->IsPathPresent("\\SDMMC DISK"), TRUE);
    EXPECT_TRUE(LogContains("SDMMC DISK - 0x110\r\n"));
    devices.AddEntry("\\SDMMC DISK", "SDMMC DISK", FOLDER);
    EXPECT_EQ(watch->IsPathPresent("\\SDMMC DISK"), FALSE);
    EXPECT_EQ(watch->IsPathPresent("\\USB DISK"), FALSE);
    devices.AddEntry("\\USB DISK", "USB DISK", FOLDER);
    EXPECT_EQ(watch->IsPathPresent("\\USB DISK"), TRUE);
    EXPECT_EQ(devices.openSearches, 0);  // every search is closed, the plain folder's as well
}

TEST_F(CheckDevice, StartMeasuresOpensTheRootNotificationAndStartsTheThread)
{
    CardIn();
    UsbIn();
    watch->StartWatch();
    EXPECT_EQ(watch->CurrentMask(), 5u);
    EXPECT_EQ(watch->PreviousMask(), 5u);
    EXPECT_EQ(watch->bCheckDone, 1);
    EXPECT_EQ(devices.notifications, Trace{"open \\ 0 2"});  // the root, no subtree, folder names
    EXPECT_EQ(TakeTrace(), (Trace{"createevent 1 0 -", "createthread"}));
    EXPECT_TRUE(LogContains("[Wardkeep] CCheckDevice::CheckDevice ========= >>> 5, 0\r\n"));
    EXPECT_EQ(devices.threadsCreated, 1);
    watch->StartWatch();  // once per run
    EXPECT_EQ(devices.threadsCreated, 1);
}

TEST_F(CheckDevice, ACardChangeIsMeasuredTwiceAndBroadcastWithThePreviousMask)
{
    CardIn();
    Start();
    CardOut();
    Change();
    EXPECT_EQ(Only(TakeTrace(), {"sleep", "post"}), (Trace{"sleep 200", Report(10, 0 | 1 << 16)}));
    EXPECT_EQ(watch->CurrentMask(), 0u);
    EXPECT_EQ(watch->PreviousMask(), 0u);
    EXPECT_EQ(watch->bRebootPending, 0);
    EXPECT_EQ(devices.notifications, (Trace{"open \\ 0 2", "rearm", "close"}));

    // Nothing was latched: the card coming back is reported, with its programs looked for.
    CardIn();
    ProgramsOnCard();
    Change();
    EXPECT_EQ(Only(TakeTrace(), {"sleep", "post"}),
              (Trace{"sleep 200", Report(10, 1), "sleep 100", "sleep 100"}));
    EXPECT_EQ(watch->bTripPresent, 1);
    EXPECT_EQ(watch->bVoicePresent, 1);
    EXPECT_EQ(watch->bPhoneLinkPresent, 1);
}

TEST_F(CheckDevice, CardOutUnderTheNavigationIsReportedOnceThenTheWatcherFallsSilent)
{
    unit.AddWindow("NAVI_MAIN");
    CardIn();
    UsbIn();
    Start();
    CardOut();
    Change();
    EXPECT_EQ(Reports(), Trace{Report(10, 4 | 5 << 16)});
    EXPECT_EQ(watch->bRebootPending, 1);
    EXPECT_TRUE(LogContains("[Wardkeep] DeviceChangeThread Map exists so Start rebooting d\r\n"));

    // From now on the masks are still tracked, but nothing is broadcast.
    CardIn();
    Change();
    UsbOut();
    CardOut();
    Change();
    EXPECT_EQ(Reports(), Trace{});
    EXPECT_EQ(watch->CurrentMask(), 0u);
    EXPECT_EQ(watch->PreviousMask(), 0u);
    unit.RemoveWindow("NAVI_MAIN");
    CardIn();
    Change();
    EXPECT_EQ(Reports(), Trace{});
}

TEST_F(CheckDevice, UsbOutUnderTheNavigationIsANormalReport)
{
    unit.AddWindow("NAVI_MAIN");
    CardIn();
    UsbIn();
    Start();
    UsbOut();
    Change();
    EXPECT_EQ(Reports(), Trace{Report(10, 1 | 5 << 16)});
    EXPECT_EQ(watch->bRebootPending, 0);
    CardOut();
    Change();
    EXPECT_EQ(Reports(), Trace{Report(10, 0 | 1 << 16)});
    EXPECT_EQ(watch->bRebootPending, 1);
}

TEST_F(CheckDevice, APlainSdFolderInTheRootIsNoCard)
{
    Start();
    devices.AddEntry("\\SDMMC DISK", "SDMMC DISK", FOLDER);
    Change();
    EXPECT_EQ(watch->CurrentMask(), 0u);
    EXPECT_EQ(Reports(), Trace{Report(10, 0)});  // a change with an equal mask is still reported
    EXPECT_EQ(devices.openSearches, 0);
}

TEST_F(CheckDevice, TheSecondMeasurementIsTheOneReported)
{
    Start();
    CardIn();
    devices.onSleep = [this](DWORD ms) {
        if (ms == 200) {
            UsbIn();  // the USB disk settles while the card's change is being looked at
        }
    };
    Change();
    EXPECT_EQ(Reports(), Trace{Report(10, 5)});
}

TEST_F(CheckDevice, ProgramReportForEachProgram)
{
    CardIn();
    devices.AddEntry("\\SDMMC DISK\\TRIP\\Trip.exe", "Trip.exe", 0x80);
    devices.AddEntry("\\SDMMC DISK\\PhoneLink\\PhoneLink.exe", "PhoneLink.exe", 0x80);
    unit.AddWindow("TRIP_MAIN");
    EXPECT_EQ(watch->CheckPrograms(0), 1);
    EXPECT_EQ(Only(TakeTrace(), {"sleep", "post"}), (Trace{"sleep 100", "sleep 100", Report(5, 0x101)}));
    // The launcher's file is missing: code 5 with neither flag, answer 0.
    EXPECT_EQ(watch->CheckPrograms(1), 0);
    EXPECT_EQ(Reports(), Trace{Report(5, 0x10000)});
    EXPECT_EQ(watch->CheckPrograms(2), 0);  // present, not running
    EXPECT_EQ(Reports(), Trace{Report(5, 0x20100)});
    EXPECT_EQ(watch->bTripRunning, 1);
    EXPECT_EQ(watch->bPhoneLinkRunning, 0);
    // Other programs report nothing, though the files are still looked at.
    EXPECT_EQ(watch->CheckPrograms(3), 0);
    EXPECT_EQ(watch->CheckPrograms(-1), 0);
    EXPECT_EQ(Only(TakeTrace(), {"sleep", "post"}), (Trace{"sleep 100", "sleep 100", "sleep 100", "sleep 100"}));
}

TEST_F(CheckDevice, GetRequestsThroughTheSettingsProtocol)
{
    CGetInfoHandler get;
    get.AttachStorageWatch(watch.get());
    CardIn();
    Start();
    UsbIn();
    EXPECT_EQ(get.OnGetInfo(10, 0), 1);  // the mask kept, not measured
    EXPECT_EQ(get.OnGetInfo(10, 1), 0);
    EXPECT_EQ(Reports(), Trace{Report(10, 5 | 1 << 16)});
    EXPECT_EQ(get.OnGetInfo(10, 0), 5);
    EXPECT_EQ(watch->PreviousMask(), 1u);  // only the thread moves it
    EXPECT_EQ(get.OnGetInfo(5, 1), 0);
    EXPECT_EQ(Reports(), Trace{Report(5, 0x10000)});
}

TEST_F(CheckDevice, StoppingWhileAChangeIsProcessedFinishesThePass)
{
    Start();
    devices.waitResults = {WAIT_OBJECT_0};  // a change, then whatever is signalled
    devices.onSleep = [this](DWORD ms) {
        if (ms == 200) {
            devices.SignalAllEvents();  // StopWatch on the main thread sets the stop event here
        }
    };
    CardIn();
    ProgramsOnCard();
    EXPECT_EQ(devices.RunThread(), 1u);
    // The pass went on to its report and its program checks before the stop was seen.
    EXPECT_EQ(Only(TakeTrace(), {"sleep", "post"}), (Trace{"sleep 200", Report(10, 1), "sleep 100", "sleep 100"}));
    EXPECT_EQ(watch->bPhoneLinkPresent, 1);
    EXPECT_EQ(devices.waits, (Trace{"multiple", "multiple"}));
    EXPECT_EQ(devices.notifications, (Trace{"open \\ 0 2", "rearm", "close"}));
    EXPECT_EQ(devices.openNotifications, 0);
    watch->StopWatch();
    EXPECT_TRUE(devices.threadHandleClosed);
}

TEST_F(CheckDevice, StopSignalsWaitsAndClosesOnce)
{
    Start();
    watch->StopWatch();
    EXPECT_EQ(TakeTrace(), (Trace{"setevent", "waitthread", "closeevent"}));
    EXPECT_TRUE(devices.threadHandleClosed);
    watch->StopWatch();
    EXPECT_TRUE(unit.trace.empty());
}

TEST_F(CheckDevice, WithoutANotificationTheWatcherPausesInsteadOfSpinning)
{
    devices.notificationFails = true;
    Start();
    int pauses = 0;
    devices.onSingleWait = [&] {
        if (++pauses == 3) {
            devices.SignalAllEvents();  // the stop comes during the third pause
        }
    };
    EXPECT_EQ(devices.RunThread(), 1u);
    EXPECT_EQ(devices.waits, (Trace{"single 1000", "single 1000", "single 1000"}));
    // The notification was tried at the start and after each pause that was not the stop.
    EXPECT_EQ(devices.notifications, (Trace{"open \\ 0 2", "open \\ 0 2", "open \\ 0 2"}));
}

TEST_F(CheckDevice, AFailedWaitPausesAndANotificationOpenedLaterIsUsed)
{
    devices.notificationFails = true;
    Start();
    devices.notificationFails = false;
    // First round: no notification, pause (not stopped), open it. Then a failed wait, a pause,
    // a change and the stop.
    devices.waitResults = {WAIT_FAILED, WAIT_OBJECT_0, WAIT_OBJECT_0 + 1};
    CardIn();
    EXPECT_EQ(devices.RunThread(), 1u);
    EXPECT_EQ(devices.waits, (Trace{"single 1000", "multiple", "single 1000", "multiple", "multiple"}));
    EXPECT_EQ(devices.notifications, (Trace{"open \\ 0 2", "open \\ 0 2", "rearm", "close"}));
    EXPECT_EQ(Reports(), Trace{Report(10, 1)});
}

TEST_F(CheckDevice, NoStopEventNoThread)
{
    devices.eventCreationFails = true;
    CardIn();
    watch->StartWatch();
    EXPECT_EQ(devices.threadsCreated, 0);
    EXPECT_EQ(watch->CurrentMask(), 1u);
    EXPECT_EQ(devices.openNotifications, 0);
    watch->StopWatch();
    EXPECT_EQ(watch->CheckDevice(), TRUE);
}

}  // namespace
