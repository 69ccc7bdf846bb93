// One token of a scenario line: a bare word or a double-quoted string.
#pragma once

#include <string>

namespace sim {

struct ScenarioToken {
    enum class Kind {
        Word,    // a run of non-blank characters, taken as written (backslashes included)
        String,  // a double-quoted string, escapes resolved
    };
    Kind kind = Kind::Word;
    std::string text;  // the word, or the string's content
    int column = 0;    // 1-based byte column where the token starts

    bool isWord() const { return kind == Kind::Word; }
    bool isString() const { return kind == Kind::String; }
};

}  // namespace sim
