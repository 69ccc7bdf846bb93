// The LCD backlight level and the LCD power.
#pragma once

#include "wardkeep/device/CBrightnessClock.h"

#include <ce/wintypes.h>

// With reuse the hour of the last clock reading is used; otherwise the local time is read
// and, unless forced, nothing happens while hour and minute are those of the previous one.
// Mode 1 sets the day or night level, mode 2 the user level, modes 0 and 3 nothing.
void ApplyBrightness(BOOL force, BOOL reuse);

// WM_DIMMER, in mode 3 only: 255 holds the backlight dark, any other value restores the
// user level.
void OnDimmer(WPARAM dimmer);

// The rear camera picture ended: dark while external dimming holds it, else the settings.
void RestoreBrightnessAfterCamera();

// An LCD power request (SET WKT_S_LCDPower): the flag, the sound, then the power.
void SetLcdPowerByRequest(BOOL on);

extern CBrightnessClock g_BrightnessClock;
