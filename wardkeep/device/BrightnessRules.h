// Which backlight level the settings ask for at a given hour.
#pragma once

#include "wardkeep/settings/CSharedInfo.h"

#include <optional>

// Mode 1: the day level applies from the morning hour up to (not including) the afternoon
// hour + 12, and also at hour 0 when the morning hour is 12; the night level otherwise.
bool IsDayHour(int hour, int amHour, int pmHour);

// The level SetBrightness gets in modes 1 (by clock) and 2 (user level); none in modes 0
// and 3, which Wardkeep does not drive from the settings.
std::optional<int> BrightnessForHour(const CSharedInfo& info, int hour);
