// A window message named in a scenario: either its number or a registered message name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct MessageRef {
    std::optional<std::uint32_t> number;  // set when the scenario gave a number
    std::string name;                     // otherwise the name the runner registers (or knows, e.g. WM_CLOSE)

    bool operator==(const MessageRef&) const = default;
};

}  // namespace sim
