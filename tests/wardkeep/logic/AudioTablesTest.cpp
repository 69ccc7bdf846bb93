// Volume words, navigation steps, automatic volume by speed band and audio routing codes.
#include "wardkeep/device/AudioTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The word repeats one 16-bit value in both halves, close to level * 65535 / 10. The odd levels
// fall on a half and are not rounded one way: level 1 (6553.5) goes down to 0x1999, while level 5
// (32767.5) goes up to 0x8000. A plain formula that truncates or rounds would therefore miss some
// rows by one in each half. The navigation step follows (level + 1) / 2 in whole numbers, so
// levels 9 and 10 both give 5.
TEST(AudioTables, VolumeWordAndNaviStepPerLevel)
{
    struct Row {
        unsigned level;
        DWORD word;
        int step;
    };
    const Row rows[] = {
        {0, 0x00000000, 0}, {1, 0x19991999, 1}, {2, 0x33333333, 1}, {3, 0x4CCC4CCC, 2},
        {4, 0x66666666, 2}, {5, 0x80008000, 3}, {6, 0x99999999, 3}, {7, 0xB333B333, 4},
        {8, 0xCCCCCCCC, 4}, {9, 0xE666E666, 5}, {10, 0xFFFFFFFF, 5},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(VolumeWord(r.level), r.word) << "level " << r.level;
        EXPECT_EQ(NaviVolumeStep(r.level), r.step) << "level " << r.level;
    }
}

