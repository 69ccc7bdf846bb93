// The range check that decides whether a loaded record is kept or replaced by the defaults.
#include "support/RecordBytes.h"
#include "wardkeep/settings/SharedInfoCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Each row takes the default record, applies its change and compares the verdict of
// CheckSharedInfo with the expected one. Starting from defaults means that a wrong verdict points
// to the fields the row touched. The table sets limits against the values just beyond them, and
// also shows which fields may hold out-of-range looking values. A separate test at the end checks
// a record of zeros, which does not start from the defaults.
struct CheckCase {
    const char* name;
    // Edits the test's own copy of the record in place, so no row sees the changes of another.
    std::function<void(CSharedInfo&)> change;
    bool bValid;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase. A failing row is then reported by its name.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class SharedInfoCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SharedInfoCheck, AcceptsInRangeAndRejectsOutOfRange)
{
    // The unchanged record must pass the check, or the rows that expect false would succeed for
    // the wrong reason. The "defaults" row guards this.
    CSharedInfo info = DefaultRecord();
    GetParam().change(info);
    EXPECT_EQ(CheckSharedInfo(info), GetParam().bValid);
}

// Comparisons such as x < 87.0 and x > 108.0 are both false for NaN, so a check that only looks
// for values outside the limits would accept it. The NaN rows demand a rejection.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Limits are tested in pairs where possible: volume 10 passes and 11 fails, hours 0 and 12 pass
// while -1 and 13 fail. The frequency rows are spread over indexes 0 to 5, so a check that looks
// at the first preset alone fails the table. Test names are built from the row index because
// GoogleTest allows no spaces in them; inserting a row therefore renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SharedInfoCheck,
    ::testing::Values(
        CheckCase{"defaults", [](CSharedInfo&) {}, true},
        CheckCase{"volume 10", [](CSharedInfo& i) { i.usVolumeLevel = 10; }, true},
        CheckCase{"volume 11", [](CSharedInfo& i) { i.usVolumeLevel = 11; }, false},
        CheckCase{"volume 0xFFFF", [](CSharedInfo& i) { i.usVolumeLevel = 0xFFFF; }, false},
        CheckCase{"output source 10", [](CSharedInfo& i) { i.usAudioOutputSource = 10; }, true},
        CheckCase{"output source 11", [](CSharedInfo& i) { i.usAudioOutputSource = 11; }, false},
        CheckCase{"screen saver 3", [](CSharedInfo& i) { i.usScreenSaverType = 3; }, true},
        CheckCase{"screen saver 4", [](CSharedInfo& i) { i.usScreenSaverType = 4; }, false},
        CheckCase{"first application 3", [](CSharedInfo& i) { i.usFirstApplicationType = 3; }, true},
        CheckCase{"first application 4", [](CSharedInfo& i) { i.usFirstApplicationType = 4; }, false},
        CheckCase{"last application 3", [](CSharedInfo& i) { i.usLastApplicationMode = 3; }, true},
        CheckCase{"last application 4", [](CSharedInfo& i) { i.usLastApplicationMode = 4; }, false},
        CheckCase{"brightness mode 3", [](CSharedInfo& i) { i.usBrightnessMode = 3; }, true},
        CheckCase{"brightness mode 7", [](CSharedInfo& i) { i.usBrightnessMode = 7; }, false},
        CheckCase{"user brightness 11", [](CSharedInfo& i) { i.usUserBrightness = 11; }, false},
        CheckCase{"day level 11", [](CSharedInfo& i) { i.usDayBrightnessLevel = 11; }, false},
        CheckCase{"night level 10", [](CSharedInfo& i) { i.usNightBrightnessLevel = 10; }, true},
        CheckCase{"night level 11", [](CSharedInfo& i) { i.usNightBrightnessLevel = 11; }, false},
        CheckCase{"AM hour 0", [](CSharedInfo& i) { i.nAM_Brightness = 0; }, true},
        CheckCase{"AM hour 12", [](CSharedInfo& i) { i.nAM_Brightness = 12; }, true},
        CheckCase{"AM hour -1", [](CSharedInfo& i) { i.nAM_Brightness = -1; }, false},
        CheckCase{"AM hour 13", [](CSharedInfo& i) { i.nAM_Brightness = 13; }, false},
        CheckCase{"PM hour 0", [](CSharedInfo& i) { i.nPM_Brightness = 0; }, true},
        CheckCase{"PM hour 12", [](CSharedInfo& i) { i.nPM_Brightness = 12; }, true},
        CheckCase{"PM hour -1", [](CSharedInfo& i) { i.nPM_Brightness = -1; }, false},
        CheckCase{"PM hour 13", [](CSharedInfo& i) { i.nPM_Brightness = 13; }, false},
        CheckCase{"preset 5", [](CSharedInfo& i) { i.usFMTPresetNumber = 5; }, true},
        CheckCase{"preset 6", [](CSharedInfo& i) { i.usFMTPresetNumber = 6; }, false},
        CheckCase{"frequency 87.0", [](CSharedInfo& i) { i.dbFrequency[0] = 87.0; }, true},
        CheckCase{"frequency 108.0", [](CSharedInfo& i) { i.dbFrequency[4] = 108.0; }, true},
        CheckCase{"third preset 86.9", [](CSharedInfo& i) { i.dbFrequency[2] = 86.9; }, false},
        CheckCase{"last preset 108.1", [](CSharedInfo& i) { i.dbFrequency[5] = 108.1; }, false},
        CheckCase{"frequency 0.0", [](CSharedInfo& i) { i.dbFrequency[1] = 0.0; }, false},
        CheckCase{"frequency NaN", [](CSharedInfo& i) { i.dbFrequency[3] = NaN; }, false},
        CheckCase{"frequency -NaN", [](CSharedInfo& i) { i.dbFrequency[0] = -NaN; }, false},
        CheckCase{"frequency +inf", [](CSharedInfo& i) { i.dbFrequency[5] = INF; }, false},
        CheckCase{"frequency -inf", [](CSharedInfo& i) { i.dbFrequency[0] = -INF; }, false},
        // Flags and the AV-input volume may hold anything.
        CheckCase{"flags 0xFF, AV volume 0xFFFF",
                  [](CSharedInfo& i) {
                      // 0xFF instead of 1 shows that a flag is not held to 0 or 1.
                      i.bMute = i.bMultiSound = i.bAutoVolumeControl = i.bFirstNavi = 0xFF;
                      i.bFMTPowerEnable = i.bDmbAutoScan = i.bCautionPopup = i.bParkinglineEnabled = 0xFF;
                      // The same 0xFFFF is rejected in usVolumeLevel, so the two volumes must not
                      // share one range check.
                      i.usAVInVolume = 0xFFFF;
                  },
                  true},
        CheckCase{"reserved bytes set", [](CSharedInfo& i) { i.reserved5 = i.reserved93[2] = 0x5A; }, true}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return "case" + std::to_string(info.index); });

// The hours are not what fails here, since the table accepts 0 for both of them. One frequency of
// 0.0 is enough, as the row "frequency 0.0" shows.
TEST(SharedInfoCheckRecord, AllZeroRecordIsRejected)
{
    // A record that a missing or empty file leaves behind: frequencies 0.0 fail the check.
    CSharedInfo info{};
    EXPECT_FALSE(CheckSharedInfo(info));
}

}  // namespace
