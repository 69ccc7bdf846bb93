/*
 * Turns stored levels, speeds and settings into audio values, without touching a device or keeping
 * state. The level lookups guard their index before they read a table. The speed path has two
 * steps: AutoVolumeBand reduces three samples to a band, and AutoVolumeLevel uses that band to
 * choose a table column.
 */
#include "wardkeep/device/AudioTables.h"

#include <cmath>

namespace {

// Both halves of each word are equal, so left and right play alike: level 3 gives 0x4CCC4CCC.
constexpr DWORD VOLUME_TABLE[VOLUME_LEVEL_COUNT] = {
    0x00000000, 0x19991999, 0x33333333, 0x4CCC4CCC, 0x66666666, 0x80008000,
    0x99999999, 0xB333B333, 0xCCCCCCCC, 0xE666E666, 0xFFFFFFFF,
};

constexpr int NAVI_STEP_TABLE[VOLUME_LEVEL_COUNT] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};

// Effective level by stored level (row) and speed band 60, 70, ... 130, >= 140 km/h (column).
constexpr unsigned AUTO_VOLUME_TABLE[VOLUME_LEVEL_COUNT][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 3, 5, 7, 8, 9, 10, 10, 10},
    {2, 4, 6, 7, 8, 9, 10, 10, 10},
    {3, 5, 6, 7, 8, 9, 10, 10, 10},
    {4, 5, 6, 7, 8, 9, 10, 10, 10},
    {5, 5, 6, 7, 8, 9, 10, 10, 10},
    {6, 6, 6, 7, 8, 9, 10, 10, 10},
    {7, 7, 7, 7, 8, 9, 10, 10, 10},
    {8, 8, 8, 8, 8, 9, 10, 10, 10},
    {9, 9, 9, 9, 9, 9, 10, 10, 10},
    {10, 10, 10, 10, 10, 10, 10, 10, 10},
};

unsigned ClampLevel(unsigned level)
{
    return level < VOLUME_LEVEL_COUNT ? level : VOLUME_LEVEL_COUNT - 1;
}

}  // namespace

DWORD VolumeWord(unsigned level)
{
    return VOLUME_TABLE[ClampLevel(level)];
}

// Level 7 gives step 4. A level above 10 is not clamped as in VolumeWord: 11 gives 4, not the 5 of
// level 10.
int NaviVolumeStep(unsigned level)
{
    return level < VOLUME_LEVEL_COUNT ? NAVI_STEP_TABLE[level] : 4;
}

int AutoVolumeBand(double oldest, double middle, double newest)
{
    // Samples of 62, 65 and 71 average 66, which gives band 6.
    double band = std::trunc((middle + oldest + newest) * (1.0 / 3.0) * 0.1);
    // Checked as a double first: converting a value outside int's range is undefined.
    if (!(band >= 0.0 && band < AUTO_VOLUME_TOP_BAND)) {
        // NaN ends up here too, because it fails both comparisons.
        return AUTO_VOLUME_TOP_BAND;
    }
    return static_cast<int>(band);
}

unsigned AutoVolumeLevel(unsigned storedLevel, int band)
{
    unsigned level = ClampLevel(storedLevel);
    if (band >= 0 && band < AUTO_VOLUME_FIRST_BAND) {
        return level;
    }
    // Band 7 becomes column 1, so stored level 3 plays as 5.
    int column = band - AUTO_VOLUME_FIRST_BAND;
    if (band < 0 || band >= AUTO_VOLUME_TOP_BAND) {
        column = 8;
    }
    return AUTO_VOLUME_TABLE[level][column];
}

AudioRouting DecideAudioRouting(unsigned outputSource, bool avInEnabled, int bootVersion, bool fmtOn)
{
    // AV input takes precedence over the boot version. Without it, boot version 3, source 1 and
    // the transmitter off give 16 | 3 = 19.
    int base = avInEnabled ? 8 : (bootVersion == 3 ? 16 : 0);
    switch (outputSource) {
    case 0:
        return {true, 0, nullptr};
    case 1:
        return fmtOn ? AudioRouting{true, base, "AUX_EARPHONE - FMT ON"}
                     : AudioRouting{true, base | 3, "AUX_EARPHONE - FMT OFF"};
    case 2:
    case 3:
        return fmtOn ? AudioRouting{true, base | 3, "AO_AUX_EARPHONE_SPK - FMT ON"}
                     : AudioRouting{true, base | 0x23, "AO_AUX_EARPHONE_SPK - FMT OFF"};
    default:
        return {false, 0, nullptr};
    }
}
