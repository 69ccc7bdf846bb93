// How `unit test` judges one scenario's `unit script` process once it has ended: from its
// exit status, the record it wrote (`--result`) and what it printed.
#pragma once

#include "runner/SuiteResult.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

class ScenarioVerdict {
public:
    // `waitStatus` as waitpid gives it; `killedBecause` says why the runner killed the process
    // ("" when it ended by itself). Fills kind, record, message and details of `result`.
    static void judge(SuiteResult& result, int waitStatus, const std::string& killedBecause,
                      const std::filesystem::path& recordFile, const std::filesystem::path& outputFile);
    // A scenario whose text cannot be read: its reading errors.
    static void unreadable(SuiteResult& result, const std::vector<std::string>& errors);

    // "ok   NAME (12 checks held, 61.2 s unit time, 0.84 s wall time)",
    // "FAIL NAME (7 of 9 checks held, 2 lines failed, ...)", "FAIL NAME (unreadable: ...)",
    // "skip NAME (...)".
    static std::string line(const SuiteResult& result);
    // The lines a run printed, without those `unit script` prints for itself at the end of a
    // scenario ("ok FILE", "FAILED FILE", "NOT RUN FILE"); the last `keep` of them.
    static std::vector<std::string> printedLines(const std::filesystem::path& outputFile, std::size_t keep);
};

}  // namespace sim
