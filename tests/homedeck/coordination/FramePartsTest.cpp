// The main frame's decisions that do not need a unit: its timer table, the DMB antenna level,
// the storage and voice states of Wardkeep's broadcasts, the last program and the GPS speed.
#include "coordination/CAntennaLevel.h"
#include "coordination/CFrameStartup.h"
#include "coordination/CGpsPoll.h"
#include "coordination/CWardkeepLink.h"
#include "coordination/FrameTimerTable.h"

#include "common/AppTypes.h"
#include "homescreen/HomeScreenIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Calls the main frame's decision functions directly with plain values and compares what they
// return, so no window, clock or fixture is involved. The timer tests compare the whole table with
// a written copy and then look rows up by id. The antenna cases run once per row as a
// parameterised test, and the remaining tests use small local tables or single calls. In several
// answers -1 means that the input calls for no action. No state passes from one test to another.
struct TimerCase {
    UINT_PTR id;
    const char* name;
    std::array<UINT, 3> periods;
    bool repeating;
};

TEST(FrameTimerTableTest, EveryTimerHasItsIdPeriodsAndKind)
{
    // The expectation is a separate copy of the table, so a changed period or id must be changed
    // here too. Each row has three period slots, filled up with 0 where a timer has fewer.
    const TimerCase expected[] = {
        {10, "TID_CLOCK", {3000, 0, 0}, true},
        {12, "TID_ENABLE_HOME", {1000, 2000, 200}, false},
        {13, "TID_BOOT_CHECK", {3000, 1000, 0}, false},
        {14, "TID_SCREEN_SAVER", {300000, 0, 0}, true},
        {15, "TID_LAST_PROGRAM", {100, 1000, 3000}, false},
        {17, "TID_MEDIA_NOTICE", {1000, 0, 0}, false},
        {19, "TID_TRIP_START", {500, 1000, 2000}, false},
        {20, "TID_START_MODE", {1000, 0, 0}, false},
        {23, "TID_NAVI_COMMAND", {500, 0, 0}, false},
        {24, "TID_TPEG_START", {7000, 0, 0}, false},
        {26, "TID_TRIP_REPORT", {3000, 0, 0}, false},
        {29, "TID_CHECK_REARCAM_TRIP_DISPLAY", {2000, 0, 0}, false},
        {30, "TID_CAUTION_END", {1500, 0, 0}, false},
        {32, "TID_ACTIVATE_COOLDOWN", {500, 0, 0}, false},
        {250, "TID_START_APP", {2000, 0, 0}, false},
        {260, "TID_APP_STATE", {1000, 0, 0}, false},
        {300, "TID_GPS", {900, 0, 0}, true},
    };
    // The loop below only visits the ids listed here; the size check is what catches an additional
    // row in the table.
    ASSERT_EQ(FrameTimerTable::Rows().size(), std::size(expected));
    for (const TimerCase& c : expected) {
        SCOPED_TRACE(c.name);
        const FrameTimerRow* row = FrameTimerTable::Find(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, c.name);
        EXPECT_EQ(row->periods, c.periods);
        EXPECT_EQ(row->repeating, c.repeating);
    }
    // 11 lies between two existing ids, so a lookup that took the nearest row would fail here.
    EXPECT_EQ(FrameTimerTable::Find(11), nullptr);
}

TEST(FrameTimerTableTest, TheIdsAreTheFramesNumbersAndUnique)
{
    // insert reports false in its second member when the id is already in the set, and the failure
    // then prints the name of the duplicate.
    std::set<UINT_PTR> ids;
    for (const FrameTimerRow& row : FrameTimerTable::Rows())
        EXPECT_TRUE(ids.insert(row.id).second) << row.name;
    EXPECT_EQ(TID_START_APP, 250u);
    EXPECT_EQ(TID_CHECK_REARCAM_TRIP_DISPLAY, 29u);
}

// ---- DMB antenna level ----

struct AntennaCase {
    const char* what;
    // Rows fill the fields by position: the inputs from level to lastLevel first, then the
    // expected decision. Keep this order in step with the rows below.
    int level, naviState;
    bool dmbOnSent, naviWindow;
    int lastLevel;
    bool on, off, update;
    int shown;
};

class AntennaTable : public ::testing::TestWithParam<AntennaCase> {};

TEST_P(AntennaTable, Decides)
{
    const AntennaCase c = GetParam();
    const AntennaDecision d = CAntennaLevel::Decide(c.level, c.naviState, c.dmbOnSent, c.naviWindow, c.lastLevel);
    EXPECT_EQ(d.sendDmbOn, c.on);
    EXPECT_EQ(d.sendDmbOff, c.off);
    EXPECT_EQ(d.updateIndicator, c.update);
    // Without an update the shown value carries no promise, so it is compared only when the
    // indicator is to be redrawn.
    if (c.update) {
        EXPECT_EQ(d.shown, c.shown);
    }
}

