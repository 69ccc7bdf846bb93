/*
 * Translates between the settings record and the 32-bit values of the protocol. StoreSettingItem
 * offers a SET code to five groups of items until one recognises it and writes the field;
 * BroadcastValue packs outgoing notices and AnswerFromRecord packs GET replies. The functions keep
 * no state and touch only the record they are given. One item may be laid out differently in a
 * notice and in a reply, so the two switches have to be maintained separately.
 */
#include "wardkeep/settings/SettingItems.h"

#include "common/WardkeepItems.h"

// PackWords(7, 1) gives 0x00010007. Both inputs are cut to 16 bits so that a large lo cannot spill
// into hi, and the step through DWORD keeps the result from being sign-extended where LPARAM is
// wider.
LPARAM PackWords(unsigned lo, unsigned hi)
{
    return static_cast<LPARAM>(static_cast<DWORD>((lo & 0xFFFFu) | ((hi & 0xFFFFu) << 16)));
}

std::uint8_t FlagFromRequest(LPARAM lParam)
{
    return lParam == 1 ? 1 : 0;
}

// A low word of 875 gives 87.5; the high word, which holds the preset number, is left out.
double FrequencyFromRequest(LPARAM lParam)
{
    return LOWORD(lParam) * 0.1;
}

// Flags look at the whole lParam but numbers only at its low word: 0x00010001 stores 0 in a flag
// and 1 in a number.
static bool StoreAudioItem(unsigned code, LPARAM lParam, CSharedInfo& info)
{
    switch (code) {
    case WKT_A_MultiSound:
        info.bMultiSound = FlagFromRequest(lParam);
        return true;
    case WKT_A_AudioOutputSource:
        info.usAudioOutputSource = LOWORD(lParam);
        return true;
    case WKT_A_AutoVolumeControl:
        info.bAutoVolumeControl = FlagFromRequest(lParam);
        return true;
    case WKT_A_AVInVolume:
        info.usAVInVolume = LOWORD(lParam);
        return true;
    default:
        return false;
    }
}

static bool StoreApplicationItem(unsigned code, LPARAM lParam, CSharedInfo& info)
{
    switch (code) {
    case WKT_A_FirstNavi:
        info.bFirstNavi = FlagFromRequest(lParam);
        return true;
    case WKT_A_FirstApplicationType:
        info.usFirstApplicationType = LOWORD(lParam);
        return true;
    case WKT_A_LastApplicationMode:
        info.usLastApplicationMode = LOWORD(lParam);
        return true;
    default:
        return false;
    }
}

static bool StoreFmtItem(unsigned code, LPARAM lParam, CSharedInfo& info)
{
    switch (code) {
    case WKT_A_FmtPowerEnable:
        // A high word marks a toggle (the home screen's button); otherwise the low word says on.
        if (HIWORD(lParam) != 0) {
            // With power on, 0x00010000 switches it off and the same request again switches it on.
            // 0x00000001 always means on, and a plain 0 or 2 means off.
            info.bFMTPowerEnable = info.bFMTPowerEnable ? 0 : 1;
        } else {
            info.bFMTPowerEnable = LOWORD(lParam) == 1 ? 1 : 0;
        }
        return true;
    case WKT_A_FmtPresetNumber:
        info.usFMTPresetNumber = LOWORD(lParam);
        return true;
    case WKT_A_FmtFrequency:
        // 0x0002036B selects preset 2 and sets it to 87.5 MHz (0x036B is 875). The request thus
        // changes the current preset as well as its frequency.
        info.usFMTPresetNumber = HIWORD(lParam);
        // Keeps the write inside the dbFrequency array.
        if (info.usFMTPresetNumber < FMT_PRESET_COUNT) {
            info.dbFrequency[info.usFMTPresetNumber] = FrequencyFromRequest(lParam);
        }
        return true;
    default:
        return false;
    }
}

static bool StoreBrightnessItem(unsigned code, LPARAM lParam, CSharedInfo& info)
{
    switch (code) {
    case WKT_A_BrightnessMode:
        info.usBrightnessMode = LOWORD(lParam);
        return true;
    case WKT_A_UserBrightness:
        info.usUserBrightness = LOWORD(lParam);
        return true;
    case WKT_A_DayBrightnessLevel:
        info.usDayBrightnessLevel = LOWORD(lParam);
        return true;
    case WKT_A_NightBrightnessLevel:
        info.usNightBrightnessLevel = LOWORD(lParam);
        return true;
    case WKT_A_AMBrightness:
        info.nAM_Brightness = LOWORD(lParam);
        return true;
    case WKT_A_PMBrightness:
        info.nPM_Brightness = LOWORD(lParam);
        return true;
    default:
        return false;
    }
}

static bool StoreEtcItem(unsigned code, LPARAM lParam, CSharedInfo& info)
{
    switch (code) {
    case WKT_A_CautionPopup:
        info.bCautionPopup = FlagFromRequest(lParam);
        return true;
    case WKT_A_ParkinglineEnabled:
        info.bParkinglineEnabled = FlagFromRequest(lParam);
        return true;
    case WKT_A_DmbAutoScan:
        info.bDmbAutoScan = FlagFromRequest(lParam);
        return true;
    case WKT_A_ScreenSaverType:
        info.usScreenSaverType = LOWORD(lParam);
        return true;
    default:
        return false;
    }
}

