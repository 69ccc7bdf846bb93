/*
 * Writes fixed default values into a settings record the caller passes in, one group of fields per
 * helper. SetGroupDefaults picks the helper, and SetAllDefaults loops back through it for each
 * entry of DEFAULT_GROUP_ORDER. Nothing here saves, notifies or touches hardware, so the caller
 * does that afterwards.
 */
#include "wardkeep/settings/SharedInfoDefaults.h"

bool IsGroupSelected(LPARAM requested, DefaultGroup group)
{
    return requested == group || requested == DEFAULT_GROUP_ALL;
}

static void SetAudioDefaults(CSharedInfo& info)
{
    info.usVolumeLevel = 8;
    info.bMute = 0;
    info.bMultiSound = 1;
    info.bAutoVolumeControl = 0;
    info.usAudioOutputSource = 2;
    info.usAVInVolume = 100;
}

static void SetApplicationDefaults(CSharedInfo& info)
{
    info.bFirstNavi = 0;
    info.usFirstApplicationType = 1;
    info.usLastApplicationMode = 0;
}

static void SetBrightnessDefaults(CSharedInfo& info)
{
    info.usBrightnessMode = 2;
    info.usUserBrightness = 10;
    info.usDayBrightnessLevel = 10;
    info.usNightBrightnessLevel = 5;
    info.nAM_Brightness = 8;
    info.nPM_Brightness = 7;
}

static void SetFmtDefaults(CSharedInfo& info)
{
    for (int i = 0; i < FMT_PRESET_COUNT; ++i) {
        info.dbFrequency[i] = DEFAULT_FMT_FREQUENCIES[i];
    }
    info.bFMTPowerEnable = 0;
    info.usFMTPresetNumber = 3;
}

static void SetEtcDefaults(CSharedInfo& info)
{
    info.usScreenSaverType = 0;
    info.bDmbAutoScan = 1;
    info.bCautionPopup = 1;
    info.bParkinglineEnabled = 1;
}

void SetGroupDefaults(CSharedInfo& info, DefaultGroup group)
{
    // There is no default case: a value outside the enumerators leaves the record unchanged.
    switch (group) {
    case DEFAULT_GROUP_AUDIO:
        SetAudioDefaults(info);
        break;
    case DEFAULT_GROUP_APPLICATION:
        SetApplicationDefaults(info);
        break;
    case DEFAULT_GROUP_BRIGHTNESS:
        SetBrightnessDefaults(info);
        break;
    case DEFAULT_GROUP_FMT:
        SetFmtDefaults(info);
        break;
    case DEFAULT_GROUP_ETC:
        SetEtcDefaults(info);
        break;
    // The recursion through SetAllDefaults ends after one level because DEFAULT_GROUP_ORDER holds
    // only the single groups; adding DEFAULT_GROUP_ALL to it would recurse without end.
    case DEFAULT_GROUP_ALL:
        SetAllDefaults(info);
        break;
    }
}

void SetAllDefaults(CSharedInfo& info)
{
    for (DefaultGroup group : DEFAULT_GROUP_ORDER) {
        SetGroupDefaults(info, group);
    }
}
