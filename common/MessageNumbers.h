// Window messages with fixed numbers that travel between Wardkeep, Homedeck and the unit's
// other programs (absolute message values).
#pragma once

// From the platform and other programs to Wardkeep.
inline constexpr unsigned WM_POWER_BTN = 1140;
inline constexpr unsigned WM_REMOCON_KEY = 1146;
inline constexpr unsigned WM_AVINEVENT = 1184;
inline constexpr unsigned WM_VOLUMEBAR = 1236;
inline constexpr unsigned WM_PLAY_SOUND = 1254;

// Device messages of the platform, 1524..1537 (Wardkeep passes most of them on to Homedeck).
inline constexpr unsigned WM_DEVICE_FIRST = 1524;
inline constexpr unsigned WM_TRIP_MENU = 1527;
inline constexpr unsigned WM_HARDKEY = 1528;
inline constexpr unsigned WM_DIMMER = 1529;
inline constexpr unsigned WM_SYSTEM_POWER = 1532;
inline constexpr unsigned WM_DEVICE_LAST = 1537;

// Media programs and Homedeck to Wardkeep.
inline constexpr unsigned WM_MEDIA_APP_STARTED = 4037;
inline constexpr unsigned WM_SYSTEM_READY = 4038;

// Homedeck's home screen window to its frame.
inline constexpr unsigned WM_HOMESCREEN_CLICK = 1034;
inline constexpr unsigned WM_HOMESCREEN_PRESS = 1035;
inline constexpr unsigned WM_HOMESCREEN_TOUCHUP = 1036;
inline constexpr unsigned WM_HOMESCREEN_TOUCHDOWN = 1037;

// WM_PLAY_SOUND codes for the wave-sound player.
inline constexpr unsigned WAVE_SOUND_BEEP = 1;
inline constexpr unsigned WAVE_SOUND_LCD_ON = 3;
inline constexpr unsigned WAVE_SOUND_LCD_OFF = 4;
