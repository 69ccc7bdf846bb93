// A line of a scenario that could not be read: where it is and what was expected.
#pragma once

#include <string>

namespace sim {

struct ScenarioError {
    std::string file;     // the scenario file as given (or a name for text parsed from memory)
    int line = 0;         // 1-based; 0 when the file itself could not be read
    std::string message;  // e.g. "expected a number for Y, found \"abc\""

    // "FILE:LINE: MESSAGE" (or "FILE: MESSAGE" for an unreadable file).
    std::string format() const
    {
        if (line <= 0) {
            return file + ": " + message;
        }
        return file + ":" + std::to_string(line) + ": " + message;
    }
};

}  // namespace sim
