/*
 * Reduces a settings record to the comparable state, derives what a load makes of it and prints
 * it. Frequencies become whole tenths of a MHz, so equality needs no tolerance.
 */
#include "SettingsState.h"

#include <cmath>

SettingsState SettingsState::fromRecord(const CSharedInfo& record)
{
    SettingsState state;
    state.volumeLevel = record.usVolumeLevel;
    state.mute = record.bMute;
    state.userBrightness = record.usUserBrightness;
    state.presetNumber = record.usFMTPresetNumber;
    for (int i = 0; i < FMT_PRESET_COUNT; ++i) {
        // Rounding matters: a product a hair under 1011 still gives 1011, where a bare cast would
        // cut it to 1010.
        const double mhz = record.dbFrequency[i];
        // Only called for records that passed the range check: always 87..108 MHz.
        state.frequencyTenths[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(mhz * 10.0));
    }
    return state;
}

SettingsState SettingsState::afterLoad() const
{
    SettingsState loaded = *this;
    // Level 5 stored with mute 1 loads as 5 unmuted; at level 0 the stored mute stays as it is.
    if (loaded.volumeLevel != 0) {
        loaded.mute = 0;
    }
    return loaded;
}

std::string SettingsState::text() const
{
    std::string out = "volume " + std::to_string(volumeLevel) + (mute != 0 ? " muted" : "") + ", brightness " +
                      std::to_string(userBrightness) + ", preset " + std::to_string(presetNumber) + ", MHz";
    for (int tenths : frequencyTenths) {
        out += " " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    return out;
}
