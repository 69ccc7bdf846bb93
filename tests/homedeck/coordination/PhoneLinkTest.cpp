// The phone-link session: its events and acknowledgement thread, the registry values under
// "SOFTWARE\XLK" after Init and after each request, and every XLK_MESSAGE state.
#include "coordination/CPhoneLinkSession.h"

#include "common/AppTypes.h"
#include "support/CoordinationTest.h"

#include <cstring>
#include <optional>

using Strings = std::vector<std::string>;

namespace {

const char kPhoneLinkKey[] = "SOFTWARE\\XLK";
const char kStateKey[] = "SOFTWARE\\XLK\\STATE";
const char kUiKey[] = "SOFTWARE\\XLK\\CONFIG\\UI";

// Each test starts with the SOFTWARE\XLK key present but empty and without Init having run; a test
// that needs the events, the thread or the level 100 calls Init itself.
class PhoneLinkTest : public CoordinationTest {
protected:
    // A unit with the phone link installed: the key that the model profile looks for.
    PhoneLinkTest() { unit.registry[kPhoneLinkKey]; }

    // A 32-bit value of the stand-in's registry (key and value names upper-cased, as it keeps them).
    std::optional<DWORD> Dword(const std::string& key, const std::string& name) const
    {
        auto values = unit.registry.find(key);
        if (values == unit.registry.end())
            return std::nullopt;
        auto value = values->second.find(name);
        // A value of the wrong size or type counts as missing. The empty result lets a test tell a
        // value that was never written from a stored 0.
        if (value == values->second.end() || value->second.data.size() != sizeof(DWORD) ||
            value->second.type != REG_DWORD)
            return std::nullopt;
        DWORD result = 0;
        std::memcpy(&result, value->second.data.data(), sizeof result);
        return result;
    }

    HWND OpenProgram() { return OpenTitle(AppWindowName(APP_PHONELINK), "Dialog"); }

    int Xlk(WPARAM wParam, LPARAM lParam) { return phoneLink.MsgProc(messages.Id(HM_XLK_MESSAGE), wParam, lParam); }

