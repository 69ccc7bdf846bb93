/*
 * Reads device fields of a running unit, both to check a scenario's expectation and to show them
 * as JSON. Fields come from two places: the device I/O library's hardware state, which compares
 * its own fields as text, and the simulator's side (cards, GPS, saved settings), which
 * simulatorField() turns into numbers. compare() and writeJson() both split on isSimulatorField(),
 * so a new field must be put on the right side there.
 */
#include "runner/DeviceFieldValues.h"

#include "runner/DeviceFiles.h"
#include "runner/UnitStateJson.h"

#include <cmath>
#include <cstdio>

namespace sim {

namespace {

constexpr std::size_t volumeLevelOffset = 0;  // usVolumeLevel, 16 bits
constexpr std::size_t muteOffset = 2;         // bMute, 8 bits

// Fields whose value is 0 or 1; writeJson() shows them as false or true.
bool isFlag(DeviceField field)
{
    return field == DeviceField::Sd || field == DeviceField::Usb || field == DeviceField::GpsFix ||
           field == DeviceField::Mute || field == DeviceField::SettingsSaved;
}

// Kept by the simulator or the files rather than by the device I/O library's state.
bool isSimulatorField(DeviceField field)
{
    return isFlag(field) || field == DeviceField::VolumeLevel || field == DeviceField::SpeedKmh;
}

// Writes the actual value for a check's message: 62.5 stays "62.5" for a decimal field, while
// other fields are given without decimals.
std::string numberText(DeviceField field, double value)
{
    char text[48];
    if (isDecimalDeviceField(field)) {
        std::snprintf(text, sizeof text, "%g", value);
    } else {
        std::snprintf(text, sizeof text, "%.0f", value);
    }
    return text;
}

}  // namespace

// The expected value in the form handed to the library's check: a frequency of 101.5 becomes
// "101.500000", a plain number 12 becomes "12". Four numbers of at most 20 characters and three
// commas make 83, so a rectangle fits the buffer.
std::string DeviceFieldValues::expectedText(const cmd::ExpectDevice& c)
{
    char text[96];
    if (c.field == DeviceField::AvInRect) {
        std::snprintf(text, sizeof text, "%lld,%lld,%lld,%lld", static_cast<long long>(c.rect[0]),
                      static_cast<long long>(c.rect[1]), static_cast<long long>(c.rect[2]),
                      static_cast<long long>(c.rect[3]));
    } else if (c.field == DeviceField::FmtFreq) {
        std::snprintf(text, sizeof text, "%.6f", c.value);
    } else {
        std::snprintf(text, sizeof text, "%.0f", c.value);
    }
    return text;
}

// Reads a number from the settings file on the unit's device tree, lowest byte first: bytes 0x34
// 0x12 give 0x1234. Nothing when the file cannot be read or is not exactly `settingsSize` long,
// which also keeps the offsets used here within the data.
std::optional<int> DeviceFieldValues::savedSetting(std::size_t offset, std::size_t size) const
{
    std::string error;
    const std::optional<std::string> bytes = DeviceFiles(session_.root().deviceTree()).read(UnitStateJson::settingsFile, error);
    if (!bytes || bytes->size() != UnitStateJson::settingsSize) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<unsigned char>((*bytes)[offset + i]) << (8 * i);
    }
    return value;
}

// Nothing means the value cannot be read now, or that the field belongs to the I/O library. The
// volume and mute are what the settings file holds, not what the hardware plays.
std::optional<double> DeviceFieldValues::simulatorField(DeviceField field) const
{
    unitkernel::DeviceModule& devices = session_.devices();
    const unit::HardwareState& h = devices.hardware();
    switch (field) {
    case DeviceField::Sd: return devices.isCardMounted(unit::CardSlot::SdCard) ? 1 : 0;
    case DeviceField::Usb: return devices.isCardMounted(unit::CardSlot::UsbDisk) ? 1 : 0;
    case DeviceField::GpsFix: return (h.GpsStatus() & unit::kGpsStatusFix) != 0 ? 1 : 0;
    case DeviceField::SpeedKmh: return h.GpsKnots() * knotsToKmh;
    case DeviceField::VolumeLevel: return savedSetting(volumeLevelOffset, 2);
    case DeviceField::SettingsSaved: return session_.settingsSave().state().saved ? 1 : 0;
    // Any nonzero byte counts as muted, so a check against 1 holds for it too.
    case DeviceField::Mute: {
        const std::optional<int> mute = savedSetting(muteOffset, 1);
        return mute ? std::optional<double>(*mute != 0 ? 1 : 0) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

DeviceFieldMatch DeviceFieldValues::compare(const cmd::ExpectDevice& c) const
{
    DeviceFieldMatch match;
    if (!isSimulatorField(c.field)) {
        // The library compares the texts itself; a field it does not know or holds no valid value
        // for counts as unreadable.
        const unit::DeviceFieldCheck found =
            session_.devices().checkDeviceField(deviceFieldName(c.field), expectedText(c));
        match.readable = found.known && found.valid;
        match.matches = found.matches;
        match.actual = found.actual;
        return match;
    }
    const std::optional<double> actual = simulatorField(c.field);
    if (!actual) {
        return match;
    }
    match.readable = true;
    match.actual = numberText(c.field, *actual);
    // A speed converted from knots seldom lands on a round figure (50 knots are 92.6 km/h), so it
    // may be off by `speedTolerance`; the other values are whole numbers and must be equal.
    match.matches = c.field == DeviceField::SpeedKmh ? std::fabs(*actual - c.value) <= speedTolerance
                                                     : *actual == c.value;
    return match;
}

void DeviceFieldValues::writeJson(unitconsole::JsonWriter& json) const
{
    const unit::HardwareState& h = session_.devices().hardware();
    for (const DeviceField field : allDeviceFields) {
        json.key(deviceFieldName(field));
        if (field == DeviceField::AvInRect) {
            json.value(*h.Field(deviceFieldName(field)));
            continue;
        }
        if (field == DeviceField::WaveVolume) {
            json.value(static_cast<std::uint64_t>(h.WaveVolume()));
            continue;
        }
        if (field == DeviceField::FmtFreq) {
            json.value(h.FmtFrequency());
            continue;
        }
        if (!isSimulatorField(field)) {
            // What gets here must be a field the hardware state knows, with a whole number as its
            // text: std::stoll throws on other text and drops decimals. A field of another form
            // needs a branch of its own above.
            json.value(static_cast<std::int64_t>(std::stoll(*h.Field(deviceFieldName(field)))));
            continue;
        }
        const std::optional<double> value = simulatorField(field);
        if (!value) {
            // An unreadable setting is shown as null, so it cannot be taken for volume 0 or "not
            // muted".
            json.null();
        } else if (isFlag(field)) {
            json.value(*value != 0);
        } else if (field == DeviceField::SpeedKmh) {
            json.value(*value);
        } else {
            json.value(static_cast<std::int64_t>(*value));
        }
    }
}

}  // namespace sim
