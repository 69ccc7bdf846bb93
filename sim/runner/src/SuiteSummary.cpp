/*
 * Tallies a run's suite results by kind once, at construction, then derives the printed line and
 * the process exit status from those counts.
 */
#include "runner/SuiteSummary.h"

namespace sim {

SuiteSummary::SuiteSummary(const std::vector<SuiteResult>& results)
{
    for (const SuiteResult& r : results) {
        switch (r.kind) {
        case SuiteResult::Kind::Passed:
            ++passed_;
            break;
        case SuiteResult::Kind::Failed:
            ++failed_;
            break;
        case SuiteResult::Kind::Unreadable:
            ++unreadable_;
            break;
        case SuiteResult::Kind::Skipped:
            ++skipped_;
            break;
        }
    }
}

std::string SuiteSummary::line() const
{
    std::string text = std::to_string(passed_) + " passed, " + std::to_string(failed()) + " failed";
    if (skipped_ > 0) {
        text += ", " + std::to_string(skipped_) + " skipped";
    }
    return text;
}

// A failed suite outranks an unreadable one: with failed_ 1 and unreadable_ 2 the status is
// exitFailed, with failed_ 0 and unreadable_ 2 it is exitCannotRun. Skipped suites do not affect
// it.
int SuiteSummary::exitStatus() const
{
    if (failed_ > 0) {
        return exitFailed;
    }
    return unreadable_ > 0 ? exitCannotRun : exitOk;
}

}  // namespace sim
