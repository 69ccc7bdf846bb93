// When a hard key of the front panel is acted on. A held key repeats and several key messages
// pile up while one is handled, so most keys are taken only once a quiet interval has passed
// since the last key that was acted on; the LCD and mute keys are always taken.
#pragma once

#include <ce/wintypes.h>

// Hard-key codes (virtual-key numbers as the platform delivers them in wParam).
enum HardKeyCode : unsigned {
    HK_DASHBOARD_1 = 0x70,
    HK_DASHBOARD_2 = 0x71,
    HK_NEXT = 0x76,
    HK_PREVIOUS = 0x77,
    HK_VOLUME_UP = 0x78,
    HK_VOLUME_DOWN = 0x79,
    HK_LCD_TOGGLE = 0x7C,
    HK_LCD_ON = 0x7D,
    HK_LCD_OFF = 0x7E,
    HK_MUTE = 0x8D,
    HK_UNMUTE = 0x8E,
    HK_MUTE_TOGGLE = 0x8F,
};

// Remote-control key codes (wParam of WM_REMOCON_KEY).
enum RemoconKeyCode : unsigned {
    RC_LEFT = 0x25,
    RC_RIGHT = 0x27,
    RC_MUTE = 0x71,
    RC_F3 = 0x72,
    RC_F4 = 0x73,
    RC_F5 = 0x74,
    RC_NAVIGATION = 0x77,  // Homedeck brings up (or starts) the navigation
    RC_NEXT = 0x81,
    RC_PREVIOUS = 0x82,
    RC_MODE = 0x83,
    RC_LCD_TOGGLE = 0x7C,
    RC_PLAY = 0x86,
    RC_FM_TOGGLE = 0x87,
    RC_DMB_PREVIOUS = 0xB0,
    RC_DMB_NEXT = 0xB1,
    RC_VOLUME_DOWN = 0xAE,
    RC_VOLUME_UP = 0xAF,
    RC_DMB_VOLUME = 0x69,
    RC_AUDIO_SEARCH = 0x6A,
};

inline constexpr DWORD HARDKEY_INTERVAL_MS = 400;
inline constexpr DWORD HARDKEY_DASHBOARD_INTERVAL_MS = 2000;

enum class KeyPace {
    Always,     // never held back
    Dashboard,  // only after 2000 ms
    Normal,     // only after 400 ms
};

KeyPace HardKeyPace(WPARAM code);

// Whether the key is acted on, `elapsed` ms after the last key that was.
bool ShouldDispatchHardKey(WPARAM code, DWORD elapsed);

// Milliseconds from `last` to `now` on the tick count, across its wrap-around.
DWORD TicksSince(DWORD last, DWORD now);
