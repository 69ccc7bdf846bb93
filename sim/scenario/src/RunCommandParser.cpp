/*
 * Turns the keyword of a scenario line and the arguments behind it into one typed ScenarioCommand.
 * parse() offers the keyword to four groups in turn; a group that does not know it returns nullopt
 * without touching args, so the next one starts at the same argument. Bad arguments do not give
 * nullopt: ScenarioArgs records the first error, later reads yield defaults, and a command still
 * comes back. A caller therefore has to check args.failed() before it uses the command.
 */
#include "scenario/RunCommandParser.h"

#include "scenario/SetupCommandParser.h"

#include <protocol/Limits.h>

#include <cstdint>
#include <string>
#include <limits>

namespace sim {

namespace {

// The full range is for arguments where only the form of the number matters; 0xFFFFFFFFFFFFFFFF
// passes and arrives as -1.
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
// Key codes and message parameters of the device messages are 32-bit values; a negative one
// stands for its two's complement.
constexpr std::int64_t word32Min = -2147483648LL;
// Both spellings of a 32-bit word pass, -1 and 0xFFFFFFFF, but integer() returns them as different
// values, -1 and 4294967295.
constexpr std::int64_t word32Max = 0xFFFFFFFFLL;
constexpr int firstDashMessage = 1524;
constexpr int lastDashMessage = 1537;
constexpr double maxSpeedKmh = 1000.0;
constexpr std::size_t maxScreenshotName = 200;

}  // namespace

// Touch has to be an aggregate with line, x and y. The ranges are inclusive, so the last valid
// coordinate is one less than the screen size.
template <typename Touch>
Touch RunCommandParser::parseTouch(ScenarioArgs& args, int line)
{
    Touch command{.line = line};
    command.x = static_cast<int>(args.integer("X", 0, screenWidth - 1));
    command.y = static_cast<int>(args.integer("Y", 0, screenHeight - 1));
    args.end();
    return command;
}

// The reads move one shared cursor, so their order is the syntax of the line: window, message, W,
// L.
template <typename Message>
Message RunCommandParser::parseMessage(ScenarioArgs& args, int line)
{
    Message command{.line = line};
    command.window = args.window(true);
    command.message = args.message();
    command.wParam = args.integer("W", int64Min, int64Max);
    command.lParam = args.integer("L", int64Min, int64Max);
    args.end();
    return command;
}

std::optional<ScenarioCommand> RunCommandParser::parseInput(std::string_view keyword, ScenarioArgs& args, int line)
{
    if (keyword == "tap") {
        return parseTouch<cmd::Tap>(args, line);
    }
    if (keyword == "down") {
        return parseTouch<cmd::TouchDown>(args, line);
    }
    if (keyword == "move") {
        return parseTouch<cmd::TouchMove>(args, line);
    }
    if (keyword == "up") {
        return parseTouch<cmd::TouchUp>(args, line);
    }
    if (keyword == "hardkey") {
        cmd::HardKey command{.line = line, .code = args.integer("the key code", word32Min, word32Max)};
        args.end();
        return command;
    }
    if (keyword == "remote") {
        cmd::Remote command{.line = line, .code = args.integer("the key code", word32Min, word32Max)};
        args.end();
        return command;
    }
    return std::nullopt;
}

std::optional<ScenarioCommand> RunCommandParser::parseDevice(std::string_view keyword, ScenarioArgs& args, int line)
{
    if (keyword == "dash") {
        cmd::Dash command{.line = line};
        // integer() returns 0 on failure, which lies outside this range, so a 0 stored here goes
        // with a recorded error.
        command.message = static_cast<std::uint32_t>(args.integer("the dashboard message", firstDashMessage, lastDashMessage));
        command.wParam = args.integer("WPARAM", word32Min, word32Max);
        args.end();
        return command;
    }
    if (keyword == "power" || keyword == "systempower" || keyword == "dimmer") {
        const std::int64_t value = args.integer("N", word32Min, word32Max);
        args.end();
        if (keyword == "power") {
            return cmd::Power{.line = line, .value = value};
        }
        if (keyword == "systempower") {
            return cmd::SystemPower{.line = line, .value = value};
        }
        return cmd::Dimmer{.line = line, .value = value};
    }
    if (keyword == "camera") {
        cmd::Camera command{.line = line};
        // choice() gives -1 for a wrong word, so a failed read counts as off and no detail is
        // read. In "camera off 5" the 5 is left for end() to refuse.
        command.on = args.choice("on DETAIL or off", {"on", "off"}) == 0;
        if (command.on) {
            command.detail = args.integer("the camera detail", int64Min, int64Max);
        }
        args.end();
        return command;
    }
    if (keyword == "speed") {
        cmd::Speed command{.line = line};
        command.kmh = args.decimal("the speed in km/h", 0.0, maxSpeedKmh);
        // The optional word comes after the number, and without it fix is true. Another word stays
        // unread, and end() reports it.
        command.fix = !args.takeKeyword("nofix");
        args.end();
        return command;
    }
    if (keyword == "card") {
        cmd::Card command{.line = line};
        command.slot = args.cardSlot();
        command.inserted = args.insertedState();
        args.end();
        return command;
    }
    if (keyword == "clock") {
        // timeOfDay() writes only the time fields, and nothing at all on failure; the date part of
        // when is not used.
        LocalDateTime when;
        args.timeOfDay(when);
        args.end();
        return cmd::Clock{.line = line, .hour = when.hour, .minute = when.minute, .second = when.second};
    }
    return std::nullopt;
}

std::optional<ScenarioCommand> RunCommandParser::parseMessaging(std::string_view keyword, ScenarioArgs& args, int line)
{
    if (keyword == "post") {
        return parseMessage<cmd::Post>(args, line);
    }
    if (keyword == "notify") {
        return parseMessage<cmd::Notify>(args, line);
    }
    if (keyword == "send") {
        return parseMessage<cmd::Send>(args, line);
    }
    if (keyword == "copydata") {
        cmd::CopyData command{.line = line};
        command.window = args.window(true);
        command.dwData = args.integer("DWDATA", int64Min, int64Max);
        // hexBytes() either reads up to the end of the line or fails, so no end() call is needed.
        // The size can be checked only once the digits are paired into bytes.
        command.bytes = args.hexBytes(true);
        if (!args.failed() && command.bytes.size() > protocol::kMaxCopyData) {
            // No program could take it: refused here rather than sent into nowhere.
            args.reject("a WM_COPYDATA payload is at most " + std::to_string(protocol::kMaxCopyData) +
                        " bytes (1 MiB), found " + std::to_string(command.bytes.size()));
        }
        return command;
    }
    if (keyword == "close") {
        cmd::Close command{.line = line, .window = args.window(true)};
        args.end();
        return command;
    }
    return std::nullopt;
}

std::string RunCommandParser::screenshotName(ScenarioArgs& args)
{
    std::string name = args.nonEmptyText("a screenshot name");
    // front() below needs at least one character. nonEmptyText() ensures that on success, but
    // after a failure the name may be empty.
    if (args.failed()) {
        return name;
    }
    // The name becomes a file in the --shots folder: it may not name another folder.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.front() == '.' ||
        name.size() > maxScreenshotName) {
        args.reject("a screenshot name is a plain file name (no '/' or '\\', not starting with '.', at most " +
                    std::to_string(maxScreenshotName) + " bytes), found \"" + name + "\"");
    }
    return name;
}

