// What the lines of one scenario (or one console session) share: where the last `mark` was,
// the result of the last `send`, and where screenshots go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace sim {

struct ExecutionState {
    std::size_t traceMark = 0;
    std::size_t logMark = 0;
    std::optional<std::int64_t> lastResult;
    std::optional<std::filesystem::path> shotsFolder;
    // A `screenshot` without a folder is an error (on a running unit) rather than skipped.
    bool shotsRequired = false;
};

}  // namespace sim
