// `unit test PATH...`: runs a suite of scenarios, each in a `unit script` process of its own on
// its own copy of a fresh unit root, up to `jobs` at once, so a scenario that crashes or hangs
// never takes the others down. Prints one line per scenario as it ends (with the failing lines
// and their trace below a failure) and at the end "N passed, N failed[, N skipped]"; writes the
// JUnit report; keeps each failing scenario's trace, log and pictures in a folder of its own.
#pragma once

#include "layout/UnitInit.h"
#include "runner/ScenarioFilter.h"
#include "runner/ShardSpec.h"
#include "runner/SuiteResult.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sim {

struct SuiteOptions {
    std::vector<std::filesystem::path> paths;
    unsigned jobs = 1;
    std::optional<std::filesystem::path> junitFile;
    ShardSpec shard;
    ScenarioFilter filter;
    // The unit root each scenario gets a copy of; nothing: one laid out as `unit init` does.
    std::optional<std::filesystem::path> root;
    SkinWriter skin;  // for that fresh root
    // The folder of the scenarios' own folders; `keepAll`: every scenario's folder stays, not
    // only those of the ones that did not pass.
    std::filesystem::path outputFolder = "unit-test-output";
    bool keepAll = false;
    bool failFast = false;
    bool updateGolden = false;
    std::uint64_t unitLimitMs = 3600 * 1000;
    std::uint64_t wallLimitMs = 300 * 1000;
    std::optional<int> turnLimitMs;
    std::filesystem::path unitCommand;  // the `unit` executable the scenarios run in
};

class SuiteRunner {
public:
    SuiteRunner(SuiteOptions options, std::ostream& out, std::ostream& err);
    ~SuiteRunner();
    SuiteRunner(const SuiteRunner&) = delete;
    SuiteRunner& operator=(const SuiteRunner&) = delete;

    int run();

    // The scenarios of the suite that this shard holds, in the suite's order; nothing (with
    // `error`) when a PATH cannot be searched or holds no scenario.
    static std::optional<std::vector<SuiteScenario>> shardOf(const SuiteOptions& options, std::string& error);
    // The folder of a scenario's trace, log and pictures under `outputFolder`: its path
    // without ".scn", leading "/" and "." and ".." left out ("tests/scenarios/boot").
    static std::filesystem::path outputFolderOf(const std::filesystem::path& outputFolder, const SuiteScenario& scenario);
    // "ok   NAME (12 checks held, 61.2 s unit time, 0.84 s wall time)" and the like.
    static std::string resultLine(const SuiteResult& result);

private:
    struct Running;

    bool prepare(std::string& error);
    std::optional<std::filesystem::path> layOutRoot(std::string& error);
    // Runs the scenarios to their ends (or to --fail-fast's), filling results_.
    void runAll(const std::vector<std::size_t>& order);
    // The poll of the running children (and of `signals`, a signalfd) until one ends, one is
    // overdue or a signal comes; ends those and returns the ones still running.
    std::vector<Running> waitForAny(std::vector<Running> running, int signals);
    bool startNext(std::size_t index, std::vector<Running>& running);
    // `killedBecause`: why the runner kills it first ("" when it has ended by itself).
    void finish(Running& done, const std::string& killedBecause);
    void conclude(SuiteResult& result);
    std::vector<std::string> childArguments(const SuiteScenario& scenario, const std::filesystem::path& folder) const;

    SuiteOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::filesystem::path work_;  // the runner's temporary folder (the fresh root, the copies)
    std::filesystem::path root_;
    std::vector<SuiteResult> results_;
    bool anyFailed_ = false;
    int interruptedBy_ = 0;  // the signal that ended the run early (SIGINT, SIGTERM, SIGHUP)
};

}  // namespace sim
