// The command line a program of the unit was started with (what the starter gave to
// CreateProcess, e.g. "SS", "OFF" or a DMB channel code), split into arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

class CommandArgs {
public:
    // Arguments are separated by blanks; double quotes group blanks into one argument and are
    // removed. An unterminated quote runs to the end of the line.
    explicit CommandArgs(std::string_view commandLine);

    const std::vector<std::string>& All() const { return m_args; }
    // The first argument, or an empty text when there is none.
    const std::string& First() const;
    // The whole line as given, trimmed, for display.
    const std::string& Line() const { return m_line; }

private:
    std::string m_line;
    std::vector<std::string> m_args;
};

}  // namespace standin
