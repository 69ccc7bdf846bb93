// `unit run`: boots the unit on the real clock, serves its console and runs until SIGINT or
// SIGTERM, then ends every program of the unit and stops. The root is locked for the whole run
// (a second `unit run` on it is refused), ROOT/unit.port tells `unit ctl` where the console is and
// ROOT/unit.token (mode 0600) the access token it must present.
#pragma once

#include "layout/UnitRoot.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sim {

struct RunOptions {
    std::string bindAddress = "127.0.0.1";  // loopback only unless asked otherwise
    std::uint16_t port = 8800;
    // The trace as it happens: a file, or "-" for standard output.
    std::optional<std::filesystem::path> traceFile;
    std::optional<std::filesystem::path> shotsFolder;  // for `screenshot NAME`
    std::vector<std::string> allowedHosts;  // host names the console answers to (see ConsoleServerOptions)
};

class RealTimeRun {
public:
    static constexpr int exitOk = 0;
    static constexpr int exitCannotRun = 2;
    // Trace and log lines held for the console and checks (the oldest go first).
    static constexpr std::size_t keepLines = 200000;

    RealTimeRun(RunOptions options, std::ostream& out, std::ostream& err);

    int run(const UnitRoot& root);

private:
    RunOptions options_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace sim
