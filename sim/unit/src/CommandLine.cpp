/*
 * Splits raw arguments into a command, plain arguments, flags and options with values, checked
 * against the caller's option table. The first plain argument becomes the command, later ones its
 * arguments. Only the syntax is judged here; whether an option suits the command is left to the
 * caller. Parsing stops at the first mistake, with `error` set.
 */
#include "unitcli/CommandLine.h"

namespace sim {

// An option given as `--name=` yields an empty string, which differs from nothing, the answer for
// an option that was not given.
std::optional<std::string> ParsedCommandLine::value(const std::string& name) const
{
    const auto it = values.find(name);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

const CommandLine::Option* CommandLine::find(std::span<const Option> options, std::string_view name)
{
    for (const Option& option : options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

std::optional<ParsedCommandLine> CommandLine::parse(std::span<const std::string> args, std::span<const Option> options,
                                                    std::string& error)
{
    ParsedCommandLine parsed;
    bool optionsEnded = false;
    const auto plain = [&](const std::string& arg) {
        if (parsed.command.empty()) {
            parsed.command = arg;
        } else {
            parsed.arguments.push_back(arg);
        }
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Single-dash words such as "-j" and "-" count as plain here, so a command can read them
        // itself.
        if (optionsEnded || arg.size() < 2 || arg.rfind("--", 0) != 0) {
            if (!optionsEnded && arg == "-h") {
                parsed.help = true;
            } else {
                plain(arg);
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // For "--port=80" `equals` is 6, so the name is the 4 characters from index 2.
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        if (name == "help") {
            parsed.help = true;
            continue;
        }
        const Option* option = find(options, name);
        if (option == nullptr) {
            error = "unknown option --" + name;
            return std::nullopt;
        }
        if (parsed.flags.count(name) > 0 || parsed.values.count(name) > 0) {
            error = "--" + name + " is given twice";
            return std::nullopt;
        }
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                error = "--" + name + " takes no value";
                return std::nullopt;
            }
            parsed.flags.insert(name);
            continue;
        }
        if (equals != std::string::npos) {
            // Only the first '=' splits, so `--scenario-limit=unit=1h` keeps "unit=1h" as its
            // value.
            parsed.values[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is consumed whatever it looks like; the increment keeps the loop
            // from reading it again.
            parsed.values[name] = args[++i];
        } else {
            error = "--" + name + " needs a value";
            return std::nullopt;
        }
    }
    return parsed;
}

}  // namespace sim
