// The fields of the simulated hardware that `expect device FIELD VALUE` can check.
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
};

// The field's name as scenarios (and the hardware state's field lookup) spell it.
std::string_view deviceFieldName(DeviceField field);

// The field of a name, compared without regard to case.
std::optional<DeviceField> deviceFieldByName(std::string_view name);

// Every field name, in the order of the enumeration, separated by blanks (for messages).
std::string_view deviceFieldNames();

}  // namespace sim
