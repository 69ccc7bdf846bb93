// `unit script`: runs scenario files on the virtual clock, each on a fresh copy of the unit root
// (or on the root itself), and reports every check that did not hold with its file and line
// and the trace since the last mark. A failing `expect screen` writes its pictures beside the
// --trace file (else into the --shots folder, else the current folder); --update-golden writes
// the goldens that do not match anew and prints "golden updated: PATH" for each.
//
// Exit status: 0 every check held, 1 a check failed or a running command could not be carried
// out, 2 a scenario could not be run at all (its set-up could not be applied, the root could not
// be copied).
#pragma once

#include "layout/UnitRoot.h"
#include "runner/GoldenRun.h"
#include "runner/LineResult.h"
#include "runner/ScenarioRecord.h"
#include "runner/UnitSetup.h"
#include "scenario/Scenario.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sim {

class UnitSession;

struct ScriptOptions {
    bool inPlace = false;
    std::optional<std::filesystem::path> traceFile;
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> shotsFolder;
    std::optional<int> turnLimitMs;  // SessionOptions::turnLimitMs; nothing: its default
    bool updateGolden = false;
    // At most this many trace lines are printed with a failing check (the latest ones).
    std::size_t traceLinesShown = 200;
    // Each scenario's record (ScenarioRecord) is written here as well (`--result`).
    std::optional<std::filesystem::path> resultFile;
    // RunLimits of each scenario (0: none).
    std::uint64_t unitLimitMs = 0;
    std::uint64_t wallLimitMs = 0;
};

class ScriptRunner {
public:
    static constexpr int exitOk = 0;
    static constexpr int exitFailed = 1;
    static constexpr int exitCannotRun = 2;

    ScriptRunner(ScriptOptions options, std::ostream& out, std::ostream& err);

    int run(const UnitRoot& root, const std::vector<Scenario>& scenarios);

private:
    struct Outcome {
        ScenarioRecord record;
        std::vector<std::string> trace;
        std::vector<std::string> log;
    };

    Outcome runOne(const UnitRoot& root, const Scenario& scenario);
    // Applies the set-up lines; false when one cannot be applied (reported).
    bool applySetup(const UnitRoot& root, const Scenario& scenario, PowerOnState& powerOn, ScenarioRecord& record);
    void runLines(const Scenario& scenario, UnitSession& session, ScenarioRecord& record);
    // Prints the failing line (and keeps what it printed in the record's report).
    void report(const Scenario& scenario, int line, const LineResult& result, const std::vector<std::string>& trace,
                ScenarioRecord& record);
    void print(const std::string& line, ScenarioRecord& record);
    bool writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
    std::filesystem::path pictureFolder() const;

    ScriptOptions options_;
    GoldenRun golden_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace sim
