/*
 * Picks the backlight level from the settings; only mode 1 looks at the hour, through IsDayHour.
 */
#include "wardkeep/device/BrightnessRules.h"

bool IsDayHour(int hour, int amHour, int pmHour)
{
    if (amHour == 12 && hour == 0) {
        return true;
    }
    // With hours 7 and 6, day runs from 7 through 17 and 18 is already night.
    return amHour <= hour && hour < pmHour + 12;
}

std::optional<int> BrightnessForHour(const CSharedInfo& info, int hour)
{
    switch (info.usBrightnessMode) {
    case 1:
        return IsDayHour(hour, info.nAM_Brightness, info.nPM_Brightness) ? info.usDayBrightnessLevel
                                                                          : info.usNightBrightnessLevel;
    case 2:
        return info.usUserBrightness;
    default:
        return std::nullopt;
    }
}
