// What became of one scenario of a `unit test` run.
#pragma once

#include "runner/ScenarioRecord.h"
#include "runner/SuiteScenario.h"

#include <string>
#include <vector>

namespace sim {

struct SuiteResult {
    enum class Kind {
        Passed,      // every line held
        Failed,      // a line failed, the run was stopped at a limit, or it ended without a result
        Unreadable,  // the scenario could not be read or could not be run (its set-up failed)
        Skipped,     // not run: filtered out, or left after a failure under --fail-fast
    };
    SuiteScenario scenario;
    Kind kind = Kind::Passed;
    ScenarioRecord record;  // from the scenario's run (empty for one that did not run)
    double wallSeconds = 0;
    // One line on why it did not pass or was skipped ("" when it passed).
    std::string message;
    // Shown below its line and in the JUnit failure: the failing lines with their trace, the
    // reading errors, or the end of what its run printed.
    std::vector<std::string> details;
    std::string outputFolder;  // where its trace, log and pictures are ("" when kept nowhere)
};

}  // namespace sim
