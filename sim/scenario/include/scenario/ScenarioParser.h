// Reads a scenario file into its list of commands.
//
// A scenario is UTF-8 text, one command a line (see ScenarioTokenizer for tokens and strings).
// The set-up commands (model, registry, file, card, clock with a date, camera, bootversion)
// describe the unit at power-on: they come before `boot` and before any other running command.
// Checks (`expect ...`) and `mark` may stand anywhere. Every line that cannot be read gives one
// error with its line number and what was expected; the parser never stops at the first one, and
// no input, however damaged, makes it fail in any other way.
#pragma once

#include "scenario/Scenario.h"
#include "scenario/ScenarioError.h"
#include "scenario/ScenarioToken.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ScenarioParseResult {
    Scenario scenario;
    std::vector<ScenarioError> errors;  // empty when every line was read

    bool ok() const { return errors.empty(); }
};

class ScenarioParser {
public:
    // `fileName` names the scenario in errors.
    static ScenarioParseResult parse(std::string_view text, const std::string& fileName);
    // Reads and parses a host file; an unreadable file gives one error with line 0.
    static ScenarioParseResult parseFile(const std::filesystem::path& path);

private:
    // Where the set-up section ended, for the message about a late set-up command.
    struct SectionState {
        int bootLine = 0;          // the line of `boot`, 0 before it
        int firstRunLine = 0;      // the first running command (boot included)
        std::string firstRunWord;  // and its keyword
    };

    static std::vector<std::string> splitLines(std::string_view text);
    static std::optional<ScenarioCommand> parseLine(const std::vector<ScenarioToken>& tokens, int line,
                                                    SectionState& section, std::string& error);
    static std::string lateSetupMessage(const std::string& what, const SectionState& section);
};

}  // namespace sim
