// The counts of a `unit test` run, its last line and its exit status.
#pragma once

#include "runner/SuiteResult.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

class SuiteSummary {
public:
    static constexpr int exitOk = 0;
    static constexpr int exitFailed = 1;
    static constexpr int exitCannotRun = 2;

    explicit SuiteSummary(const std::vector<SuiteResult>& results);

    std::size_t passed() const { return passed_; }
    // Failed and unreadable together: every scenario that did not pass and was not skipped.
    std::size_t failed() const { return failed_ + unreadable_; }
    std::size_t unreadable() const { return unreadable_; }
    std::size_t skipped() const { return skipped_; }

    // "N passed, N failed", with ", N skipped" when some were skipped.
    std::string line() const;
    // 0 when none failed; 1 when one failed; 2 when the only ones that did not pass are
    // unreadable.
    int exitStatus() const;

private:
    std::size_t passed_ = 0;
    std::size_t failed_ = 0;
    std::size_t unreadable_ = 0;
    std::size_t skipped_ = 0;
};

}  // namespace sim
