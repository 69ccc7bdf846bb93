// Refusal of SET requests that would store an out-of-range value.
#include "common/WardkeepItems.h"
#include "wardkeep/settings/SetRequestCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One SET request with the verdict expected for it. The last two members matter only for refusals;
// accepted rows fill them with nullptr and 0.
struct RequestCase {
    unsigned code;
    LPARAM lParam;
    bool bAccepted;
    const char* field;  // expected field of a refusal
    long long value;    // expected refused value
};

// GoogleTest finds this overload through the namespace of RequestCase, so it must stay beside the
// struct. It makes a failing row show its code and lParam instead of raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << "SET " << c.code << " lParam " << c.lParam; }

class SetRequestRefusal : public ::testing::TestWithParam<RequestCase> {};

TEST_P(SetRequestRefusal, RefusesExactlyTheOutOfRangeValues)
{
    const RequestCase& c = GetParam();
    SetRequestCheck check = CheckSetRequest(c.code, c.lParam);
    EXPECT_EQ(check.bAccepted, c.bAccepted);
    if (!c.bAccepted) {
        // Must stop the test here, since building a std::string from a null pointer is undefined.
        ASSERT_NE(check.field, nullptr);
        // Wrapping one side in std::string compares the text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(check.field), c.field);
        EXPECT_EQ(check.value, c.value);
    }
}

// Most limits are tested on both sides, such as preset 5 accepted and 6 refused. The value
// reported is the part that failed, not the whole lParam: (1 << 16) | 869 reports 869 under
// dbFrequency, and (9 << 16) | 1000 reports 9 under usFMTPresetNumber. Frequencies run from 870 to
// 1080 inclusive, that is 87.0 to 108.0 MHz. An unknown code such as 9999 is accepted, so
// acceptance says only that no range was broken, not that the item exists.
INSTANTIATE_TEST_SUITE_P(
    Requests, SetRequestRefusal,
    ::testing::Values(
        RequestCase{WKT_A_AudioOutputSource, 10, true, nullptr, 0},
        RequestCase{WKT_A_AudioOutputSource, 11, false, "usAudioOutputSource", 11},
        RequestCase{WKT_A_FirstApplicationType, 3, true, nullptr, 0},
        RequestCase{WKT_A_FirstApplicationType, 4, false, "usFirstApplicationType", 4},
        RequestCase{WKT_A_LastApplicationMode, 3, true, nullptr, 0},
        RequestCase{WKT_A_LastApplicationMode, 0xFFFF, false, "usLastApplicationMode", 0xFFFF},
        RequestCase{WKT_A_FmtPresetNumber, 5, true, nullptr, 0},
        RequestCase{WKT_A_FmtPresetNumber, 6, false, "usFMTPresetNumber", 6},
        // The low word is what would be stored: a high word alone is no refusal.
        RequestCase{WKT_A_FmtPresetNumber, 0x70002, true, nullptr, 0},
        RequestCase{WKT_A_BrightnessMode, 3, true, nullptr, 0},
        RequestCase{WKT_A_BrightnessMode, 7, false, "usBrightnessMode", 7},
        RequestCase{WKT_A_UserBrightness, 10, true, nullptr, 0},
        RequestCase{WKT_A_UserBrightness, 11, false, "usUserBrightness", 11},
        RequestCase{WKT_A_DayBrightnessLevel, 11, false, "usDayBrightnessLevel", 11},
        RequestCase{WKT_A_NightBrightnessLevel, 0, true, nullptr, 0},
        RequestCase{WKT_A_NightBrightnessLevel, 12, false, "usNightBrightnessLevel", 12},
        RequestCase{WKT_A_AMBrightness, 12, true, nullptr, 0},
        RequestCase{WKT_A_AMBrightness, 13, false, "nAM_Brightness", 13},
        // -1 reaches the field as its low word 65535, not as -1.
        RequestCase{WKT_A_PMBrightness, -1, false, "nPM_Brightness", 0xFFFF},
        RequestCase{WKT_A_PMBrightness, 0, true, nullptr, 0},
        RequestCase{WKT_A_ScreenSaverType, 3, true, nullptr, 0},
        RequestCase{WKT_A_ScreenSaverType, 4, false, "usScreenSaverType", 4},
        // Preset frequency: 0.1 MHz in the low word, preset in the high word.
        RequestCase{WKT_A_FmtFrequency, (2 << 16) | 1079, true, nullptr, 0},
        RequestCase{WKT_A_FmtFrequency, (0 << 16) | 870, true, nullptr, 0},
        RequestCase{WKT_A_FmtFrequency, (5 << 16) | 1080, true, nullptr, 0},
        RequestCase{WKT_A_FmtFrequency, (1 << 16) | 869, false, "dbFrequency", 869},
        RequestCase{WKT_A_FmtFrequency, (1 << 16) | 1081, false, "dbFrequency", 1081},
        RequestCase{WKT_A_FmtFrequency, (1 << 16) | 0, false, "dbFrequency", 0},
        RequestCase{WKT_A_FmtFrequency, (9 << 16) | 1000, false, "usFMTPresetNumber", 9},
        RequestCase{WKT_A_FmtFrequency, (6 << 16) | 1000, false, "usFMTPresetNumber", 6},
        // No range, or kept in range by the operation itself.
        RequestCase{WKT_A_VolumeMute, 0x10002, true, nullptr, 0},
        RequestCase{WKT_S_VolumeLevel, 25, true, nullptr, 0},
        RequestCase{WKT_A_MultiSound, 200, true, nullptr, 0},
        RequestCase{WKT_A_AVInVolume, 0xFFFF, true, nullptr, 0},
        RequestCase{WKT_A_FmtPowerEnable, 0x10000, true, nullptr, 0},
        RequestCase{WKT_A_DmbAutoScan, 9, true, nullptr, 0},
        RequestCase{WKT_S_ResetDefault, 7, true, nullptr, 0},
        RequestCase{WKT_S_AVInScreenSizeType, 5, true, nullptr, 0},
        RequestCase{9999, 12345, true, nullptr, 0}));

}  // namespace
