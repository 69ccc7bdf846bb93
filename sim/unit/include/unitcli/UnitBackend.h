// What the `unit` command hands to the part that runs a unit (the kernel host), once the
// command line has been read and checked: the unit root is a laid-out unit, the scenarios are
// parsed, the numbers are in range. The command line front end owns no kernel; without a
// backend, `run`, `script`, `shot` and `ctl` say that they are not available yet.
#pragma once

#include "layout/UnitInit.h"
#include "layout/UnitRoot.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioCommand.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <ostream>
#include <vector>

namespace sim {

struct RunRequest {
    std::optional<std::uint16_t> port;  // the console's port; the backend's default when empty
    std::optional<std::string> bindAddress;  // the console's address; loopback when empty
    std::optional<std::filesystem::path> traceFile;  // the trace as it happens ("-": stdout)
    std::optional<std::filesystem::path> shotsFolder;  // where `screenshot NAME` writes
    std::vector<std::string> allowedHosts;  // host names the console answers besides its addresses
};

struct ScriptRequest {
    std::vector<Scenario> scenarios;  // in the order given
    bool inPlace = false;             // run on the root itself instead of a fresh copy each
    std::optional<std::filesystem::path> traceFile;
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> shotsFolder;
    // Wall-clock milliseconds a program may keep the turn before the scenario is stopped
    // (--turn-limit; 0: no limit); nothing: the runner's default.
    std::optional<int> turnLimitMs;
    // `expect screen` writes the goldens that are missing or do not match (--update-golden).
    bool updateGolden = false;
    // Each scenario's record (runner/ScenarioRecord.h) goes here too (`--result`, for `unit test`).
    std::optional<std::filesystem::path> resultFile;
    // The unit time and wall time a scenario may take (`--scenario-limit`; 0: none; nothing:
    // no limit for `unit script`).
    std::optional<std::uint64_t> unitLimitMs;
    std::optional<std::uint64_t> wallLimitMs;
};

// `unit test`: the command line read; the shard and the filter are read by the backend.
struct TestRequest {
    std::vector<std::filesystem::path> paths;  // scenario files and folders, as given
    std::optional<unsigned> jobs;              // nothing: one per CPU of the command
    std::optional<std::filesystem::path> junitFile;
    std::optional<std::string> shard;   // "K/N"
    std::optional<std::string> filter;  // GLOB[,GLOB...]
    std::optional<std::filesystem::path> root;  // a checked unit root to copy for each scenario
    std::optional<std::filesystem::path> shotsFolder;
    bool failFast = false;
    bool updateGolden = false;
    std::optional<std::uint64_t> unitLimitMs;
    std::optional<std::uint64_t> wallLimitMs;
    std::optional<int> turnLimitMs;
    SkinWriter skin;  // for the fresh unit root when no root is given
};

struct ShotRequest {
    std::filesystem::path output;  // the PNG to write
    std::uint32_t waitMs = 6000;   // unit time to let pass after boot
};

struct CtlRequest {
    std::string line;         // as typed
    ScenarioCommand command;  // as parsed (a running command or a check)
};

class UnitBackend {
public:
    virtual ~UnitBackend() = default;
    // Each returns the command's exit status (0 done, 1 failed, 2 could not run) and writes
    // what the user should see to `out` and `err`.
    virtual int run(const UnitRoot& root, const RunRequest& request, std::ostream& out, std::ostream& err) = 0;
    virtual int script(const UnitRoot& root, const ScriptRequest& request, std::ostream& out, std::ostream& err) = 0;
    virtual int shot(const UnitRoot& root, const ShotRequest& request, std::ostream& out, std::ostream& err) = 0;
    virtual int ctl(const UnitRoot& root, const CtlRequest& request, std::ostream& out, std::ostream& err) = 0;
    // A backend without suites says so.
    virtual int test(const TestRequest& request, std::ostream& out, std::ostream& err);
};

}  // namespace sim
