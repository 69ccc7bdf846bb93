// What the lines of one scenario (or one console session) share: where the last `mark` was,
// the result of the last `send`, where screenshots go, and what `expect screen` needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace sim {

class GoldenRun;

struct ExecutionState {
    std::size_t traceMark = 0;
    std::size_t logMark = 0;
    std::optional<std::int64_t> lastResult;
    std::optional<std::filesystem::path> shotsFolder;
    // A `screenshot` without a folder is an error (on a running unit) rather than skipped.
    bool shotsRequired = false;
    // The scenario file being run: relative goldens resolve from its folder (none: a line from
    // the console or `unit ctl`, resolved from the current folder).
    std::optional<std::filesystem::path> scenarioFile;
    // Where failing `expect screen` checks write their pictures and --update-golden its goldens
    // (none: they only compare). Owned by the run.
    GoldenRun* golden = nullptr;
};

}  // namespace sim
