/*
 * Tests the settings record against the limits in the header, joining all tests so that a single
 * bad field rejects the whole record. The frequency test is shared with the SET request check, so
 * both accept the same values.
 */
#include "wardkeep/settings/SharedInfoCheck.h"

bool IsValidFrequency(double mhz)
{
    return mhz >= MIN_FMT_FREQUENCY && mhz <= MAX_FMT_FREQUENCY;
}

bool IsValidBrightnessHour(std::int32_t hour)
{
    // The hour is signed, so negative values need their own test; 0 and 12 both pass.
    return hour >= 0 && hour <= MAX_BRIGHTNESS_HOUR;
}

static bool FrequenciesValid(const CSharedInfo& info)
{
    // Every preset counts, including those not currently selected.
    for (double mhz : info.dbFrequency) {
        if (!IsValidFrequency(mhz)) {
            return false;
        }
    }
    return true;
}

bool CheckSharedInfo(const CSharedInfo& info)
{
    return info.usVolumeLevel <= MAX_VOLUME_LEVEL && info.usAudioOutputSource <= MAX_AUDIO_OUTPUT_SOURCE &&
           info.usScreenSaverType <= MAX_SCREEN_SAVER_TYPE &&
           info.usFirstApplicationType <= MAX_FIRST_APPLICATION_TYPE &&
           info.usLastApplicationMode <= MAX_LAST_APPLICATION_MODE && info.usBrightnessMode <= MAX_BRIGHTNESS_MODE &&
           info.usUserBrightness <= MAX_BRIGHTNESS_LEVEL && info.usDayBrightnessLevel <= MAX_BRIGHTNESS_LEVEL &&
           info.usNightBrightnessLevel <= MAX_BRIGHTNESS_LEVEL && IsValidBrightnessHour(info.nAM_Brightness) &&
           IsValidBrightnessHour(info.nPM_Brightness) && info.usFMTPresetNumber <= MAX_FMT_PRESET &&
           FrequenciesValid(info);
}
