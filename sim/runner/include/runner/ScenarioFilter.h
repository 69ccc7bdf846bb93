// `--filter GLOB[,GLOB...]`: the scenarios a suite run runs; the others are skipped. A scenario
// is run when one of the patterns matches its path relative to the PATH it was found under
// ("homedeck/launch_navi.scn") or its path as the lines name it. In a pattern `*` stands for
// any characters, "/" too, `?` for one, `[abc]`, `[a-z]` and `[!abc]` for one of a set, and `\`
// takes the next character as it is (fnmatch without FNM_PATHNAME).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

class ScenarioFilter {
public:
    // Every scenario.
    ScenarioFilter() = default;
    // Nothing, with `error`, for an empty pattern or an empty list.
    static std::optional<ScenarioFilter> parse(const std::string& list, std::string& error);

    bool empty() const { return patterns_.empty(); }
    bool matches(const std::string& relative, const std::string& name) const;
    const std::vector<std::string>& patterns() const { return patterns_; }

private:
    std::vector<std::string> patterns_;
};

}  // namespace sim
