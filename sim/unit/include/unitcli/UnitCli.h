// The `unit` command: reads the command line, checks it, and lays out units (`init`) or hands
// the checked request to the backend that runs them (`run`, `script`, `shot`, `ctl`).
#pragma once

#include "layout/UnitInit.h"
#include "unitcli/CommandLine.h"
#include "unitcli/UnitBackend.h"

#include <ostream>
#include <span>
#include <string>

namespace sim {

class UnitCli {
public:
    static constexpr int exitOk = 0;
    static constexpr int exitFailed = 1;
    static constexpr int exitCannotRun = 2;

    // `backend` may be null: the commands that run a unit then report that they are not
    // available yet.
    UnitCli(std::ostream& out, std::ostream& err, SkinWriter skin, UnitBackend* backend);

    // `args` without the program name.
    int run(std::span<const std::string> args);

private:
    int init(const ParsedCommandLine& line);
    int runUnit(const ParsedCommandLine& line);
    int script(const ParsedCommandLine& line);
    int shot(const ParsedCommandLine& line);
    int test(const ParsedCommandLine& line);
    int ctl(const ParsedCommandLine& line);
    int help(const ParsedCommandLine& line);

    // Refuses options that belong to other commands and a wrong number of arguments.
    bool checkShape(const ParsedCommandLine& line, std::span<const std::string_view> options, std::size_t minArguments,
                    std::size_t maxArguments);
    // The unit root must be laid out, sound and not in use; prints why not.
    bool checkRoot(const std::string& command, const UnitRoot& root, bool mustBeIdle);
    int notAvailable(const std::string& command);
    int usageError(const std::string& command, const std::string& message);
    void describeUnit(const UnitRoot& root, bool created);

    std::ostream& out_;
    std::ostream& err_;
    SkinWriter skin_;
    UnitBackend* backend_;
};

}  // namespace sim
