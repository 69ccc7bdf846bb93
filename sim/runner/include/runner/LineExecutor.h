// Runs scenario commands on a unit, one at a time, each after the unit has become idle at the
// current unit time, so that what a command sees does not depend on how fast the programs ran.
// Scenario files, `unit ctl` and the console all go through here.
#pragma once

#include "runner/ExecutionState.h"
#include "runner/LineResult.h"
#include "runner/UnitSession.h"
#include "scenario/ScenarioCommand.h"

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

class LineExecutor {
public:
    LineExecutor(UnitSession& session, std::optional<std::filesystem::path> shotsFolder);

    // A running command or a check (a set-up command is an error: the unit is already up).
    LineResult execute(const ScenarioCommand& command);
    // Reads one line of the scenario language and runs it.
    LineResult executeLine(const std::string& line);

    ExecutionState& state() { return state_; }

private:
    UnitSession& session_;
    ExecutionState state_;
};

}  // namespace sim
