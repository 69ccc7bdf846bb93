/*
 * Runs scenarios one after another, each in a fresh session and, unless the root is used in place,
 * on its own copy of the root. For each one the setup commands are applied first, wherever they
 * stand in the file, and the remaining commands are then executed in order. Results gather in a
 * ScenarioRecord, whose report repeats the failure text that is printed. Traces and logs are
 * collected over all scenarios and written at the end, and the highest status becomes the exit
 * status.
 */
#include "runner/ScriptRunner.h"

#include "layout/RootLock.h"
#include "runner/LineExecutor.h"
#include "runner/RootCopy.h"
#include "runner/RunLimits.h"
#include "runner/UnitSession.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

// pictureFolder reads options_, so options_ has to be initialised before golden_. Members are
// initialised in the order the class declares them, whatever the order written here.
ScriptRunner::ScriptRunner(ScriptOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), golden_(GoldenOptions{options_.updateGolden, pictureFolder()}), out_(out), err_(err)
{
}

// The pictures of a failing `expect screen` go where the user looks for the run's output.
fs::path ScriptRunner::pictureFolder() const
{
    // The trace file's folder wins over the shots folder: "out/t.txt" gives "out", and a bare
    // "t.txt" has an empty parent, which becomes ".".
    if (options_.traceFile) {
        const fs::path folder = options_.traceFile->parent_path();
        return folder.empty() ? fs::path(".") : folder;
    }
    return options_.shotsFolder.value_or(fs::path("."));
}

int ScriptRunner::run(const UnitRoot& root, const std::vector<Scenario>& scenarios)
{
    // Declared outside the if so that the lock is held until run returns, across all the
    // scenarios.
    std::optional<RootLock> lock;
    if (options_.inPlace) {
        // The scenarios change the root itself: no `unit run` may use it meanwhile.
        std::string error;
        lock = RootLock::acquire(root.lockFile(), "unit script --in-place", error);
        if (!lock) {
            err_ << "unit script: " << root.root().string() << ": " << error << "\n";
            return exitCannotRun;
        }
    }
    if (options_.shotsFolder) {
        std::error_code ec;
        fs::create_directories(*options_.shotsFolder, ec);
        if (ec) {
            err_ << "unit script: --shots: cannot make " << options_.shotsFolder->string() << ": " << ec.message() << "\n";
            return exitCannotRun;
        }
    }
    int status = exitOk;
    std::vector<std::string> trace;
    std::vector<std::string> log;
    std::vector<ScenarioRecord> records;
    for (const Scenario& scenario : scenarios) {
        Outcome outcome = runOne(root, scenario);
        const ScenarioRecord& r = outcome.record;
        // max keeps the worst outcome: a later scenario that passes does not hide an earlier
        // failure.
        status = std::max(status, r.status);
        // Several scenarios share one trace file: each part is headed by its scenario.
        const std::string header = "# " + scenario.file;
        for (auto* lines : {&trace, &log}) {
            if (scenarios.size() > 1) {
                lines->push_back(header);
            }
        }
        trace.insert(trace.end(), outcome.trace.begin(), outcome.trace.end());
        log.insert(log.end(), outcome.log.begin(), outcome.log.end());
        if (r.status == exitCannotRun) {
            out_ << "NOT RUN " << scenario.file << "\n";
        } else if (r.failures == 0) {
            out_ << "ok " << scenario.file << " (" << r.checks << " checks)\n";
        } else {
            out_ << "FAILED " << scenario.file << ": " << r.failures << " of " << r.lines << " lines failed (" << r.checks
                 << " checks)\n";
        }
        records.push_back(outcome.record);
    }
    // A file that cannot be written raises the status but does not end the run, so the log and the
    // result file are still attempted.
    if (options_.traceFile && !writeLines(*options_.traceFile, trace)) {
        status = std::max(status, exitFailed);
    }
    if (options_.logFile && !writeLines(*options_.logFile, log)) {
        status = std::max(status, exitFailed);
    }
    std::string error;
    if (options_.resultFile && !ScenarioRecordFile::write(*options_.resultFile, records, error)) {
        err_ << "unit script: --result: " << error << "\n";
        status = std::max(status, exitFailed);
    }
    return status;
}

// Applies just the setup commands, before any session exists, since the session is built with the
// power-on state they yield. The first one that fails is reported and ends the scenario; powerOn
// is then left as it was, and no line is counted in the record.
bool ScriptRunner::applySetup(const UnitRoot& root, const Scenario& scenario, PowerOnState& powerOn,
                              ScenarioRecord& record)
{
    UnitSetup setup(root);
    for (const ScenarioCommand& command : scenario.commands) {
        if (!isSetupCommand(command)) {
            continue;
        }
        std::string error;
        if (!setup.apply(command, error)) {
            report(scenario, commandLine(command), LineResult::error(error), {}, record);
            return false;
        }
    }
    powerOn = setup.powerOn();
    return true;
}