    std::vector<HANDLE> Events8() const
    {
        // Three events serve the output, four the audio and one stops the thread: 3 + 4 + 1 = 8,
        // the count that the Init tests expect.
        return {phoneLink.hOutputEnable,   phoneLink.hOutputDisable, phoneLink.hOutputDisableAck,
                phoneLink.hAudioEnable,    phoneLink.hAudioDisable,  phoneLink.hAudioEnableAck,
                phoneLink.hAudioDisableAck, phoneLink.hStop};
    }
};

// ---- Init and the acknowledgement thread ----

TEST_F(PhoneLinkTest, InitMakesEightAutoResetEventsTheThreadAndTheStartValues)
{
    EXPECT_EQ(phoneLink.Init(), 1);
    for (HANDLE event : Events8()) {
        ASSERT_NE(event, nullptr);
        // An auto-reset event is cleared by the wait that takes it, so each request or
        // acknowledgement is handled once and nobody has to reset it.
        EXPECT_FALSE(objects.IsManualReset(event));
        EXPECT_FALSE(objects.IsSignalled(event));
    }
    EXPECT_EQ(objects.OpenEventCount(), 8);
    EXPECT_NE(phoneLink.hThread, nullptr);
    EXPECT_EQ(objects.RunningThreads(), 1);
    EXPECT_EQ(phoneLink.nAudioLevel, 100);
    EXPECT_EQ(Dword(kStateKey, "ENABLERENDERING"), 1u);
    EXPECT_EQ(Dword(kUiKey, "SAFEDRIVINGMODE"), 0u);
    // Init leaves this value alone; it is first written by a safe-driving request or by a
    // successful connection.
    EXPECT_EQ(Dword(kStateKey, "SAFEDRIVINGSTATE"), std::nullopt);
}

TEST_F(PhoneLinkTest, TheEventsTheProgramMadeFirstAreOpened)
{
    // Creating an event under a name that already exists gives a handle to the same object. Here
    // the program is first for two of the eight names, and Init has to join those two.
    HANDLE programEnable = CreateEvent(nullptr, FALSE, FALSE, "XLKOutputEnable");
    HANDLE programAck = CreateEvent(nullptr, FALSE, FALSE, "XLKOutputDisableAck");
    ASSERT_EQ(phoneLink.Init(), 1);
    EXPECT_TRUE(objects.SameEvent(phoneLink.hOutputEnable, programEnable));
    EXPECT_TRUE(objects.SameEvent(phoneLink.hOutputDisableAck, programAck));
    EXPECT_FALSE(objects.SameEvent(phoneLink.hOutputDisable, programEnable));
    // What Homedeck sets, the program sees.
    OpenProgram();
    // The request needs the program's window, which is why that is opened first; otherwise it
    // would answer 0 and set no event.
    phoneLink.SetRendererEnable(1);
    EXPECT_TRUE(objects.IsSignalled(programEnable));
    CloseHandle(programEnable);
    CloseHandle(programAck);
}

TEST_F(PhoneLinkTest, TheThreadTakesTheProgramsAcknowledgementsUntilItIsStopped)
{
    HANDLE programAck = CreateEvent(nullptr, FALSE, FALSE, "XLKOutputDisableAck");
    ASSERT_EQ(phoneLink.Init(), 1);
    for (int i = 0; i < 2; ++i) {
        SetEvent(programAck);
        // An auto-reset event does not count. Setting it again before the thread has taken it
        // would merge the two signals into one, and the total below could be 1.
        ASSERT_TRUE(objects.WaitUntilTaken(programAck));
    }
    phoneLink.Shutdown();  // the stop event ends the thread; Shutdown waits for it
    // Read only after Shutdown has waited for the thread, so the thread cannot still be adding to
    // the count.
    EXPECT_EQ(phoneLink.OutputDisableAcks(), 2);
    EXPECT_EQ(objects.RunningThreads(), 0);
    EXPECT_EQ(phoneLink.hThread, nullptr);
    CloseHandle(programAck);
}

TEST_F(PhoneLinkTest, WithoutItsThreadInitFailsAndWritesNothing)
{
    objects.threadCreationFails = true;
    EXPECT_EQ(phoneLink.Init(), 0);
    // Still 0, because Init sets the level and writes the registry only once the thread exists.
    EXPECT_EQ(phoneLink.nAudioLevel, 0);
    EXPECT_EQ(unit.registry.count(kStateKey), 0u);
    EXPECT_EQ(unit.registry.count(kUiKey), 0u);
    EXPECT_EQ(objects.OpenEventCount(), 8);  // the events stay
    objects.threadCreationFails = false;
    EXPECT_EQ(phoneLink.Init(), 1);  // a later Init reuses them
    EXPECT_EQ(objects.OpenEventCount(), 8);
    EXPECT_EQ(phoneLink.nAudioLevel, 100);
}

// A wait on null handles fails at once instead of blocking, so a thread looping on them would take
// the processor without end.
TEST_F(PhoneLinkTest, WithoutEventsNoThreadIsStartedThatCouldOnlySpin)
{
    objects.eventCreationFails = true;
    EXPECT_EQ(phoneLink.Init(), 0);
    EXPECT_EQ(objects.RunningThreads(), 0);
    EXPECT_TRUE(EventsStartingWith("thread").empty());
}

TEST_F(PhoneLinkTest, OnAUnitWithoutThePhoneLinkInitRunsButMakesNoKey)
{
    // A key made here would make the unit count as one with a phone link from its next start.
    unit.registry.clear();
    EXPECT_EQ(phoneLink.Init(), 1);
    EXPECT_NE(phoneLink.hThread, nullptr);
    EXPECT_EQ(phoneLink.nAudioLevel, 100);
    EXPECT_TRUE(unit.registry.empty());
    EXPECT_TRUE(EventsStartingWith("reg").empty());
}

TEST_F(PhoneLinkTest, ASecondInitKeepsTheOneThread)
{
    ASSERT_EQ(phoneLink.Init(), 1);
    HANDLE thread = phoneLink.hThread;
    EXPECT_EQ(phoneLink.Init(), 1);
    EXPECT_EQ(phoneLink.hThread, thread);
    EXPECT_EQ(objects.RunningThreads(), 1);
    EXPECT_EQ(objects.OpenEventCount(), 8);
}

// ---- XLK_MESSAGE ----

struct XlkCase {
    const char* name;
    WPARAM wParam;
    LPARAM lParam;
    bool programWindow;
    int result;
    Strings events;
};

TEST_F(PhoneLinkTest, EveryStateOfTheProgramDoesWhatItsRowSays)
{
    // The level goes out first and needs no window; the other four steps need the program's
    // window, as the row without it shows. Each registry value is written before its post or
    // event, so the program finds it when it reacts.
    const Strings connected = {"post * XLK_MESSAGE 32769 100",
                               "reg set SOFTWARE\\XLK\\STATE SafeDrivingState 0",
                               "post * XLK_MESSAGE 16384 0",
                               "reg set SOFTWARE\\XLK\\STATE EnableRendering 1",
                               "set event XLKOutputEnable"};
    // For 0x1000 and 0x2000 the high word of lParam holds the state: 0x10000 and 0x10001 with
    // 0x1000 are both state 1, but only the low word 1 starts the popup. The rows 0x8001 and
    // 0x4000 carry what Homedeck itself posts to every window (32769 and 16384); coming back to
    // it, they must do nothing.
    const XlkCase cases[] = {
        {"XLK_START", 0x1000, 0, true, 1, {}},
        {"XLK_END", 0x1000, 0x10000, true, 1, {}},
        {"XLK_END_WLEN", 0x1000, 0x10001, true, 1, {"start MsgPopup.exe XLK"}},
        {"UMS_UMS_CONNECT_START", 0x2000, 0x10000, true, 1, {}},
        {"UMS_UMS_CONNECT_SUCCESS", 0x2000, 0x20000, true, 1, connected},
        {"UMS_UMS_CONNECT_SUCCESS without the program's window", 0x2000, 0x20000, false, 1,
         {"post * XLK_MESSAGE 32769 100"}},
        {"UMS_UMS_CONNECT_FAILED", 0x2000, 0x30000, true, 1, {}},
        {"UMS_UMS_RECONNECT_SUCCESS", 0x2000, 0x40000, true, 1, {}},
        {"UMS_UMS_RECONNECT_FAILED", 0x2000, 0x50000, true, 1, {}},
        {"UMS_UMS_CONNECT_DISCON", 0x2000, 0x60000, true, 1, {}},
        {"UMS_UMS_CONNECT_END", 0x2000, 0x70000, true, 1, {}},
        {"UMS_UMS_CONNECT_FAIL", 0x2000, 0x80000, true, 1, {}},
        {"UMS_NAVI_MAIN", 0xA000, 3, true, 1, {"ExtProcessing 29 3"}},
        {"Homedeck's own audio request", 0x8001, 100, true, 1, {}},
        {"Homedeck's own safe-driving request", 0x4000, 0, true, 1, {}},
        {"an unknown kind", 0x3000, 0, true, 1, {}},
    };
    // The connected row depends on this: Init sets the level 100 and makes the event that is set.
    ASSERT_EQ(phoneLink.Init(), 1);
    for (const XlkCase& c : cases) {
        SCOPED_TRACE(c.name);
        unit.RemoveWindow(AppWindowName(APP_PHONELINK));
        if (c.programWindow)
            OpenProgram();
        ForgetEvents();
        EXPECT_EQ(Xlk(c.wParam, c.lParam), c.result);
        EXPECT_EQ(Events(), c.events);
        // Each message logs one line with both numbers in decimal: 0x2000 with 0x20000 gives 8192
        // and 131072.
        EXPECT_EQ(unit.debug, Strings{">>>>>>>>>>>>>>MsgProc()------Wparam ( " + std::to_string(c.wParam) +
                                      " ) , Lparam ( " + std::to_string(c.lParam) + " )\r\n"});
    }
}

TEST_F(PhoneLinkTest, TheHomeScreenRequestIsRefusedWhileAHomedeckPopupIsOpen)
{
    global.bPopupOpen = 1;
    EXPECT_EQ(Xlk(0xA000, 0), 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(PhoneLinkTest, OtherMessagesPassUntouched)
{
    // With XLK_MESSAGE these same numbers would start the popup, so the message number alone must
    // decide.
    EXPECT_EQ(phoneLink.MsgProc(WM_CLOSE, 0x1000, 0x10001), 1);
    EXPECT_EQ(phoneLink.MsgProc(messages.Id(HM_VANTOR_VOICECOMMAND), 0xA000, 0), 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(unit.debug.empty());
}

// ---- requests ----

TEST_F(PhoneLinkTest, TheVideoRequestsWriteTheStateAndSetTheirEvent)
{
    ASSERT_EQ(phoneLink.Init(), 1);
    OpenProgram();
    ForgetEvents();
    EXPECT_EQ(phoneLink.SetRendererEnable(0), 1);
    EXPECT_EQ(Dword(kStateKey, "ENABLERENDERING"), 0u);
    EXPECT_TRUE(objects.IsSignalled(phoneLink.hOutputDisable));
    EXPECT_FALSE(objects.IsSignalled(phoneLink.hOutputEnable));
    EXPECT_EQ(phoneLink.SetRendererEnable(1), 1);
    EXPECT_EQ(Dword(kStateKey, "ENABLERENDERING"), 1u);
    EXPECT_TRUE(objects.IsSignalled(phoneLink.hOutputEnable));
    EXPECT_EQ(Events(), (Strings{"reg set SOFTWARE\\XLK\\STATE EnableRendering 0", "set event XLKOutputDisable",
                                 "reg set SOFTWARE\\XLK\\STATE EnableRendering 1", "set event XLKOutputEnable"}));
}

TEST_F(PhoneLinkTest, WithoutTheProgramsWindowTheWindowRequestsAnswer0AndDoNothing)
{
    ASSERT_EQ(phoneLink.Init(), 1);
    ForgetEvents();
    EXPECT_EQ(phoneLink.SetRendererEnable(0), 0);
    EXPECT_EQ(phoneLink.SetSafeDriving(0), 0);
    EXPECT_EQ(phoneLink.RequestAppKill(), 0);
    EXPECT_TRUE(Events().empty());
    OpenTitle(AppWindowName(APP_PHONELINK), "");  // the right title in another class is not the program
    EXPECT_EQ(phoneLink.RequestAppKill(), 0);
}

TEST_F(PhoneLinkTest, SafeDrivingOffWritesTheStateAndAsksEveryWindow)
{
    OpenProgram();
    // Init has not run, so the request also has to make the STATE key itself.
    EXPECT_EQ(phoneLink.SetSafeDriving(0), 1);
    EXPECT_EQ(Dword(kStateKey, "SAFEDRIVINGSTATE"), 0u);
    EXPECT_EQ(Events().back(), "post * XLK_MESSAGE 16384 0");
}

TEST_F(PhoneLinkTest, TheQuitRequestLeavesTheValuesForTheNextStart)
{
    ASSERT_EQ(phoneLink.Init(), 1);
    OpenProgram();
    // This and the next line set both values to the opposite of what the quit request must leave,
    // 1 for rendering and 0 for the mode. The values from Init would already match and prove
    // nothing.
    phoneLink.SetRendererEnable(0);
    unit.SetRegistryValue(kUiKey, "SafeDrivingMode", REG_DWORD, {1, 0, 0, 0});
    ForgetEvents();
    EXPECT_EQ(phoneLink.RequestAppKill(), 1);
    // 4097 goes to the program's window alone, unlike the posts marked with a star, which go to
    // every window.
    EXPECT_EQ(Events(), (Strings{"post PHONE_LINK XLK_MESSAGE 4097 0", "reg set SOFTWARE\\XLK\\STATE EnableRendering 1",
                                 "reg set SOFTWARE\\XLK\\CONFIG\\UI SafeDrivingMode 0"}));
    EXPECT_EQ(Dword(kStateKey, "ENABLERENDERING"), 1u);
    EXPECT_EQ(Dword(kUiKey, "SAFEDRIVINGMODE"), 0u);
}

TEST_F(PhoneLinkTest, TheLevelAndModeRequestsGoToEveryWindow)
{
    EXPECT_EQ(phoneLink.RequestAudioVolumeChange(0), 1);
    // Unlike SetSafeDriving, this needs no program window and writes nothing to the registry.
    EXPECT_EQ(phoneLink.RequestSafeDrivingMode(1), 1);
    EXPECT_EQ(Events(), (Strings{"post * XLK_MESSAGE 32769 0", "post * XLK_MESSAGE 16384 1"}));
}

TEST_F(PhoneLinkTest, AKeyThatCannotBeMadeIsNotWrittenButTheEventIsSet)
{
    ASSERT_EQ(phoneLink.Init(), 1);
    // Init has already made the keys, so they are removed first; the request then has to create
    // one and fails at that.
    unit.registry.clear();
    objects.registryCreateFails = true;
    OpenProgram();
    ForgetEvents();
    EXPECT_EQ(phoneLink.SetRendererEnable(1), 1);
    EXPECT_EQ(Events(), Strings{"set event XLKOutputEnable"});
    EXPECT_TRUE(unit.registry.empty());
}

}  // namespace
