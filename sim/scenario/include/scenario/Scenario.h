// A parsed scenario file: its commands in order, and its source lines for reports.
#pragma once

#include "scenario/ScenarioCommand.h"

#include <string>
#include <vector>

namespace sim {

struct Scenario {
    std::string file;                       // the name given to the parser
    std::vector<ScenarioCommand> commands;  // in file order; set-up records come first
    std::vector<std::string> lines;         // the source lines (without line ends), for reports

    // The text of a 1-based source line, or an empty string outside the file.
    const std::string& sourceLine(int line) const
    {
        static const std::string none;
        if (line < 1 || static_cast<std::size_t>(line) > lines.size()) {
            return none;
        }
        return lines[static_cast<std::size_t>(line) - 1];
    }
};

}  // namespace sim
