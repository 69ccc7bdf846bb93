// The unit's persistent system settings: one plain 96-byte record, held in memory for the
// whole run of Wardkeep and written to flash as a raw image (no header, magic or checksum).
// The layout is fixed: other tools and older units read these files byte for byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

class CSharedInfo {
public:
    std::uint16_t usVolumeLevel;           // master volume level 0..10; 0 = silent
    std::uint8_t bMute;                    // 1 = muted
    std::uint8_t bMultiSound;              // stored and broadcast only
    std::uint8_t bAutoVolumeControl;       // 1 = speed-dependent volume
    std::uint8_t reserved5;                // alignment; written as held
    std::uint16_t usAudioOutputSource;     // audio routing selector
    std::uint16_t usAVInVolume;            // passed to the device library as it is
    std::uint8_t bFirstNavi;               // the navigation program was running
    std::uint8_t reserved11;
    std::uint16_t usFirstApplicationType;
    std::uint16_t usLastApplicationMode;   // 1 audio, 2 DMB, 3 movie, 0 none
    std::uint16_t usBrightnessMode;        // 0 not driven, 1 by clock, 2 user level, 3 dimming
    std::uint16_t usUserBrightness;
    std::uint16_t usDayBrightnessLevel;
    std::uint16_t usNightBrightnessLevel;
    std::int32_t nAM_Brightness;           // hour from which the day level applies
    std::int32_t nPM_Brightness;           // afternoon hour (+12) from which the night level applies
    std::uint8_t bFMTPowerEnable;          // 1 = FM transmitter on
    std::uint8_t reserved33;
    std::uint16_t usFMTPresetNumber;       // selected preset 0..5
    std::uint8_t reserved36[4];            // alignment of the doubles
    double dbFrequency[6];                 // preset frequencies in MHz
    std::uint16_t usScreenSaverType;
    std::uint8_t bDmbAutoScan;
    std::uint8_t bCautionPopup;
    std::uint8_t bParkinglineEnabled;      // start the parking-line overlay with the rear camera
    std::uint8_t reserved93[3];
};

inline constexpr std::size_t SHARED_INFO_SIZE = 96;
inline constexpr int FMT_PRESET_COUNT = 6;

// The file is the in-memory image, so the record must be exactly the stored layout.
static_assert(std::endian::native == std::endian::little, "the settings file is little-endian");
static_assert(std::is_standard_layout_v<CSharedInfo> && std::is_trivially_copyable_v<CSharedInfo>);
static_assert(sizeof(CSharedInfo) == SHARED_INFO_SIZE);
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);
static_assert(offsetof(CSharedInfo, usVolumeLevel) == 0);
static_assert(offsetof(CSharedInfo, bMute) == 2);
static_assert(offsetof(CSharedInfo, bMultiSound) == 3);
static_assert(offsetof(CSharedInfo, bAutoVolumeControl) == 4);
static_assert(offsetof(CSharedInfo, reserved5) == 5);
static_assert(offsetof(CSharedInfo, usAudioOutputSource) == 6);
static_assert(offsetof(CSharedInfo, usAVInVolume) == 8);
static_assert(offsetof(CSharedInfo, bFirstNavi) == 10);
static_assert(offsetof(CSharedInfo, reserved11) == 11);
static_assert(offsetof(CSharedInfo, usFirstApplicationType) == 12);
static_assert(offsetof(CSharedInfo, usLastApplicationMode) == 14);
static_assert(offsetof(CSharedInfo, usBrightnessMode) == 16);
static_assert(offsetof(CSharedInfo, usUserBrightness) == 18);
static_assert(offsetof(CSharedInfo, usDayBrightnessLevel) == 20);
static_assert(offsetof(CSharedInfo, usNightBrightnessLevel) == 22);
static_assert(offsetof(CSharedInfo, nAM_Brightness) == 24);
static_assert(offsetof(CSharedInfo, nPM_Brightness) == 28);
static_assert(offsetof(CSharedInfo, bFMTPowerEnable) == 32);
static_assert(offsetof(CSharedInfo, reserved33) == 33);
static_assert(offsetof(CSharedInfo, usFMTPresetNumber) == 34);
static_assert(offsetof(CSharedInfo, reserved36) == 36);
static_assert(offsetof(CSharedInfo, dbFrequency) == 40);
static_assert(sizeof(CSharedInfo::dbFrequency) == 6 * 8);
static_assert(offsetof(CSharedInfo, usScreenSaverType) == 88);
static_assert(offsetof(CSharedInfo, bDmbAutoScan) == 90);
static_assert(offsetof(CSharedInfo, bCautionPopup) == 91);
static_assert(offsetof(CSharedInfo, bParkinglineEnabled) == 92);
static_assert(offsetof(CSharedInfo, reserved93) == 93);

// Wardkeep's one settings record. Zero at start (reserved bytes included); only the main
// thread touches it.
extern CSharedInfo g_CSharedInfo;
