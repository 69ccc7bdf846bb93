// The device fields of a unit (scenario/DeviceField.h) read off the running unit: one list for
// `expect device` and for the console's state, so every field the console shows can be checked.
// The hardware's own fields come from the device module; the cards from the device tree; the
// volume level and mute from Wardkeep's settings file, as it last saved them (500 ms after a
// change). Read on the kernel's thread.
#pragma once

#include "runner/UnitSession.h"
#include "scenario/CheckCommands.h"
#include "scenario/DeviceField.h"

#include <console/JsonWriter.h>

#include <optional>
#include <string>

namespace sim {

struct DeviceFieldMatch {
    bool readable = false;  // false: the field cannot be read now (no settings file yet)
    bool matches = false;
    std::string actual;     // as text, for "volumelevel is 7"
};

class DeviceFieldValues {
public:
    static constexpr double knotsToKmh = 1.852;
    // A speed is compared to a tenth of a km/h: the GPS driver reports knots.
    static constexpr double speedTolerance = 0.05;

    explicit DeviceFieldValues(UnitSession& session) : session_(session) {}

    // Compares the field of an `expect device` line with the unit.
    DeviceFieldMatch compare(const cmd::ExpectDevice& expected) const;
    // Every field as a member of the current JSON object, named as scenarios name it. Cards, the
    // GPS fix and mute as true/false, the speed in km/h, avinrect as "l,t,r,b", the frequency
    // in MHz; a field that cannot be read now is null.
    void writeJson(unitconsole::JsonWriter& json) const;

    // The expected value as the hardware state's field check reads it.
    static std::string expectedText(const cmd::ExpectDevice& expected);

private:
    // The fields the simulator keeps beside the device I/O library's; nothing when unreadable.
    std::optional<double> simulatorField(DeviceField field) const;
    std::optional<int> savedSetting(std::size_t offset, std::size_t size) const;

    UnitSession& session_;
};

}  // namespace sim
