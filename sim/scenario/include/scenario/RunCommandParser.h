// Parses the commands of the running section: boot, programs, touches, keys, device events,
// messages, marks and screenshots.
#pragma once

#include "scenario/ScenarioArgs.h"
#include "scenario/ScenarioCommand.h"

#include <optional>
#include <string_view>

namespace sim {

class RunCommandParser {
public:
    static constexpr int screenWidth = 800;
    static constexpr int screenHeight = 480;

    // The record for `keyword`, or nothing when it is no running command; when the arguments
    // are wrong, `args.failed()` tells why.
    static std::optional<ScenarioCommand> parse(std::string_view keyword, ScenarioArgs& args, int line);

private:
    template <typename Touch>
    static Touch parseTouch(ScenarioArgs& args, int line);
    template <typename Message>
    static Message parseMessage(ScenarioArgs& args, int line);
    static std::optional<ScenarioCommand> parseInput(std::string_view keyword, ScenarioArgs& args, int line);
    static std::optional<ScenarioCommand> parseDevice(std::string_view keyword, ScenarioArgs& args, int line);
    static std::optional<ScenarioCommand> parseMessaging(std::string_view keyword, ScenarioArgs& args, int line);
    static std::optional<ScenarioCommand> parseControl(std::string_view keyword, ScenarioArgs& args, int line);
    static std::string screenshotName(ScenarioArgs& args);
};

}  // namespace sim
