// lParam packing of every settings item: how SET requests are stored, how GET answers and
// broadcasts are packed.
#include "support/RecordBytes.h"
#include "common/WardkeepItems.h"
#include "wardkeep/settings/SettingItems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// ---- SET: lParam -> stored field ----

struct StoreCase {
    unsigned code;
    LPARAM lParam;
    // Reads the field under test and widens it to long long, so that flags, words and ints of the
    // record fit one table.
    std::function<long long(const CSharedInfo&)> field;
    long long expected;
};

// Prints only code and lParam, as the std::function member has no readable form.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << "SET " << c.code << " lParam " << c.lParam; }

class SetItemStore : public ::testing::TestWithParam<StoreCase> {};

// Each row starts from a fresh default record, so no row depends on what another has stored. The
// store must also return true, which is how it reports that it handled the code.
TEST_P(SetItemStore, StoresTheValueInItsField)
{
    CSharedInfo info = DefaultRecord();
    ASSERT_TRUE(StoreSettingItem(GetParam().code, GetParam().lParam, info));
    EXPECT_EQ(GetParam().field(info), GetParam().expected);
}

// A macro is needed because a member name cannot be passed as a function argument. The lambda
// captures nothing and converts to the std::function in StoreCase.
#define FIELD(name) [](const CSharedInfo& i) -> long long { return i.name; }

// Plain numbers keep just the low word: 0x50003 stores 3 and 0x1FFFF stores 0xFFFF. Plain flags
// compare the whole lParam with 1, so 2, -1 and 0x10001 all store 0. The power item differs: with
// 0x10000 the high word asks for a toggle, which turns the default off into on. The frequency item
// also selects its preset, so (2 << 16) | 1079 leaves 2 in usFMTPresetNumber.
INSTANTIATE_TEST_SUITE_P(
    Items, SetItemStore,
    ::testing::Values(
        StoreCase{WKT_A_MultiSound, 1, FIELD(bMultiSound), 1},
        StoreCase{WKT_A_MultiSound, 2, FIELD(bMultiSound), 0},  // a flag is 1 only for exactly 1
        StoreCase{WKT_A_MultiSound, 0x10001, FIELD(bMultiSound), 0},
        StoreCase{WKT_A_AudioOutputSource, 0x50003, FIELD(usAudioOutputSource), 3},  // lo
        StoreCase{WKT_A_AutoVolumeControl, 1, FIELD(bAutoVolumeControl), 1},
        StoreCase{WKT_A_AutoVolumeControl, -1, FIELD(bAutoVolumeControl), 0},
        StoreCase{WKT_A_AVInVolume, 0x1FFFF, FIELD(usAVInVolume), 0xFFFF},
        StoreCase{WKT_A_FirstNavi, 1, FIELD(bFirstNavi), 1},
        StoreCase{WKT_A_FirstApplicationType, 2, FIELD(usFirstApplicationType), 2},
        StoreCase{WKT_A_LastApplicationMode, 3, FIELD(usLastApplicationMode), 3},
        StoreCase{WKT_A_FmtPowerEnable, 1, FIELD(bFMTPowerEnable), 1},
        StoreCase{WKT_A_FmtPowerEnable, 2, FIELD(bFMTPowerEnable), 0},
        StoreCase{WKT_A_FmtPowerEnable, 0x10000, FIELD(bFMTPowerEnable), 1},  // toggle from off
        StoreCase{WKT_A_FmtPresetNumber, 5, FIELD(usFMTPresetNumber), 5},
        StoreCase{WKT_A_FmtFrequency, (2 << 16) | 1079, FIELD(usFMTPresetNumber), 2},
        StoreCase{WKT_A_BrightnessMode, 1, FIELD(usBrightnessMode), 1},
        StoreCase{WKT_A_UserBrightness, 4, FIELD(usUserBrightness), 4},
        StoreCase{WKT_A_DayBrightnessLevel, 9, FIELD(usDayBrightnessLevel), 9},
        StoreCase{WKT_A_NightBrightnessLevel, 3, FIELD(usNightBrightnessLevel), 3},
        StoreCase{WKT_A_AMBrightness, 0x2000C, FIELD(nAM_Brightness), 12},  // lo, no sign
        StoreCase{WKT_A_PMBrightness, 0, FIELD(nPM_Brightness), 0},
        StoreCase{WKT_A_CautionPopup, 0, FIELD(bCautionPopup), 0},
        StoreCase{WKT_A_ParkinglineEnabled, 1, FIELD(bParkinglineEnabled), 1},
        StoreCase{WKT_A_DmbAutoScan, 7, FIELD(bDmbAutoScan), 0},
        StoreCase{WKT_A_ScreenSaverType, 2, FIELD(usScreenSaverType), 2}));

