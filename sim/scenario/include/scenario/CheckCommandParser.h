// Parses the checks: every form of `expect`.
#pragma once

#include "scenario/ScenarioArgs.h"
#include "scenario/ScenarioCommand.h"

#include <optional>

namespace sim {

class CheckCommandParser {
public:
    // The arguments after `expect`; when they are wrong, `args.failed()` tells why.
    static ScenarioCommand parse(ScenarioArgs& args, int line);

private:
    static cmd::ExpectDevice parseDevice(ScenarioArgs& args, int line);
    static cmd::ExpectFile parseFile(ScenarioArgs& args, int line);
    static cmd::ExpectTrace parseOrder(ScenarioArgs& args, int line);
    static cmd::ExpectScreen parseScreen(ScenarioArgs& args, int line);
    static std::optional<ScenarioCommand> parseNegated(ScenarioArgs& args, int line);
    static std::optional<ScenarioCommand> parseWindowState(ScenarioArgs& args, int line);
};

}  // namespace sim
