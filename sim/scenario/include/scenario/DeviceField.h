// The fields of the simulated hardware that `expect device FIELD VALUE` can check and the
// console's state shows: the device I/O library's state, the audio device, what the car and the
// cards decide (speed, GPS fix, dimmer, SD card, USB disk), the volume level and mute as
// Wardkeep last saved them, and whether its settings are being saved at all.
#pragma once

#include <optional>
#include <string_view>

namespace sim {

enum class DeviceField {
    RearCam,
    Remocon,
    Lcd,
    Brightness,
    AudioSource,
    AvIn,
    AvInRect,
    AvInVolume,
    FmtPower,
    FmtFreq,
    WaveVolume,
    BootingDone,
    Resets,
    Calibrations,
    VolumeLevel,
    Mute,
    Sd,
    Usb,
    SpeedKmh,
    GpsFix,
    Dimmer,
    SettingsSaved,
};

// Every field, in the order of the enumeration (the order the console shows them).
inline constexpr DeviceField allDeviceFields[] = {
    DeviceField::RearCam,     DeviceField::Remocon,  DeviceField::Lcd,        DeviceField::Brightness,
    DeviceField::AudioSource, DeviceField::AvIn,     DeviceField::AvInRect,   DeviceField::AvInVolume,
    DeviceField::FmtPower,    DeviceField::FmtFreq,  DeviceField::WaveVolume, DeviceField::BootingDone,
    DeviceField::Resets,      DeviceField::Calibrations, DeviceField::VolumeLevel, DeviceField::Mute,
    DeviceField::Sd,          DeviceField::Usb,      DeviceField::SpeedKmh,   DeviceField::GpsFix,
    DeviceField::Dimmer,      DeviceField::SettingsSaved,
};

// Compared as a decimal number (MHz, km/h) rather than an integer.
bool isDecimalDeviceField(DeviceField field);

// The field's name as scenarios (and the hardware state's field lookup) spell it.
std::string_view deviceFieldName(DeviceField field);

// The field of a name, compared without regard to case.
std::optional<DeviceField> deviceFieldByName(std::string_view name);

// Every field name, in the order of the enumeration, separated by blanks (for messages).
std::string_view deviceFieldNames();

}  // namespace sim