// With the high word set, the low word 1 does not mean "on": the same lParam turns the power off,
// then on again. Sending it twice tells a toggle from a fixed value.
TEST(SetItemStore, PowerToggleIgnoresTheLowWord)
{
    CSharedInfo info = DefaultRecord();
    info.bFMTPowerEnable = 1;
    ASSERT_TRUE(StoreSettingItem(WKT_A_FmtPowerEnable, 0x10001, info));
    EXPECT_EQ(info.bFMTPowerEnable, 0);
    ASSERT_TRUE(StoreSettingItem(WKT_A_FmtPowerEnable, 0x10001, info));
    EXPECT_EQ(info.bFMTPowerEnable, 1);
}

TEST(SetItemStore, FrequencyGoesIntoTheNamedPresetOnly)
{
    CSharedInfo info = DefaultRecord();
    ASSERT_TRUE(StoreSettingItem(WKT_A_FmtFrequency, (2 << 16) | 1079, info));
    // The low word counts tenths of a MHz, so 1079 is stored as 107.9. That has no exact binary
    // form, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(info.dbFrequency[2], 107.9);
    const CSharedInfo defaults = DefaultRecord();
    for (int preset : {0, 1, 3, 4, 5}) {
        // Exact equality is right here, as these presets should not have been written at all.
        EXPECT_EQ(info.dbFrequency[preset], defaults.dbFrequency[preset]);
    }
}

// False tells the caller that nothing was stored for this code. Comparing the record as bytes
// covers its fields without listing them, so a stray write to an unrelated one shows as well.
TEST(SetItemStore, CodesWithoutAPlainStoreLeaveTheRecordAlone)
{
    for (unsigned code : {0u, 2u, 100u, 101u, 1100u, 1110u, 2000u, 2020u, 2100u, 9999u}) {
        CSharedInfo info = DefaultRecord();
        EXPECT_FALSE(StoreSettingItem(code, 1, info)) << code;
        EXPECT_EQ(BytesOf(info), BytesOf(DefaultRecord())) << code;
    }
}

// ---- broadcasts: record -> lParam ----

struct PackCase {
    unsigned code;
    LPARAM expected;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << "code " << c.code; }

// A record whose fields are all different, so that a packing that picks the wrong field shows.
CSharedInfo DistinctRecord()
{
    // The preset frequencies are not set below and keep their defaults; the expected GET answers
    // 87 and 108 rest on that.
    CSharedInfo info = DefaultRecord();
    info.usVolumeLevel = 6;
    info.bMute = 1;
    info.bMultiSound = 1;
    info.bAutoVolumeControl = 1;
    info.usAudioOutputSource = 3;
    info.usAVInVolume = 77;
    info.bFirstNavi = 1;
    info.usFirstApplicationType = 2;
    info.usLastApplicationMode = 3;
    info.bFMTPowerEnable = 1;
    info.usFMTPresetNumber = 4;
    // These brightness values, with the two hours further down, are 1, 7, 9, 2, 6 and 11. No two
    // are equal, so swapped halves in a packed pair are noticed.
    info.usBrightnessMode = 1;
    info.usUserBrightness = 7;
    info.usDayBrightnessLevel = 9;
    info.usNightBrightnessLevel = 2;
    info.nAM_Brightness = 6;
    info.nPM_Brightness = 11;
    info.usScreenSaverType = 2;
    info.bDmbAutoScan = 0;
    info.bCautionPopup = 0;
    info.bParkinglineEnabled = 0;
    return info;
}

class BroadcastPacking : public ::testing::TestWithParam<PackCase> {};

// Both broadcast and GET rows read the same record, so changing a value in DistinctRecord means
// updating the expected numbers of both tables.
TEST_P(BroadcastPacking, PacksTheItemsFields)
{
    EXPECT_EQ(BroadcastValue(GetParam().code, DistinctRecord()), GetParam().expected);
}

// The shift binds tighter than the or, so 7 | 1 << 16 is 7 + 65536 = 65543. The mode and user
// brightness codes send the same pair: user level 7 in the low word, mode 1 in the high word. The
// power code sends preset 4 low and the power flag high. Day, night, AM and PM each travel alone
// here, unlike in their GET answers.
INSTANTIATE_TEST_SUITE_P(Codes, BroadcastPacking,
                         ::testing::Values(PackCase{WKT_A_VolumeMute, 6 | 1 << 16},
                                           PackCase{WKT_A_MultiSound, 1},
                                           PackCase{WKT_A_AutoVolumeControl, 6 | 1 << 16},
                                           PackCase{WKT_A_FmtPowerEnable, 4 | 1 << 16},
                                           PackCase{WKT_A_BrightnessMode, 7 | 1 << 16},
                                           PackCase{WKT_A_UserBrightness, 7 | 1 << 16},
                                           PackCase{WKT_A_DayBrightnessLevel, 9},
                                           PackCase{WKT_A_NightBrightnessLevel, 2},
                                           PackCase{WKT_A_AMBrightness, 6},
                                           PackCase{WKT_A_PMBrightness, 11},
                                           PackCase{WKT_A_DmbAutoScan, 0},
                                           PackCase{WKT_A_ScreenSaverType, 2}));