ScriptRunner::Outcome ScriptRunner::runOne(const UnitRoot& original, const Scenario& scenario)
{
    Outcome outcome;
    outcome.record.file = scenario.file;
    // copy is declared before root and session, so it is destroyed after them and the copied
    // folder outlives the session that works in it.
    std::optional<RootCopy> copy;
    if (!options_.inPlace) {
        std::string error;
        copy = RootCopy::make(original.root(), error);
        if (!copy) {
            err_ << "unit script: " << scenario.file << ": " << error << "\n";
            outcome.record.stopped = error;
            outcome.record.status = exitCannotRun;
            return outcome;
        }
        for (const std::string& warning : copy->warnings()) {
            err_ << "unit script: " << scenario.file << ": warning: " << warning << "\n";
        }
    }
    const UnitRoot root(copy ? copy->root() : original.root());
    SessionOptions options;
    // Without a limit from the user, the default that SessionOptions carries stays.
    options.turnLimitMs = options_.turnLimitMs.value_or(options.turnLimitMs);
    if (!applySetup(root, scenario, options.powerOn, outcome.record)) {
        outcome.record.status = exitCannotRun;
        return outcome;
    }
    UnitSession session(root, options);
    runLines(scenario, session, outcome.record);
    // What the last line set going is run out before the unit time is read. The trace and log are
    // fetched only after shutdown, so lines written while shutting down are in them.
    session.kernel().runUntilIdle();
    outcome.record.unitMs = session.kernel().now();
    session.shutdown();
    outcome.trace = session.output().traceSince(0);
    outcome.log = session.output().logSince(0);
    outcome.record.status = outcome.record.failures == 0 ? exitOk : exitFailed;
    return outcome;
}

void ScriptRunner::runLines(const Scenario& scenario, UnitSession& session, ScenarioRecord& record)
{
    // limits is not used by name, but it has to live as long as the loop below: it is tied to the
    // session's kernel.
    const RunLimits limits(session.kernel(), options_.unitLimitMs, options_.wallLimitMs);
    LineExecutor executor(session, options_.shotsFolder);
    executor.state().scenarioFile = fs::path(scenario.file);
    executor.state().golden = &golden_;
    std::size_t left = 0;
    for (const ScenarioCommand& command : scenario.commands) {
        if (isSetupCommand(command)) {
            continue;
        }
        // Once stopped is set, the remaining commands are counted and not executed; they do not
        // enter record.lines or record.checks.
        if (!record.stopped.empty()) {
            ++left;
            continue;
        }
        ++record.lines;
        const bool check = isCheckCommand(command);
        record.checks += check ? 1 : 0;
        const LineResult result = executor.execute(command);
        for (const std::string& notice : golden_.takeNotices()) {
            out_ << notice << "\n";
        }
        if (result.ok()) {
            // Only check commands count here, so checksHeld never exceeds checks, while failures
            // counts failed lines of either sort. With 5 lines, 3 of them checks, and one failed
            // check, the record says 3 checks, 2 held, 1 failure.
            record.checksHeld += check ? 1 : 0;
            continue;
        }
        ++record.failures;
        report(scenario, commandLine(command), result, session.output().traceSince(executor.state().traceMark), record);
        // A stopped unit runs nothing more: the lines after this one are not tried.
        record.stopped = session.kernel().stalled();
    }
    if (left > 0) {
        print("  the run stopped there: " + std::to_string(left) + (left == 1 ? " line after it was" : " lines after it were") +
                  " not run",
              record);
    }
}

// Writes to the output and to the report together, so that a suite reading the record can show the
// same text as the run did.
void ScriptRunner::print(const std::string& line, ScenarioRecord& record)
{
    out_ << line << "\n";
    record.report.push_back(line);
}

void ScriptRunner::report(const Scenario& scenario, int line, const LineResult& result,
                          const std::vector<std::string>& trace, ScenarioRecord& record)
{
    const char* what = result.status == LineResult::Status::Failed ? "did not hold" : "could not be carried out";
    // The first two lines are a fixed pair, place and then reason; ScenarioVerdict takes them
    // apart by position, so nothing may be printed before or between them.
    print(scenario.file + ":" + std::to_string(line) + ": " + scenario.sourceLine(line), record);
    print("  " + std::string(what) + ": " + result.message, record);
    if (trace.empty()) {
        return;
    }
    // The end of the trace is shown: with 50 lines and a limit of 20, the loop starts at index 30.
    const std::size_t shown = std::min(trace.size(), options_.traceLinesShown);
    std::string heading = "  trace since the last mark";
    if (shown < trace.size()) {
        heading += " (the last " + std::to_string(shown) + " of " + std::to_string(trace.size()) +
                   " lines; --trace FILE writes them all)";
    }
    print(heading + ":", record);
    for (std::size_t i = trace.size() - shown; i < trace.size(); ++i) {
        print("    " + trace[i], record);
    }
}

bool ScriptRunner::writeLines(const fs::path& file, const std::vector<std::string>& lines)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) {
        stream << line << '\n';
    }
    // Closing flushes the buffered rest, so the test that follows also catches a write that fails
    // only then, as on a full disk. No lines at all gives an empty file and success.
    stream.close();
    if (!stream) {
        err_ << "unit script: cannot write " << file.string() << "\n";
        return false;
    }
    return true;
}

}  // namespace sim