// The two lookups treat a level above 10 differently. The volume word stays at full scale, but the
// step becomes 4, one less than the 5 of level 10, so clamping the level to 10 first would break
// the second pair.
TEST(AudioTables, LevelsBeyondTheTable)
{
    EXPECT_EQ(VolumeWord(11), 0xFFFFFFFFu);
    EXPECT_EQ(VolumeWord(0xFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(NaviVolumeStep(11), 4);
    EXPECT_EQ(NaviVolumeStep(0xFFFF), 4);
}

struct BandCase {
    double oldest, middle, newest;
    int band;
};

// The band is the integer part of the average divided by 10, limited to 14. For 69, 70, 70 the
// average is about 69.67, which gives 6, so nothing is rounded up. The 1e300 row needs the limit
// applied while the value is still a double, because converting such a number to int is undefined.
TEST(AutoVolume, SpeedBandIsTheAverageInTensOfKmh)
{
    const BandCase cases[] = {
        {0, 0, 0, 0},        {59, 59, 59, 5},     {60, 60, 60, 6},       {65, 65, 65, 6},
        {69, 70, 70, 6},     {70, 70, 70, 7},     {100, 100, 100, 10},   {139, 139, 139, 13},
        {140, 140, 140, 14}, {250, 250, 250, 14}, {1e300, 1e300, 1e300, 14},
        {-30, -30, -30, 14},  // a negative band counts as above 13
        {-5, -5, -5, 0},      // -0.5 has integer part 0
    };
    for (const BandCase& c : cases) {
        EXPECT_EQ(AutoVolumeBand(c.oldest, c.middle, c.newest), c.band)
            << c.oldest << ", " << c.middle << ", " << c.newest;
    }
}

// Automatic volume only raises the stored level, and level 0 stays silent in every band. Stored
// level 4 holds until band 6, then climbs 5, 6, 7, 8, 9, 10 over bands 7 to 12. Low stored levels
// start their climb lower: in band 7, level 1 gives 3 and level 2 gives 4.
TEST(AutoVolume, LevelByStoredLevelAndBand)
{
    // Each row: stored level, then the effective level for bands 0..5 (any), 6, 7, ... 13, 14.
    struct Row {
        unsigned stored;
        unsigned byBand[10];  // band 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
    };
    const Row rows[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},        {1, {1, 1, 3, 5, 7, 8, 9, 10, 10, 10}},
        {2, {2, 2, 4, 6, 7, 8, 9, 10, 10, 10}},     {3, {3, 3, 5, 6, 7, 8, 9, 10, 10, 10}},
        {4, {4, 4, 5, 6, 7, 8, 9, 10, 10, 10}},     {5, {5, 5, 5, 6, 7, 8, 9, 10, 10, 10}},
        {6, {6, 6, 6, 6, 7, 8, 9, 10, 10, 10}},     {7, {7, 7, 7, 7, 7, 8, 9, 10, 10, 10}},
        {8, {8, 8, 8, 8, 8, 8, 9, 10, 10, 10}},     {9, {9, 9, 9, 9, 9, 9, 9, 10, 10, 10}},
        {10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
    };
    for (const Row& r : rows) {
        for (int i = 0; i < 10; ++i) {
            // Column i stands for band 5 + i, so the columns must stay in band order.
            EXPECT_EQ(AutoVolumeLevel(r.stored, 5 + i), r.byBand[i]) << "level " << r.stored << " band " << 5 + i;
        }
        // Band 0 represents the slow bands that have no column of their own; the stored level
        // passes through unchanged.
        EXPECT_EQ(AutoVolumeLevel(r.stored, 0), r.stored);
    }
}

// Chains both steps from speeds to level. 100 km/h gives band 10, where stored level 4 becomes 8;
// -100 gives a negative band, which counts as 14 and so raises level 1 to 10.
TEST(AutoVolume, ExamplesOfTheSpeedTable)
{
    EXPECT_EQ(AutoVolumeLevel(4, AutoVolumeBand(100, 100, 100)), 8u);
    EXPECT_EQ(AutoVolumeLevel(4, AutoVolumeBand(65, 65, 65)), 4u);  // band 6, column 0
    EXPECT_EQ(AutoVolumeLevel(1, AutoVolumeBand(-100, -100, -100)), 10u);
}

struct RoutingCase {
    unsigned source;
    bool avIn;
    int bootVersion;
    bool fmtOn;
    bool bDrive;
    // Compared only when bDrive is true; the 0 in the rows without drive is a filler.
    int code;
    const char* label;
};

// For selector 1 the base code is 0 with FMT on and 3 with it off; for 2 and 3 it is 3 and 0x23.
// Boot version 3 adds 0x10, so 0x23 becomes 0x33, while version 2 adds nothing. With AV input the
// FMT-on result for selector 3 is 8 | 3 = 11. Selector 0 drives code 0 without a label whatever
// the other inputs are, and selectors 4 and 10 drive nothing.
TEST(AudioRouting, CodePerSelectorAvInputBootVersionAndTransmitter)
{
    const RoutingCase cases[] = {
        {0, false, 0, false, true, 0, nullptr},
        {0, true, 3, true, true, 0, nullptr},
        {1, false, 0, true, true, 0, "AUX_EARPHONE - FMT ON"},
        {1, false, 0, false, true, 3, "AUX_EARPHONE - FMT OFF"},
        {1, true, 0, false, true, 11, "AUX_EARPHONE - FMT OFF"},  // 8 | 3
        {1, false, 3, true, true, 16, "AUX_EARPHONE - FMT ON"},
        {1, true, 3, true, true, 8, "AUX_EARPHONE - FMT ON"},  // AV input wins over boot version 3
        {2, false, 0, true, true, 3, "AO_AUX_EARPHONE_SPK - FMT ON"},
        {2, false, 0, false, true, 0x23, "AO_AUX_EARPHONE_SPK - FMT OFF"},
        {3, false, 3, false, true, 0x33, "AO_AUX_EARPHONE_SPK - FMT OFF"},
        {3, true, 0, true, true, 11, "AO_AUX_EARPHONE_SPK - FMT ON"},
        {2, false, 2, false, true, 0x23, "AO_AUX_EARPHONE_SPK - FMT OFF"},
        {4, false, 0, false, false, 0, nullptr},
        {10, true, 3, true, false, 0, nullptr},
    };
    for (const RoutingCase& c : cases) {
        AudioRouting r = DecideAudioRouting(c.source, c.avIn, c.bootVersion, c.fmtOn);
        // The rows share the same assertions, so this trace is what tells which one failed. It has
        // to be in scope before the first expectation.
        SCOPED_TRACE("source " + std::to_string(c.source) + " avIn " + std::to_string(c.avIn) + " boot " +
                     std::to_string(c.bootVersion) + " fmt " + std::to_string(c.fmtOn));
        EXPECT_EQ(r.bDrive, c.bDrive);
        if (c.bDrive) {
            EXPECT_EQ(r.code, c.code);
        }
        if (c.label == nullptr) {
            EXPECT_EQ(r.label, nullptr);
        } else {
            ASSERT_NE(r.label, nullptr);
            EXPECT_STREQ(r.label, c.label);
        }
    }
}

}  // namespace
