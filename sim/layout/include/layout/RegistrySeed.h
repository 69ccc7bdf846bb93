// The registry entries a new unit starts with, and the ones `unit init` options change:
//
//     [HKEY_LOCAL_MACHINE\Platform\OS]      "ModelName" = the model (default "WE900QL")
//     [HKEY_LOCAL_MACHINE\SOFTWARE\XLK]     the key alone: the phone link is installed
//     [HKEY_LOCAL_MACHINE\Drivers\BuiltIn\GPS]  "Index" = dword 7, the GPS receiver's port
#pragma once

#include "devices/Registry.h"

#include <optional>
#include <string>
#include <string_view>

namespace sim {

class RegistrySeed {
public:
    static constexpr std::string_view defaultModel = "WE900QL";
    static constexpr std::string_view modelKey = "Platform\\OS";
    static constexpr std::string_view phoneLinkKey = "SOFTWARE\\XLK";
    static constexpr std::string_view gpsKey = "Drivers\\BuiltIn\\GPS";

    // Why `model` cannot be a model name ("" when it can): empty, too long, control characters.
    static std::string modelProblem(std::string_view model);

    // A new unit's registry.
    static bool seed(unit::Registry& registry, std::string_view model, bool phoneLink, unsigned gpsPort,
                     std::string& error);
    static bool setModel(unit::Registry& registry, std::string_view model, std::string& error);
    // Installing creates the key; removing deletes it with everything below it (the phone-link
    // program's own state values go with it).
    static bool setPhoneLink(unit::Registry& registry, bool installed, std::string& error);

    static std::optional<std::string> model(const unit::Registry& registry);
    static bool phoneLinkInstalled(const unit::Registry& registry);
};

}  // namespace sim
