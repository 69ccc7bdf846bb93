// Range check of the settings record. A record loaded from flash that fails it is replaced
// whole by the defaults, so every range-limited field is listed here, once; the SET requests
// are refused against the same limits (SetRequestCheck.h).
#pragma once

#include "wardkeep/settings/CSharedInfo.h"

#include <cstdint>

inline constexpr std::uint16_t MAX_VOLUME_LEVEL = 10;
inline constexpr std::uint16_t MAX_AUDIO_OUTPUT_SOURCE = 10;
inline constexpr std::uint16_t MAX_SCREEN_SAVER_TYPE = 3;
inline constexpr std::uint16_t MAX_FIRST_APPLICATION_TYPE = 3;
inline constexpr std::uint16_t MAX_LAST_APPLICATION_MODE = 3;
inline constexpr std::uint16_t MAX_BRIGHTNESS_MODE = 3;
inline constexpr std::uint16_t MAX_BRIGHTNESS_LEVEL = 10;
inline constexpr std::int32_t MAX_BRIGHTNESS_HOUR = 12;
inline constexpr std::uint16_t MAX_FMT_PRESET = 5;
inline constexpr double MIN_FMT_FREQUENCY = 87.0;
inline constexpr double MAX_FMT_FREQUENCY = 108.0;

// True for 87.0..108.0 MHz. Written as "inside the range" rather than "not outside it" so
// that a NaN (which compares false with everything) is rejected, not tuned.
bool IsValidFrequency(double mhz);
bool IsValidBrightnessHour(std::int32_t hour);

// True when every range-limited field is in range. Flags and usAVInVolume may hold anything.
bool CheckSharedInfo(const CSharedInfo& info);
