// Parses the commands of the set-up section (model, registry, file, card, clock, camera,
// bootversion), which describe the unit at power-on.
#pragma once

#include "scenario/ScenarioArgs.h"
#include "scenario/ScenarioCommand.h"

#include <optional>
#include <string_view>

namespace sim {

class SetupCommandParser {
public:
    // True for every keyword of the section (including card, clock and camera, which the
    // running section has too, in their running form).
    static bool isSetupKeyword(std::string_view keyword);
    // True for the keywords that exist only in the set-up section.
    static bool isSetupOnlyKeyword(std::string_view keyword);
    // The record for `keyword`; when the arguments are wrong, `args.failed()` tells why.
    static std::optional<ScenarioCommand> parse(std::string_view keyword, ScenarioArgs& args, int line);

private:
    static cmd::Registry parseRegistry(ScenarioArgs& args, int line);
    static cmd::File parseFile(ScenarioArgs& args, int line);
};

}  // namespace sim
