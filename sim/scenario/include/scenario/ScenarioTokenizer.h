// Splits one scenario line into tokens.
//
// Blanks (space, tab, vertical tab, form feed, carriage return) separate tokens. `#` outside a
// string starts a comment that runs to the end of the line. A string is written in double quotes;
// inside it `\"` stands for a quote and `\\` for one backslash, while a backslash before any other
// character stands for itself, so device paths are written as they are ("\DataStorage\x.bmp").
// A line must be valid UTF-8 and may not hold other control characters (a tab is allowed in
// strings).
#pragma once

#include "scenario/ScenarioToken.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {

class ScenarioTokenizer {
public:
    struct Result {
        std::vector<ScenarioToken> tokens;
        std::string error;  // empty when the line was split
    };

    static Result tokenize(std::string_view line);

private:
    static bool isBlank(char c);
    static std::string checkCharacters(std::string_view line);
    static bool readString(std::string_view line, std::size_t& pos, ScenarioToken& token, std::string& error);
    static bool readWord(std::string_view line, std::size_t& pos, ScenarioToken& token, std::string& error);
};

}  // namespace sim
