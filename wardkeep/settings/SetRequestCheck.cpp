/*
 * Judges a SET request from its code and lParam alone, before anything is stored. The frequency
 * item carries two values and has its own check; other limited items are looked up in a table, and
 * a code found in neither place is accepted. A new range-limited item therefore needs a row here.
 */
#include "wardkeep/settings/SetRequestCheck.h"

#include "common/WardkeepItems.h"
#include "wardkeep/settings/SettingItems.h"
#include "wardkeep/settings/SharedInfoCheck.h"

namespace {

struct WordLimit {
    unsigned code;
    const char* field;
    unsigned max;
};

// Items that store the low word of lParam into a range-limited field.
constexpr WordLimit WORD_LIMITS[] = {
    {WKT_A_AudioOutputSource, "usAudioOutputSource", MAX_AUDIO_OUTPUT_SOURCE},
    {WKT_A_FirstApplicationType, "usFirstApplicationType", MAX_FIRST_APPLICATION_TYPE},
    {WKT_A_LastApplicationMode, "usLastApplicationMode", MAX_LAST_APPLICATION_MODE},
    {WKT_A_FmtPresetNumber, "usFMTPresetNumber", MAX_FMT_PRESET},
    {WKT_A_BrightnessMode, "usBrightnessMode", MAX_BRIGHTNESS_MODE},
    {WKT_A_UserBrightness, "usUserBrightness", MAX_BRIGHTNESS_LEVEL},
    {WKT_A_DayBrightnessLevel, "usDayBrightnessLevel", MAX_BRIGHTNESS_LEVEL},
    {WKT_A_NightBrightnessLevel, "usNightBrightnessLevel", MAX_BRIGHTNESS_LEVEL},
    {WKT_A_AMBrightness, "nAM_Brightness", MAX_BRIGHTNESS_HOUR},
    {WKT_A_PMBrightness, "nPM_Brightness", MAX_BRIGHTNESS_HOUR},
    {WKT_A_ScreenSaverType, "usScreenSaverType", MAX_SCREEN_SAVER_TYPE},
};

constexpr SetRequestCheck ACCEPTED = {true, nullptr, 0};

// Code 320 stores its high word as the preset number and its low word, in 0.1 MHz, as that
// preset's frequency; both must be in range.
SetRequestCheck CheckFrequencyRequest(LPARAM lParam)
{
    if (HIWORD(lParam) > MAX_FMT_PRESET) {
        return {false, "usFMTPresetNumber", HIWORD(lParam)};
    }
    // A low word of 1081 means 108.1 MHz and is refused, with 1081 reported as the value.
    if (!IsValidFrequency(FrequencyFromRequest(lParam))) {
        return {false, "dbFrequency", LOWORD(lParam)};
    }
    return ACCEPTED;
}

}  // namespace

SetRequestCheck CheckSetRequest(unsigned code, LPARAM lParam)
{
    if (code == WKT_A_FmtFrequency) {
        return CheckFrequencyRequest(lParam);
    }
    for (const WordLimit& limit : WORD_LIMITS) {
        if (limit.code == code) {
            // For WKT_A_UserBrightness, 11 exceeds 10 and is refused. 0x00010005 passes as 5,
            // since the store ignores the high word as well.
            if (LOWORD(lParam) > limit.max) {
                return {false, limit.field, LOWORD(lParam)};
            }
            return ACCEPTED;
        }
    }
    return ACCEPTED;
}
