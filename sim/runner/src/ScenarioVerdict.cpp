/*
 * Turns the end of one child run into a verdict, and the verdict into one line for the user. judge
 * weighs, in this order, a kill by the runner, a run that left no usable record, and the record
 * itself, and fills in the result's kind, message and details. unreadable does the same from a
 * list of errors, without a run. line only formats what these left in the result, so it belongs
 * after them.
 */
#include "runner/ScenarioVerdict.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace sim {

namespace {

std::string fixed(double value, int decimals)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The reason on the first failing line's second line ("  did not hold: ..."), or the stop.
std::string firstReason(const ScenarioRecord& record)
{
    // ScriptRunner::report prints the place first and the indented reason second, so "a.scn:7:
    // expect x" and "  did not hold: y" become "a.scn:7: expect x: did not hold: y". A run whose
    // root could not be copied has no report, only the stop.
    if (record.report.size() >= 2) {
        std::string reason = record.report[1];
        reason.erase(0, reason.find_first_not_of(' '));
        return record.report[0] + ": " + reason;
    }
    return record.stopped;
}

}  // namespace

std::vector<std::string> ScenarioVerdict::printedLines(const std::filesystem::path& outputFile, std::size_t keep)
{
    std::ifstream in(outputFile, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // These prefixes open the closing line that ScriptRunner::run prints for each scenario;
        // the verdict line takes its place.
        if (line.rfind("ok ", 0) == 0 || line.rfind("FAILED ", 0) == 0 || line.rfind("NOT RUN ", 0) == 0) {
            continue;
        }
        lines.push_back(line);
    }
    // The end of the output is what stays: of 100 lines with keep 40, the first 60 go.
    if (lines.size() > keep) {
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
    }
    return lines;
}

void ScenarioVerdict::judge(SuiteResult& result, int waitStatus, const std::string& killedBecause,
                            const std::filesystem::path& recordFile, const std::filesystem::path& outputFile)
{
    constexpr std::size_t shownLines = 40;
    // The kill is decided on before the record is read, so a result file the run wrote earlier
    // cannot turn it into a pass.
    if (!killedBecause.empty()) {
        result.kind = SuiteResult::Kind::Failed;
        result.message = "killed: " + killedBecause;
        result.details = printedLines(outputFile, shownLines);
        return;
    }
    std::string error;
    const auto records = ScenarioRecordFile::read(recordFile, error);
    const bool exited = WIFEXITED(waitStatus);
    const int status = exited ? WEXITSTATUS(waitStatus) : -1;
    // An end by signal has status -1 and so lands here too, even when a record was written.
    if (!records || records->size() != 1 || status < 0 || status > 2) {
        // The run ended without a result: a crash, or `unit script` refused to run it.
        result.kind = exited && status == 2 ? SuiteResult::Kind::Unreadable : SuiteResult::Kind::Failed;
        if (WIFSIGNALED(waitStatus)) {
            const int signal = WTERMSIG(waitStatus);
            result.message = "its run ended by signal " + std::to_string(signal) + " (" + strsignal(signal) +
                             ") before it wrote its result";
        } else {
            result.message = "its run ended with status " + std::to_string(status) + " and no result (" + error + ")";
        }
        result.details = printedLines(outputFile, shownLines);
        return;
    }
    result.record = records->front();
    const ScenarioRecord& r = result.record;
    result.details = r.report;
    if (r.status == 2) {
        result.kind = SuiteResult::Kind::Unreadable;
        result.message = "could not be run: " + firstReason(r);
    } else if (r.status == 1 || r.failures > 0 || status != 0) {
        result.kind = SuiteResult::Kind::Failed;
        result.message = r.failures > 0 ? firstReason(r) : "its run ended with status " + std::to_string(status);
        // A run can fail without a failed line, for instance when its trace file could not be
        // written: it then exits non-zero with failures at 0. The report does not explain that, so
        // the printed output replaces it.
        if (r.failures == 0) {
            result.details = printedLines(outputFile, shownLines);
        }
    } else {
        result.kind = SuiteResult::Kind::Passed;
    }
}

void ScenarioVerdict::unreadable(SuiteResult& result, const std::vector<std::string>& errors)
{
    result.kind = SuiteResult::Kind::Unreadable;
    result.message = "unreadable: " + (errors.empty() ? std::string("it cannot be read") : errors.front());
    result.details = errors;
}

std::string ScenarioVerdict::line(const SuiteResult& result)
{
    const ScenarioRecord& r = result.record;
    const std::string times =
        fixed(static_cast<double>(r.unitMs) / 1000.0, 1) + " s unit time, " + fixed(result.wallSeconds, 2) + " s wall time";
    const std::string name = result.scenario.name();
    switch (result.kind) {
    case SuiteResult::Kind::Passed:
        return "ok   " + name + " (" + plural(r.checksHeld, "check held", "checks held") + ", " + times + ")";
    case SuiteResult::Kind::Failed:
        // Without an executed line the counts would all read 0, so the message tells what happened
        // instead.
        if (r.lines == 0) {
            return "FAIL " + name + " (" + result.message + "; " + fixed(result.wallSeconds, 2) + " s wall time)";
        }
        return "FAIL " + name + " (" + (r.stopped.empty() ? std::string() : "stopped: " + r.stopped + "; ") +
               std::to_string(r.checksHeld) + " of " + plural(r.checks, "check", "checks") + " held, " +
               plural(r.failures, "line", "lines") + " failed, " + times + ")";
    case SuiteResult::Kind::Unreadable:
        return "FAIL " + name + " (" + result.message + ")";
    case SuiteResult::Kind::Skipped:
        return "skip " + name + " (" + result.message + ")";
    }
    return name;
}

}  // namespace sim
