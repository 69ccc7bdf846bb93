// Timer ids of Wardkeep's frame window and their periods (ms).
#pragma once

inline constexpr unsigned TID_VOLUMEBAR_HIDE = 10;  // one-shot by restart: hide the volume bar
inline constexpr unsigned TID_BRIGHTNESS_CLOCK = 20;  // periodic: brightness by the clock
inline constexpr unsigned TID_SAVE_CONFIG = 40;  // one-shot by restart: write the settings files
inline constexpr unsigned TID_NAVI_BUSY = 60;  // one-shot: end of the navigation-busy window

inline constexpr unsigned VOLUMEBAR_HIDE_MS = 2000;
inline constexpr unsigned BRIGHTNESS_CLOCK_MS = 900;
inline constexpr unsigned SAVE_CONFIG_MS = 500;
inline constexpr unsigned NAVI_BUSY_MS = 5000;
