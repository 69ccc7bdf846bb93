// Splits the arguments of a `unit` command line into the command, its plain arguments and its
// options. Options are "--name", "--name VALUE" or "--name=VALUE" and may stand anywhere: before
// the command, between and after its arguments. "--" ends the options: everything after it is a
// plain argument. "-h" is "--help". Anything else that starts with "-" is a plain argument too,
// so that negative numbers pass ("unit ctl ROOT remote -1").
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ParsedCommandLine {
    std::string command;                      // "" when none was given
    std::vector<std::string> arguments;       // the plain arguments after the command
    std::map<std::string, std::string> values;  // options with a value, by name without "--"
    std::set<std::string> flags;              // options without a value
    bool help = false;                        // --help or -h

    bool has(const std::string& flag) const { return flags.count(flag) > 0; }
    std::optional<std::string> value(const std::string& name) const;
};

class CommandLine {
public:
    struct Option {
        std::string_view name;  // without "--"
        bool takesValue = false;
    };

    // `options`: every option of every command (a value is taken by name). Fails on an unknown
    // option, a missing value, a value given to a flag and an option given twice.
    static std::optional<ParsedCommandLine> parse(std::span<const std::string> args, std::span<const Option> options,
                                                  std::string& error);

private:
    static const Option* find(std::span<const Option> options, std::string_view name);
};

}  // namespace sim
