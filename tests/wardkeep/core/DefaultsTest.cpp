// The reset request WKT_S_ResetDefault per group: defaults, hardware, posted notifications
// with their pauses, then both files.
#include "support/CoreFixture.h"
#include "common/WardkeepItems.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CWardkeepServer.h"
#include "wardkeep/settings/SharedInfoStore.h"

namespace {

using Trace = std::vector<std::string>;

// Tail that a reset leaves in the trace: two pauses of 100 ms from the save. Writing the files
// adds no line of its own, so tests that care about their contents read them back.
const Trace SAVED = {"sleep 100", "sleep 100"};

class Defaults : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        server.Frame().hWnd = frame;
        unit.AddWindow("NAVI_MAIN");
        // Start from values that differ from the defaults, so a reset that left a field alone
        // would show: volume 2 against 8, application type 3 against 1, preset 0 against 3, screen
        // saver 2 against 0.
        CSharedInfo changed = DefaultRecord();
        changed.usVolumeLevel = 2;
        changed.bAutoVolumeControl = 1;
        changed.usFirstApplicationType = 3;
        changed.usUserBrightness = 3;
        changed.bFMTPowerEnable = 1;
        changed.usFMTPresetNumber = 0;
        changed.usScreenSaverType = 2;
        UseRecord(changed);
    }

    void Reset(LPARAM group)
    {
        LRESULT result = -1;
        server.OnRegisteredMessage(g_RegisteredMessages.SET_Wardkeep_INFO, WKT_S_ResetDefault, group, result);
    }

    // The third argument is the way of sending as the trace spells it. Without it Broadcast builds
    // the sendnotify form, which would not match here because a reset posts.
    std::string P(unsigned code, long long lParam) { return Broadcast(code, lParam, "post"); }

    CWardkeepServer server;
};

TEST_F(Defaults, Audio)
{
    Reset(0);
    // The default level 8 reaches the navigation as step 4, half the level, while codes 100 and
    // 130 both carry 8.
    EXPECT_EQ(TakeTrace(), (Trace{Word(8), NaviStep(4), "io SetAudioSource 3", P(100, 8), "sleep 10", P(130, 8)} +
                               SAVED));
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);
    EXPECT_EQ(g_CSharedInfo.usFirstApplicationType, 3);  // other groups untouched
}

TEST_F(Defaults, ApplicationIsNotAnnounced)
{
    Reset(1);
    // The comparison is exact, so the two pauses alone also prove that no hardware call and no
    // post took place.
    EXPECT_EQ(TakeTrace(), SAVED);
    EXPECT_EQ(g_CSharedInfo.usFirstApplicationType, 1);
}

TEST_F(Defaults, BrightnessPostsThreeValuesTenMillisecondsApart)
{
    Reset(2);
    // Each post packs two values, the first in the low word: 10 | 2 << 16 is 0x2000A.
    EXPECT_EQ(TakeTrace(), (Trace{"io SetBrightness 10", P(400, 10 | 2 << 16), "sleep 10", P(400, 5 | 10 << 16),
                                 "sleep 10", P(400, 7 | 8 << 16)} +
                               SAVED));
}

TEST_F(Defaults, FmtSwitchesOffAndAnnounces)
{
    Reset(3);
    // The high word of code 300 is the power flag, 0 after the switch-off, so only preset 3
    // remains.
    EXPECT_EQ(TakeTrace(), (Trace{"io SetFMTPower 0", "io SetAudioSource 35", P(300, 3)} + SAVED));
    EXPECT_EQ(g_CSharedInfo.usFMTPresetNumber, 3);
}

TEST_F(Defaults, EtcAnnouncesScreenSaverZero)
{
    Reset(4);
    EXPECT_EQ(TakeTrace(), (Trace{P(530, 0)} + SAVED));
    EXPECT_EQ(g_CSharedInfo.usScreenSaverType, 0);
}

TEST_F(Defaults, AllGroupsInOrderThenOneSave)
{
    Reset(10);
    Trace trace = TakeTrace();
    // Two pauses mean one save for the whole run; five groups saving on their own would leave ten.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "sleep 100"), 2);
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(DefaultRecord()));
    EXPECT_EQ(unit.ReadFile(SHARED_INFO_MAIN_PATH), unit.ReadFile(SHARED_INFO_BACKUP_PATH));
    // Index of the first match. An absent line gives the trace's length, so a missing left-hand
    // line fails the comparison.
    auto at = [&](const std::string& line) { return std::find(trace.begin(), trace.end(), line) - trace.begin(); };
    EXPECT_LT(at(P(130, 8)), at("io SetBrightness 10"));
    EXPECT_LT(at(P(400, 7 | 8 << 16)), at("io SetFMTPower 0"));
    EXPECT_LT(at(P(300, 3)), at(P(530, 0)));
}

TEST_F(Defaults, SaveConfigCommands)
{
    LRESULT result = -1;
    const UINT set = g_RegisteredMessages.SET_Wardkeep_INFO;
    server.OnRegisteredMessage(set, WKT_S_SaveConfig, 0, result);
    EXPECT_TRUE(unit.FileExists(SHARED_INFO_MAIN_PATH));
    EXPECT_TRUE(unit.FileExists(SHARED_INFO_BACKUP_PATH));

    g_CSharedInfo.usVolumeLevel = 9;
    server.OnRegisteredMessage(set, WKT_S_SaveConfig, 1, result);  // backup only
    // Byte 0 of either file is the low byte of the volume level. The main file still holds the 2
    // from SetUp.
    EXPECT_EQ(unit.ReadFile(SHARED_INFO_BACKUP_PATH)[0], 9);
    EXPECT_EQ(unit.ReadFile(SHARED_INFO_MAIN_PATH)[0], 2);

    server.OnRegisteredMessage(set, WKT_S_SaveConfig, 2, result);  // restore main from backup
    EXPECT_EQ(unit.ReadFile(SHARED_INFO_MAIN_PATH)[0], 9);

    // Changed in memory only, so the 9 read afterwards can only come from a file.
    g_CSharedInfo.usVolumeLevel = 1;
    server.OnRegisteredMessage(set, WKT_S_LoadConfig, 1, result);  // reload from the backup
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);
    EXPECT_EQ(result, 0);
}

}  // namespace