// A reset packs six values into three lParams. The day and night pair has night 2 in the low word
// and day 9 in the high word, the reverse of the order in its name; the AM and PM pair likewise
// has PM 11 low and AM 6 high. Swapping the halves would exchange the values for a receiver.
TEST(BroadcastPacking, BrightnessResetCarriesAllSixValues)
{
    BrightnessResetValues v = BrightnessResetBroadcasts(DistinctRecord());
    EXPECT_EQ(v.modeAndUser, 7 | 1 << 16);
    EXPECT_EQ(v.dayAndNight, 2 | 9 << 16);
    EXPECT_EQ(v.amAndPm, 11 | 6 << 16);
}

// ---- GET: record -> answer ----

struct AnswerCase {
    unsigned code;
    // Selects the preset for the frequency item; the other rows pass 0.
    LPARAM lParam;
    LRESULT expected;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << "GET " << c.code << " lParam " << c.lParam; }

class GetAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(GetAnswer, AnswersFromTheRecord)
{
    // No row expects this number, so a call that returns true without writing an answer is caught.
    LRESULT answer = -12345;
    ASSERT_TRUE(AnswerFromRecord(GetParam().code, GetParam().lParam, DistinctRecord(), answer));
    EXPECT_EQ(answer, GetParam().expected);
}

// GET packing is not the broadcast packing. Automatic volume answers 1 without the volume level,
// and mode and user brightness answer separately as 1 and 7. Day and night, however, both answer
// the same pair, as do AM and PM. The frequency is cut to whole MHz, so 87.5 gives 87. Presets 6
// and -1 lie outside 0..5 and answer 0, yet still count as answered because the call must return
// true.
INSTANTIATE_TEST_SUITE_P(
    Items, GetAnswer,
    ::testing::Values(AnswerCase{WKT_A_MultiSound, 0, 1}, AnswerCase{WKT_A_AudioOutputSource, 0, 3},
                      AnswerCase{WKT_A_AutoVolumeControl, 0, 1}, AnswerCase{WKT_A_AVInVolume, 0, 77},
                      AnswerCase{WKT_A_FirstNavi, 0, 1}, AnswerCase{WKT_A_FirstApplicationType, 0, 2},
                      AnswerCase{WKT_A_LastApplicationMode, 0, 3},
                      AnswerCase{WKT_A_FmtPowerEnable, 0, 4 | 1 << 16},
                      AnswerCase{WKT_A_FmtPresetNumber, 0, 4 | 1 << 16},
                      AnswerCase{WKT_A_FmtFrequency, 0, 87},  // 87.5 -> whole MHz
                      AnswerCase{WKT_A_FmtFrequency, 5, 108}, AnswerCase{WKT_A_FmtFrequency, 6, 0},
                      AnswerCase{WKT_A_FmtFrequency, -1, 0}, AnswerCase{WKT_A_BrightnessMode, 0, 1},
                      AnswerCase{WKT_A_UserBrightness, 0, 7},
                      AnswerCase{WKT_A_DayBrightnessLevel, 0, 2 | 9 << 16},
                      AnswerCase{WKT_A_NightBrightnessLevel, 0, 2 | 9 << 16},
                      AnswerCase{WKT_A_AMBrightness, 0, 11 | 6 << 16},
                      AnswerCase{WKT_A_PMBrightness, 0, 11 | 6 << 16}, AnswerCase{WKT_A_CautionPopup, 0, 0},
                      AnswerCase{WKT_A_ParkinglineEnabled, 0, 0}, AnswerCase{WKT_A_DmbAutoScan, 0, 0},
                      AnswerCase{WKT_A_ScreenSaverType, 0, 2}));

// False means the caller has to find the answer in another place. The content of answer is not
// checked in that case, so nothing should rely on it.
TEST(GetAnswer, ItemsAnsweredElsewhereAreNotTakenFromTheRecord)
{
    for (unsigned code : {4u, 5u, 6u, 8u, 10u, 100u, 540u, 1100u, 7u, 9999u}) {
        LRESULT answer = 0;
        EXPECT_FALSE(AnswerFromRecord(code, 0, DistinctRecord(), answer)) << code;
    }
}

}  // namespace
