/*
 * Chooses when the backlight level and the LCD power change and passes the result to the platform
 * calls. The clock object and the dimmed flag carry state between calls, so a camera picture that
 * ends can bring back the right level without a new clock reading.
 */
#include "wardkeep/device/DisplayControl.h"

#include "common/MessageNumbers.h"
#include "wardkeep/device/BrightnessRules.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CSharedInfo.h"

#include <ce/iocontrol.h>
#include <ce/windows.h>

constinit CBrightnessClock g_BrightnessClock;

namespace {

constexpr WPARAM DIMMER_DARK = 255;
constexpr std::uint16_t BRIGHTNESS_MODE_DIMMING = 3;

}  // namespace

void ApplyBrightness(BOOL force, BOOL reuse)
{
    if (!reuse) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        if (!g_BrightnessClock.TakeReading(now, force)) {
            return;
        }
    }
    std::optional<int> level = BrightnessForHour(g_CSharedInfo, g_BrightnessClock.Hour());
    // No level for the current mode leaves the backlight as it is.
    if (level) {
        SetBrightness(*level);
    }
}

void OnDimmer(WPARAM dimmer)
{
    if (g_CSharedInfo.usBrightnessMode != BRIGHTNESS_MODE_DIMMING) {
        return;
    }
    if (dimmer == DIMMER_DARK) {
        // Remembered so that RestoreBrightnessAfterCamera goes back to dark and not to the
        // settings.
        Global.bDimmedOff = 1;
        SetBrightness(0);
    } else {
        Global.bDimmedOff = 0;
        SetBrightness(g_CSharedInfo.usUserBrightness);
    }
}

void RestoreBrightnessAfterCamera()
{
    if (Global.bDimmedOff) {
        SetBrightness(0);
    } else {
        ApplyBrightness(FALSE, TRUE);
    }
}

void SetLcdPowerByRequest(BOOL on)
{
    Global.nLCDOn = on ? 1 : 0;
    g_CSoundCTL.PlayWaveSound(on ? WAVE_SOUND_LCD_ON : WAVE_SOUND_LCD_OFF);
    SetLCDPower(on ? 1 : 0);
}
