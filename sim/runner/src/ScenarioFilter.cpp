/*
 * Selects scenarios by a comma-separated list of shell patterns, of which one match is enough.
 * Without patterns everything matches.
 */
#include "runner/ScenarioFilter.h"

#include <fnmatch.h>

namespace sim {

std::optional<ScenarioFilter> ScenarioFilter::parse(const std::string& list, std::string& error)
{
    ScenarioFilter filter;
    std::size_t start = 0;
    // The bound includes the end of the list, so "a," yields a last, empty pattern and is refused.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string pattern = list.substr(start, comma - start);
        if (pattern.empty()) {
            error = "--filter: an empty pattern in \"" + list + "\" (patterns are separated by commas)";
            return std::nullopt;
        }
        filter.patterns_.push_back(pattern);
        start = comma + 1;
    }
    return filter;
}

bool ScenarioFilter::matches(const std::string& relative, const std::string& name) const
{
    if (patterns_.empty()) {
        return true;
    }
    for (const std::string& pattern : patterns_) {
        // Without FNM_PATHNAME a "*" also crosses slashes: "a*" matches "a/b/c.scn".
        if (::fnmatch(pattern.c_str(), relative.c_str(), 0) == 0 || ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace sim
