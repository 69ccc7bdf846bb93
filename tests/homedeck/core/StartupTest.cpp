/*
 * Checks the program's start-up and shutdown through `CHomedeckStartup`. `InitInstance()` takes
 * the mutex, starts the helper programs, reads the model profile and configuration, and drives the
 * frame through the `IStartupSeams` interface. `ExitInstance()` gives the mutex back. A boot
 * notice for Wardkeep runs beside this: it is posted at once if the window exists, and otherwise
 * retried by a timer until the window appears or the retries run out. Tests move that timer by
 * hand with `FireThreadTimers()`.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"
#include "common/WindowNames.h"
#include "core/CConfigInfo.h"
#include "core/CHomedeckStartup.h"
#include "core/IStartupSeams.h"
#include "support/AlbumBytes.h"

using Strings = std::vector<std::string>;

namespace {

// Writes its calls into the same log as the simulated system, so that the order between frame
// steps and program starts can be checked in one list.
class RecordingApp final : public IStartupSeams {
public:
    void SetRegistryKey(const char* name) override { KernelStandIn::Get().Record(std::string("registry key ") + name); }
    BOOL CreateMainFrame() override
    {
        KernelStandIn::Get().Record("frame create");
        return frameCreated;
    }
    void LoadImageTable() override { KernelStandIn::Get().Record("images load"); }
    void ShowMainFrame() override { KernelStandIn::Get().Record("frame show"); }

    // Set to FALSE by a test to make the frame creation fail.
    BOOL frameCreated = TRUE;
};

class StartupTest : public CoreTest {
protected:
    StartupTest()
    {
        unit.MakeFolder("\\DataStorage");
        unit.MakeFolder("\\SDMMC DISK");
        // The boot tests start from a complete unit: this model name, the phone-link key and a
        // card. Tests for missing parts take them away again.
        unit.SetRegistryString("\\Platform\\OS", "ModelName", "WE900QL");
        unit.AddRegistryKey("\\SOFTWARE\\XLK");
        unit.tick = 1234;
    }

    // Wardkeep's window appears once Wardkeep has been started, as on the unit.
    void WardkeepComesUp()
    {
        // The simulated sleep calls this hook, so the window appears during the 300 ms wait that
        // follows the start of Wardkeep. The check for an existing window keeps the later 200 ms
        // sleep from opening a second one.
        unit.onSleep = [this](DWORD) {
            if (unit.WindowOf(WINDOW_NAME_WARDKEEP) == nullptr)
                OpenTitle(WINDOW_NAME_WARDKEEP);
        };
    }

    // Must stay above `startup`, which receives it in its constructor: members are built in the
    // order they are declared.
    CConfigInfo config;
    CHomedeckStartup startup{global, config};
    RecordingApp app;
};

TEST_F(StartupTest, BootSequenceInItsOrder)
{
    WardkeepComesUp();
    ForgetEvents();
    EXPECT_TRUE(startup.InitInstance(app));
    // The mutex comes before the first start so that a second instance launches nothing. The
    // notice to Wardkeep is posted directly here because its window came up during the first
    // sleep.
    EXPECT_EQ(Events(), (Strings{
                            "registry key HX",
                            "mutex HX_HOMEDECK",
                            "start Wardkeep.exe",
                            "sleep 300",
                            "phonelink init",
                            "start PhoneLinkManager.exe",
                            "start TpegParser.exe K",
                            "mkdir \\SDMMC DISK\\ScreenSaver",
                            "sleep 200",
                            "frame create",
                            "images load",
                            "start TpegShell.exe",
                            "post HX_Wardkeep SET_Wardkeep_INFO 1 0",
                            "start WaveSound.exe",
                            "frame show",
                        }));
    EXPECT_EQ(global.dwBootTick, 1234u);
    EXPECT_EQ(global.nModelClass, 3);
    EXPECT_TRUE(unit.FileThere("\\SDMMC DISK\\ScreenSaver"));
    EXPECT_NE(startup.MutexHandle(), nullptr);
}

TEST_F(StartupTest, SecondHomedeckEndsAtOnceAndStartsNothing)
{
    // The number counts the open handles. The second instance raises it to 2 and closes its own
    // handle, which leaves 1. `ExitInstance()` after this failed start must not lower it further,
    // or the first instance would lose its mutex.
    unit.mutexes[WINDOW_NAME_HOMEDECK] = 1;  // the first Homedeck holds it
    ForgetEvents();
    EXPECT_FALSE(startup.InitInstance(app));
    EXPECT_EQ(Events(), (Strings{"registry key HX", "mutex HX_HOMEDECK"}));
    EXPECT_EQ(unit.mutexes[WINDOW_NAME_HOMEDECK], 1);  // its own handle is closed again
    EXPECT_EQ(startup.MutexHandle(), nullptr);
    startup.ExitInstance();
    EXPECT_EQ(unit.mutexes[WINDOW_NAME_HOMEDECK], 1);
}

TEST_F(StartupTest, WithoutPhoneLinkAndCardTheRestStillRuns)
{
    unit.registry.erase("\\SOFTWARE\\XLK");
    // Works because the card folder is still empty; this call does not remove a folder with
    // content.
    std::filesystem::remove(unit.HostPath("\\SDMMC DISK"));
    ForgetEvents();
    EXPECT_TRUE(startup.InitInstance(app));
    EXPECT_FALSE(HasEvent("start PhoneLinkManager.exe"));
    EXPECT_TRUE(HasEvent("mkdir \\SDMMC DISK\\ScreenSaver (failed)"));
    // Without Wardkeep's window the boot-done notice waits for it; the start-up goes on.
    EXPECT_TRUE(EventsStartingWith("post").empty());
    // This is the retry timer of the boot notice, with a period of 100 ms.
    EXPECT_TRUE(HasEvent("timer 100"));
    EXPECT_TRUE(HasEvent("start WaveSound.exe"));
    EXPECT_TRUE(HasEvent("frame show"));
}

TEST_F(StartupTest, BootNoticeReachesAWardkeepWindowThatAppearsLate)
{
    EXPECT_TRUE(startup.InitInstance(app));
    EXPECT_TRUE(startup.BootNotice().Pending());
    // A tick without the window posts nothing and leaves the notice pending.
    unit.FireThreadTimers();
    EXPECT_TRUE(EventsStartingWith("post").empty());

    OpenTitle(WINDOW_NAME_WARDKEEP);
    ForgetEvents();
    unit.FireThreadTimers();
    EXPECT_EQ(Events(), (Strings{"post HX_Wardkeep SET_Wardkeep_INFO 1 0", "timer killed"}));
    EXPECT_FALSE(startup.BootNotice().Pending());
    // The timer is already killed, so another tick must not post a second time; the count covers
    // everything since the log was cleared.
    unit.FireThreadTimers();
    EXPECT_EQ(EventsStartingWith("post").size(), 1u);
}

TEST_F(StartupTest, BootNoticeIsGivenUpAfterTenSecondsWithoutWardkeep)
{
    EXPECT_TRUE(startup.InitInstance(app));
    // One tick short of the limit the notice is still pending; the next one gives up, removes the
    // timer and leaves a trace.
    for (int i = 0; i < CBootNotice::kRetries - 1; ++i)
        unit.FireThreadTimers();
    EXPECT_TRUE(startup.BootNotice().Pending());
    unit.FireThreadTimers();
    EXPECT_FALSE(startup.BootNotice().Pending());
    EXPECT_TRUE(unit.threadTimers.empty());
    EXPECT_TRUE(EventsStartingWith("post").empty());
    EXPECT_TRUE(unit.DebugContains("did not appear within 10 s"));
    OpenTitle(WINDOW_NAME_WARDKEEP);  // too late: nothing is sent any more
    unit.FireThreadTimers();
    EXPECT_TRUE(EventsStartingWith("post").empty());
}

TEST_F(StartupTest, ExistingScreenSaverFolderIsLeftAlone)
{
    // The name differs from ScreenSaver only in case and counts as the same folder, so not even a
    // failed mkdir is logged.
    unit.MakeFolder("\\SDMMC DISK\\SCREENSAVER");
    startup.InitInstance(app);
    EXPECT_TRUE(EventsStartingWith("mkdir").empty());
}

TEST_F(StartupTest, FrameThatCannotBeCreatedEndsTheProgramAfterTheEarlyStarts)
{
    app.frameCreated = FALSE;
    ForgetEvents();
    EXPECT_FALSE(startup.InitInstance(app));
    // These three starts come before the frame and are not undone when it fails; TpegShell and
    // WaveSound, which follow it, never run.
    EXPECT_EQ(EventsStartingWith("start"),
              (Strings{"start Wardkeep.exe", "start PhoneLinkManager.exe", "start TpegParser.exe K"}));
    EXPECT_FALSE(HasEvent("images load"));
}

TEST_F(StartupTest, ConfigurationIsReadAgainDuringStartup)
{
    // `config` was constructed before this file existed, so the values checked below can only come
    // from the read inside `InitInstance()`. The file is a row of 32-bit integers, the first being
    // the start mode.
    unit.PutFile("\\DataStorage\\Homedeck.cfg", Int32Bytes({3, 1, 1, 2}));
    startup.InitInstance(app);
    EXPECT_EQ(config.m_nStartMode, 3);
    EXPECT_EQ(config.m_nStartNavi, 1);
}

TEST_F(StartupTest, ExitInstanceReleasesTheMutexOnce)
{
    startup.InitInstance(app);
    ForgetEvents();
    startup.ExitInstance();
    // The second call finds no handle left and does nothing, so the log shows a single release.
    startup.ExitInstance();
    EXPECT_EQ(Events(), Strings{"release HX_HOMEDECK"});
    EXPECT_EQ(unit.mutexes.count(WINDOW_NAME_HOMEDECK), 0u);
}

}  // namespace
