/*
 * Converts roles to their manifest names and back through one table, ignoring case when reading.
 */
#include "standin/StandinRole.h"

#include "devices/NameCase.h"

#include <array>
#include <utility>

namespace standin {

namespace {

constexpr std::array<std::pair<StandinRole, std::string_view>, 8> kRoles{{
    {StandinRole::Recorder, "recorder"},
    {StandinRole::Media, "media"},
    {StandinRole::Navigation, "navigation"},
    {StandinRole::Popup, "popup"},
    {StandinRole::Voice, "voice"},
    {StandinRole::PhoneLink, "phonelink"},
    {StandinRole::Trip, "trip"},
    {StandinRole::WaveSound, "wavesound"},
}};

}  // namespace

std::string_view RoleName(StandinRole role)
{
    for (const auto& [value, name] : kRoles) {
        if (value == role)
            return name;
    }
    // Reached only by a value missing from the table, which is then shown as a recorder.
    return "recorder";
}

std::optional<StandinRole> ParseRole(std::string_view text)
{
    for (const auto& [value, name] : kRoles) {
        if (unit::EqualsNoCase(name, text))
            return value;
    }
    // No fallback here, so that the caller can report an unknown name.
    return std::nullopt;
}

// Written out by hand in table order, so a new role must be added here as well as in kRoles.
std::string_view RoleNameList() { return "recorder, media, navigation, popup, voice, phonelink, trip, wavesound"; }

}  // namespace standin