bool StoreSettingItem(unsigned code, LPARAM lParam, CSharedInfo& info)
{
    // Evaluation stops at the first group that returns true, so a code must belong to one group
    // only; in a second one it would never be reached.
    return StoreAudioItem(code, lParam, info) || StoreApplicationItem(code, lParam, info) ||
           StoreFmtItem(code, lParam, info) || StoreBrightnessItem(code, lParam, info) ||
           StoreEtcItem(code, lParam, info);
}

LPARAM BroadcastValue(unsigned code, const CSharedInfo& info)
{
    switch (code) {
    case WKT_A_VolumeMute:
        // Level 7 with mute on is sent as 0x00010007.
        return PackWords(info.usVolumeLevel, info.bMute);
    case WKT_A_MultiSound:
        return info.bMultiSound;
    case WKT_A_AutoVolumeControl:
        return PackWords(info.usVolumeLevel, info.bAutoVolumeControl);
    case WKT_A_FmtPowerEnable:
        return PackWords(info.usFMTPresetNumber, info.bFMTPowerEnable);
    // Mode and user level travel together whichever of them changed: level 8 in mode 2 is
    // 0x00020008.
    case WKT_A_BrightnessMode:
    case WKT_A_UserBrightness:
        return PackWords(info.usUserBrightness, info.usBrightnessMode);
    case WKT_A_DayBrightnessLevel:
        return info.usDayBrightnessLevel;
    case WKT_A_NightBrightnessLevel:
        return info.usNightBrightnessLevel;
    case WKT_A_AMBrightness:
        return info.nAM_Brightness;
    case WKT_A_PMBrightness:
        return info.nPM_Brightness;
    case WKT_A_DmbAutoScan:
        return info.bDmbAutoScan;
    case WKT_A_ScreenSaverType:
        return info.usScreenSaverType;
    default:
        return 0;
    }
}

// Whole MHz, the fraction discarded (87.5 answers 87).
static LRESULT FrequencyAnswer(LPARAM preset, const CSharedInfo& info)
{
    // The whole lParam is the preset here, unlike in a SET, so negative and oversized numbers must
    // be stopped before they index the array.
    if (preset < 0 || preset >= FMT_PRESET_COUNT) {
        return 0;
    }
    double mhz = info.dbFrequency[preset];
    // A record that passed the range check holds 87..108; anything else is answered 0
    // rather than converted, which would be undefined for NaN or huge values.
    if (!(mhz >= 0.0 && mhz < 65536.0)) {
        return 0;
    }
    return static_cast<LRESULT>(mhz);
}

// When this returns false, answer has not been written and the caller must get the value
// elsewhere.
bool AnswerFromRecord(unsigned code, LPARAM lParam, const CSharedInfo& info, LRESULT& answer)
{
    switch (code) {
    case WKT_A_MultiSound: answer = info.bMultiSound; return true;
    case WKT_A_AudioOutputSource: answer = info.usAudioOutputSource; return true;
    // Only the flag is answered, while the broadcast of this item also carries the volume level.
    case WKT_A_AutoVolumeControl: answer = info.bAutoVolumeControl; return true;
    case WKT_A_AVInVolume: answer = info.usAVInVolume; return true;
    case WKT_A_FirstNavi: answer = info.bFirstNavi; return true;
    case WKT_A_FirstApplicationType: answer = info.usFirstApplicationType; return true;
    case WKT_A_LastApplicationMode: answer = info.usLastApplicationMode; return true;
    case WKT_A_FmtPowerEnable:
    case WKT_A_FmtPresetNumber: answer = PackWords(info.usFMTPresetNumber, info.bFMTPowerEnable); return true;
    case WKT_A_FmtFrequency: answer = FrequencyAnswer(lParam, info); return true;
    case WKT_A_BrightnessMode: answer = info.usBrightnessMode; return true;
    case WKT_A_UserBrightness: answer = info.usUserBrightness; return true;
    // Either code returns both levels, night in the low word: night 3 and day 9 give 0x00090003.
    // Their broadcasts carry a single level instead.
    case WKT_A_DayBrightnessLevel:
    case WKT_A_NightBrightnessLevel:
        answer = PackWords(info.usNightBrightnessLevel, info.usDayBrightnessLevel);
        return true;
    case WKT_A_AMBrightness:
    case WKT_A_PMBrightness:
        answer = PackWords(static_cast<unsigned>(info.nPM_Brightness), static_cast<unsigned>(info.nAM_Brightness));
        return true;
    case WKT_A_CautionPopup: answer = info.bCautionPopup; return true;
    case WKT_A_ParkinglineEnabled: answer = info.bParkinglineEnabled; return true;
    case WKT_A_DmbAutoScan: answer = info.bDmbAutoScan; return true;
    case WKT_A_ScreenSaverType: answer = info.usScreenSaverType; return true;
    default: return false;
    }
}

// Uses the same word order as the GET replies for day and night and for the hours: morning 7 and
// afternoon 6 give 0x00070006. It reads the record as it stands, so the reset values must already
// be stored.
BrightnessResetValues BrightnessResetBroadcasts(const CSharedInfo& info)
{
    return {PackWords(info.usUserBrightness, info.usBrightnessMode),
            PackWords(info.usNightBrightnessLevel, info.usDayBrightnessLevel),
            PackWords(static_cast<unsigned>(info.nPM_Brightness), static_cast<unsigned>(info.nAM_Brightness))};
}