std::optional<ScenarioCommand> RunCommandParser::parseControl(std::string_view keyword, ScenarioArgs& args, int line)
{
    if (keyword == "boot" || keyword == "mark" || keyword == "reboot") {
        args.end();
        if (keyword == "boot") {
            return cmd::Boot{.line = line};
        }
        if (keyword == "reboot") {
            return cmd::Reboot{.line = line};
        }
        return cmd::Mark{.line = line};
    }
    if (keyword == "setreg") {
        cmd::SetRegistry command{.line = line};
        // setreg takes the arguments of the registry setup command, so the setup parser reads them
        // from the same cursor. Its result is unpacked only when no error was recorded, and
        // std::get would throw if it held another command type.
        const std::optional<ScenarioCommand> change = SetupCommandParser::parse("registry", args, line);
        if (change && !args.failed()) {
            command.change = std::get<cmd::Registry>(*change);
        }
        return command;
    }
    if (keyword == "kill") {
        cmd::Kill command{.line = line, .exe = args.nonEmptyText("the program")};
        args.end();
        return command;
    }
    if (keyword == "start") {
        cmd::Start command{.line = line};
        command.path = args.devicePath("the program");
        // The command line is optional but has to be in double quotes when present, while the path
        // may also be a bare word.
        if (!args.atEnd()) {
            command.args = args.quoted("the command line");
        }
        args.end();
        return command;
    }
    if (keyword == "wait") {
        cmd::Wait command{.line = line};
        // The bounds match the 32-bit target, so the cast loses nothing.
        command.ms = static_cast<std::uint32_t>(args.integer("MS", 0, 0xFFFFFFFFLL));
        args.end();
        return command;
    }
    if (keyword == "screenshot") {
        cmd::Screenshot command{.line = line, .name = screenshotName(args)};
        args.end();
        return command;
    }
    return std::nullopt;
}

// The groups hold different keywords, so the order of these calls does not affect the result; a
// keyword put in two groups would go to the earlier one. When the last group returns nullopt, the
// keyword is unknown.
std::optional<ScenarioCommand> RunCommandParser::parse(std::string_view keyword, ScenarioArgs& args, int line)
{
    if (auto command = parseControl(keyword, args, line)) {
        return command;
    }
    if (auto command = parseInput(keyword, args, line)) {
        return command;
    }
    if (auto command = parseDevice(keyword, args, line)) {
        return command;
    }
    return parseMessaging(keyword, args, line);
}

}  // namespace sim
