// `--scenario-limit unit=DURATION,wall=DURATION` (either part may be left out, in any order):
// how much unit time a scenario may take and how long it may run on the wall clock before its
// run is stopped. A DURATION is a whole number with a unit: "ms", "s", "min" or "h" ("90s",
// "2h"); "0" is no limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct ScenarioLimits {
    std::optional<std::uint64_t> unitMs;  // nothing: the default
    std::optional<std::uint64_t> wallMs;
};

class ScenarioLimitText {
public:
    // Nothing, with `error` saying what is wrong.
    static std::optional<ScenarioLimits> parse(const std::string& text, std::string& error);
    static std::optional<std::uint64_t> duration(const std::string& text);
};

}  // namespace sim
