#include "runner/LineExecutor.h"

#include "runner/UnitActions.h"
#include "runner/UnitChecks.h"
#include "scenario/ScenarioParser.h"

namespace sim {

LineExecutor::LineExecutor(UnitSession& session, std::optional<std::filesystem::path> shotsFolder)
    : session_(session)
{
    state_.shotsFolder = std::move(shotsFolder);
    // Checks before the first mark look at everything since power-on.
    state_.traceMark = 0;
    state_.logMark = 0;
}

LineResult LineExecutor::execute(const ScenarioCommand& command)
{
    if (isSetupCommand(command)) {
        return LineResult::error("a set-up command only stands before boot, in a scenario file");
    }
    session_.kernel().runUntilIdle();
    if (!session_.kernel().stalled().empty()) {
        return LineResult::error(session_.kernel().stalled());
    }
    LineResult result = isCheckCommand(command) ? UnitChecks(session_, state_).run(command)
                                                : UnitActions(session_, state_).run(command);
    // A program that kept the turn during the command stopped the unit: nothing after it runs.
    if (!session_.kernel().stalled().empty()) {
        return LineResult::error(session_.kernel().stalled());
    }
    return result;
}

LineResult LineExecutor::executeLine(const std::string& line)
{
    if (line.find_first_of("\r\n") != std::string::npos) {
        return LineResult::invalid("give one command, on one line");
    }
    // Read as a line after `boot`: a running command or a check.
    const ScenarioParseResult parsed = ScenarioParser::parse("boot\n" + line + "\n", "line");
    if (!parsed.ok()) {
        return LineResult::invalid(parsed.errors.front().message);
    }
    if (parsed.scenario.commands.size() != 2) {
        return LineResult::invalid("give one command");
    }
    return execute(parsed.scenario.commands[1]);
}

}  // namespace sim