// An update needs a shown level that differs from the last one: 7 becomes 4 against 0 and is
// drawn, 3 against 3 is not. The test names use the index because gtest does not accept names with
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Levels, AntennaTable,
    ::testing::Values(
        AntennaCase{"99 shows 0 and turns DMB off", 99, 2, true, true, 3, false, true, true, 0},
        AntennaCase{"0 turns DMB off", 0, 2, true, true, 3, false, true, true, 0},
        AntennaCase{"7 shows 4", 7, 2, true, true, 0, false, false, true, 4},
        AntennaCase{"a repeated level changes nothing", 3, 2, true, true, 3, false, false, false, 3},
        AntennaCase{"reception tells the running navigation once", 2, 2, false, true, 0, true, false, true, 2},
        AntennaCase{"not before its warning screen closed", 2, 1, false, true, 0, false, false, true, 2},
        AntennaCase{"not without its window", 2, 2, false, false, 0, false, false, true, 2},
        AntennaCase{"no off notice that was never on", 99, 2, false, true, 3, false, false, true, 0},
        AntennaCase{"a closed navigation ignores everything", 2, 5, false, true, 0, false, false, false, 0}),
    [](const ::testing::TestParamInfo<AntennaCase>& info) { return "case" + std::to_string(info.index); });

TEST(AntennaLevelTest, ShownLevels)
{
    EXPECT_EQ(CAntennaLevel::ShownLevel(99), 0);
    for (int level = 0; level <= 4; ++level)
        EXPECT_EQ(CAntennaLevel::ShownLevel(level), level);
    // The limit is not a plain clamp: 99 counts as no reception, while other values outside 0 to
    // 4, negative ones included, show the full 4.
    EXPECT_EQ(CAntennaLevel::ShownLevel(5), 4);
    EXPECT_EQ(CAntennaLevel::ShownLevel(-3), 4);
}

// ---- Wardkeep's broadcasts ----

TEST(WardkeepLinkTest, StorageMasksSetTheIndicatorsOnlyFor0145)
{
    struct Case {
        UINT mask;
        bool changes;
        int sd, usb;
    };
    // 1 stands for the SD indicator and 4 for the USB one, so 5 sets both. A mask with any other
    // bit is refused whole: 3 contains the 1 but changes nothing.
    const Case cases[] = {{0, true, 0, 0}, {1, true, 1, 0}, {4, true, 0, 1}, {5, true, 1, 1},
                          {2, false, 0, 0}, {3, false, 0, 0}, {6, false, 0, 0}, {0xFF, false, 0, 0}};
    for (const Case& c : cases) {
        int sd = -1, usb = -1;
        EXPECT_EQ(CWardkeepLink::StorageIndicators(c.mask, sd, usb), c.changes) << "mask " << c.mask;
        if (c.changes) {
            EXPECT_EQ(sd, c.sd) << "mask " << c.mask;
            EXPECT_EQ(usb, c.usb) << "mask " << c.mask;
        }
    }
}

TEST(WardkeepLinkTest, TheVoiceButtonFollowsTheVoiceLauncherReportOnly)
{
    // Packs the report as the broadcast does: running in the low byte, present in the next,
    // program from bit 16. report(1, 1, 1) is 0x10101.
    auto report = [](int running, int present, int program) {
        return static_cast<LPARAM>(running | present << 8 | program << 16);
    };
    EXPECT_EQ(CWardkeepLink::VoiceButtonState(report(0, 1, 1), true), VOICE_STATE_IDLE);
    EXPECT_EQ(CWardkeepLink::VoiceButtonState(report(1, 1, 1), true), VOICE_STATE_RUNNING);
    EXPECT_EQ(CWardkeepLink::VoiceButtonState(report(0, 0, 1), true), VOICE_STATE_ABSENT);
    EXPECT_EQ(CWardkeepLink::VoiceButtonState(report(1, 1, 0), true), -1);  // the trip program
    EXPECT_EQ(CWardkeepLink::VoiceButtonState(report(1, 1, 2), true), -1);  // the phone link
    EXPECT_EQ(CWardkeepLink::VoiceButtonState(report(1, 1, 1), false), -1);  // no voice model
}

TEST(FrameStartupTest, TheLastApplicationModeNamesTheMediaProgram)
{
    EXPECT_EQ(CFrameStartup::LastProgramType(1), static_cast<int>(APP_AUDIO));
    EXPECT_EQ(CFrameStartup::LastProgramType(2), static_cast<int>(APP_DMB));
    EXPECT_EQ(CFrameStartup::LastProgramType(3), static_cast<int>(APP_MOVIE));
    // 0 and 4 lie just outside the known modes and give -1 instead of a program type.
    EXPECT_EQ(CFrameStartup::LastProgramType(0), -1);
    EXPECT_EQ(CFrameStartup::LastProgramType(4), -1);
}

TEST(GpsPollTest, KnotsBecomeWholeKilometresPerHour)
{
    EXPECT_EQ(CGpsPoll::SpeedKmh(0.0), 0);
    EXPECT_EQ(CGpsPoll::SpeedKmh(10.0), 18);   // 18.52
    // -1.852 becomes -2, so the result is rounded down, not cut towards zero, which would give -1.
    EXPECT_EQ(CGpsPoll::SpeedKmh(-1.0), -2);   // the closed port's speed
}

}  // namespace
