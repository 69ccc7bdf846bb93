/*
 * Maps device fields to their lowercase names and back. Both lookups scan one table of pairs, so a
 * name that deviceFieldName() returns is found again by deviceFieldByName(), whatever the case of
 * its letters.
 */
#include "scenario/DeviceField.h"

#include <array>
#include <cctype>
#include <utility>

namespace sim {

namespace {

// The row count is part of the type, so a new field needs a new row and a higher count. Names must
// be lowercase, because the lookup by name lowers only its input.
constexpr std::array<std::pair<DeviceField, std::string_view>, 22> fieldNames{{
    {DeviceField::RearCam, "rearcam"},
    {DeviceField::Remocon, "remocon"},
    {DeviceField::Lcd, "lcd"},
    {DeviceField::Brightness, "brightness"},
    {DeviceField::AudioSource, "audiosource"},
    {DeviceField::AvIn, "avin"},
    {DeviceField::AvInRect, "avinrect"},
    {DeviceField::AvInVolume, "avinvolume"},
    {DeviceField::FmtPower, "fmtpower"},
    {DeviceField::FmtFreq, "fmtfreq"},
    {DeviceField::WaveVolume, "wavevolume"},
    {DeviceField::BootingDone, "bootingdone"},
    {DeviceField::Resets, "resets"},
    {DeviceField::Calibrations, "calibrations"},
    {DeviceField::VolumeLevel, "volumelevel"},
    {DeviceField::Mute, "mute"},
    {DeviceField::Sd, "sd"},
    {DeviceField::Usb, "usb"},
    {DeviceField::SpeedKmh, "speedkmh"},
    {DeviceField::GpsFix, "gpsfix"},
    {DeviceField::Dimmer, "dimmer"},
    {DeviceField::SettingsSaved, "settingssaved"},
}};

}  // namespace

std::string_view deviceFieldName(DeviceField field)
{
    for (const auto& [value, name] : fieldNames) {
        if (value == field) {
            return name;
        }
    }
    // A value without a row gives an empty view.
    return {};
}

std::optional<DeviceField> deviceFieldByName(std::string_view name)
{
    for (const auto& [value, fieldName] : fieldNames) {
        if (fieldName.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            // The cast keeps bytes above 0x7F from reaching tolower() as negative values.
            // "FmtFreq" matches the row "fmtfreq".
            same = std::tolower(static_cast<unsigned char>(name[i])) == fieldName[i];
        }
        if (same) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view deviceFieldNames()
{
    // Written out by hand in table order, so a new row has to be added here as well.
    return "rearcam remocon lcd brightness audiosource avin avinrect avinvolume fmtpower fmtfreq wavevolume "
           "bootingdone resets calibrations volumelevel mute sd usb speedkmh gpsfix dimmer settingssaved";
}

bool isDecimalDeviceField(DeviceField field) { return field == DeviceField::FmtFreq || field == DeviceField::SpeedKmh; }

}  // namespace sim
