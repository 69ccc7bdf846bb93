// What `unit init ROOT [--model NAME] [--card | --no-card] [--phonelink | --no-phonelink]` asks.
// An option left out means: the default for a new unit, and "keep what it is" for a unit that
// is laid out again.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

struct InitOptions {
    std::optional<std::string> model{};  // default "WE900QL"
    std::optional<bool> cardIn{};        // default: the SD card is inserted
    std::optional<bool> phoneLink{};     // default: the phone link is installed
    // Where the Debian package fonts-nanum puts its fonts.
    std::filesystem::path fontFolder = "/usr/share/fonts/truetype/nanum";
};

}  // namespace sim
