// The help texts of the `unit` command.
#pragma once

#include <optional>
#include <string_view>

namespace sim {

class UsageText {
public:
    static std::string_view overview();
    // The help of one command; nothing for an unknown one.
    static std::optional<std::string_view> forCommand(std::string_view command);
};

}  // namespace sim
