#include "runner/SettingsSaveWatch.h"

#include <cstdlib>

namespace sim {

namespace {

// A line "<unit ms> <program> <text>": the time and the text, when `program` wrote it.
bool splitLine(std::string_view line, std::string_view program, std::int64_t& ms, std::string_view& text)
{
    const std::size_t first = line.find_first_not_of(' ');
    const std::size_t space = first == std::string_view::npos ? first : line.find(' ', first);
    if (space == std::string_view::npos) {
        return false;
    }
    std::string_view rest = line.substr(space + 1);
    if (rest.substr(0, program.size()) != program || rest.substr(program.size(), 1) != " ") {
        return false;
    }
    ms = std::strtoll(std::string(line.substr(first, space - first)).c_str(), nullptr, 10);
    text = rest.substr(program.size() + 1);
    return true;
}

// The reason as written, without the colour trace's closing escape and line end.
std::string reasonOf(std::string_view tail)
{
    const std::size_t escape = tail.find("\x1b[");
    std::string_view reason = tail.substr(0, escape);
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n')) {
        reason.remove_suffix(1);
    }
    return std::string(reason);
}

}  // namespace

void SettingsSaveWatch::takeTrace(const std::string& line)
{
    // "<ms> start Wardkeep.exe pid=N ...": a new Wardkeep, which has not failed a save yet.
    std::int64_t ms = 0;
    std::string_view text;
    if (splitLine(line, "start", ms, text) && text.substr(0, program.size()) == program &&
        text.substr(program.size(), 1) == " ") {
        std::lock_guard lock(mutex_);
        state_ = SettingsSaveState{};
    }
}

void SettingsSaveWatch::takeLog(const std::string& line)
{
    std::int64_t ms = 0;
    std::string_view text;
    if (!splitLine(line, program, ms, text)) {
        return;
    }
    if (const std::size_t at = text.find(failedText); at != std::string_view::npos) {
        std::lock_guard lock(mutex_);
        if (state_.saved) {
            state_.sinceMs = ms;
        }
        state_.saved = false;
        state_.reason = reasonOf(text.substr(at + failedText.size()));
        ++state_.failures;
    } else if (text.find(heldText) != std::string_view::npos) {
        std::lock_guard lock(mutex_);
        state_ = SettingsSaveState{};
    }
}

SettingsSaveState SettingsSaveWatch::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

}  // namespace sim
