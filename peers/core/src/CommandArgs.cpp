/*
 * Trims the command line, keeps that text for display, then splits it in one pass over its
 * characters. Quotes are dropped from the arguments but stay in the displayed line.
 */
#include "standin/CommandArgs.h"

namespace standin {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

CommandArgs::CommandArgs(std::string_view commandLine)
{
    while (!commandLine.empty() && IsBlank(commandLine.front()))
        commandLine.remove_prefix(1);
    while (!commandLine.empty() && IsBlank(commandLine.back()))
        commandLine.remove_suffix(1);
    m_line = std::string(commandLine);

    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            // A quote opens an argument even before any character follows, so a bare pair of
            // quotes yields an empty argument instead of nothing.
            inArgument = true;
        } else if (IsBlank(c) && !quoted) {
            if (inArgument)
                m_args.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current.push_back(c);
            inArgument = true;
        }
    }
    if (inArgument)
        m_args.push_back(std::move(current));
}

const std::string& CommandArgs::First() const
{
    // Static because First returns a reference, which must outlive the call.
    static const std::string empty;
    return m_args.empty() ? empty : m_args.front();
}

}  // namespace standin
