/*
 * Turns the text of a scenario limit into milliseconds. The list is cut at its commas, each part
 * is split at its first '=' and the right side goes through `duration`. A kind that is left out
 * stays nothing, while an explicit "0" is stored as 0, so callers can tell the two apart.
 */
#include "unitcli/ScenarioLimitText.h"

#include <array>
#include <charconv>
#include <utility>

namespace sim {

std::optional<std::uint64_t> ScenarioLimitText::duration(const std::string& text)
{
    std::uint64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // An unsigned target takes no sign, and a number too large for 64 bits sets `ec`. `ptr` stops
    // at the first non-digit: "90s" gives 90 and the unit "s".
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr == begin) {
        return std::nullopt;
    }
    const std::string unit(ptr, end);
    if (unit.empty()) {
        return value == 0 ? std::optional<std::uint64_t>(0) : std::nullopt;
    }
    constexpr std::array<std::pair<const char*, std::uint64_t>, 4> units = {{
        {"ms", 1}, {"s", 1000}, {"min", 60 * 1000}, {"h", 3600 * 1000},
    }};
    // At most 30 days: a limit beyond that is no limit a user means.
    constexpr std::uint64_t most = 30ULL * 24 * 3600 * 1000;
    for (const auto& [name, factor] : units) {
        if (unit == name) {
            // Dividing the limit keeps the product below from overflowing: for "h" the quotient is
            // 720, so 720h passes and 721h is refused.
            if (value > most / factor) {
                return std::nullopt;
            }
            return value * factor;
        }
    }
    return std::nullopt;
}

std::optional<ScenarioLimits> ScenarioLimitText::parse(const std::string& text, std::string& error)
{
    ScenarioLimits limits;
    std::size_t start = 0;
    // `<=` visits an empty last part too, so "" and "unit=1h," are refused. With no comma left,
    // `start` becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        start = comma + 1;
        const std::size_t equals = part.find('=');
        const std::string kind = part.substr(0, equals);
        const auto value = equals == std::string::npos ? std::nullopt : duration(part.substr(equals + 1));
        std::optional<std::uint64_t>* slot = kind == "unit" ? &limits.unitMs : kind == "wall" ? &limits.wallMs : nullptr;
        if (slot == nullptr || !value || slot->has_value()) {
            error = "--scenario-limit takes unit=DURATION,wall=DURATION (e.g. unit=1h,wall=300s; a DURATION in ms, s, "
                    "min or h, 0 for none), not \"" + text + "\"";
            return std::nullopt;
        }
        *slot = *value;
    }
    return limits;
}

}  // namespace sim
