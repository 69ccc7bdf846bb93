// The console's time travel: a scenario replayed from its start to its end as "Open scenario…"
// does it (ScenarioReplay on a copy of the root, up to the view the page gets: screen, state,
// trace and log), beside the same scenario run by `unit script` (ScriptRunner), both on the
// virtual clock.
#pragma once

#include "Figures.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

struct ReplayFigures {
    // Median wall ms of `rounds` replays and script runs of the scenario, and its unit ms.
    static std::optional<Figures> replay(const std::filesystem::path& root, const std::filesystem::path& scenario,
                                         int rounds, std::string& error);
};

}  // namespace bench
