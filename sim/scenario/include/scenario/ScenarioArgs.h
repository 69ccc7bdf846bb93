// Reads the arguments of one scenario command, token by token, with typed readers. The first
// reader that fails records what was expected; later readers then fail at once, so a command
// parser can read all its arguments and check `failed()` once at the end.
#pragma once

#include "scenario/CardSlot.h"
#include "scenario/LocalDateTime.h"
#include "scenario/MessageRef.h"
#include "scenario/ScenarioToken.h"
#include "scenario/WindowRef.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class ScenarioArgs {
public:
    ScenarioArgs(const std::vector<ScenarioToken>& tokens, std::size_t first);

    bool atEnd() const { return pos_ >= tokens_.size(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // True (and consumed) when the next token is the bare word `keyword`, compared without
    // regard to case. A quoted string never counts as a keyword.
    bool takeKeyword(std::string_view keyword);
    // The index of the next bare word among `options` (compared without regard to case), or
    // -1 after failing with "expected WHAT".
    int choice(std::string_view what, std::initializer_list<std::string_view> options);

    std::int64_t integer(std::string_view what, std::int64_t min, std::int64_t max);
    double decimal(std::string_view what, double min, double max);
    // A string or a bare word (paths, names, texts).
    std::string text(std::string_view what);
    // As text(), but an empty string is refused.
    std::string nonEmptyText(std::string_view what);
    // A double-quoted string only.
    std::string quoted(std::string_view what);
    // A quoted window title or `*`; `allowAll` false refuses `*`.
    WindowRef window(bool allowAll);
    // A message number (32 bits) or a registered message name.
    MessageRef message();
    CardSlot cardSlot();
    // `in` (true) or `out` (false).
    bool insertedState();
    // A device path: starts with a backslash, no "." or ".." component, no drive or stream
    // name, no forward slash (a scenario never reaches outside the unit's file system).
    std::string devicePath(std::string_view what);
    // YYYY-MM-DD (a real calendar date, years 1601..9999) into the date part of `when`.
    void date(LocalDateTime& when);
    // HH:MM[:SS] (24-hour clock) into the time part of `when`.
    void timeOfDay(LocalDateTime& when);
    // The remaining tokens as one hex byte string (blanks allowed between digits).
    std::string hexBytes(bool allowEmpty);
    // Fails when tokens are left over.
    void end();
    // Records an error found by the caller (only the first error is kept).
    void reject(std::string message);

    // Why `path` is no device path as devicePath() reads them ("" when it is one), e.g.
    // "must start with a backslash".
    static std::string devicePathProblem(std::string_view path);
    // A token as a message shows it: quoted, with control characters escaped, shortened.
    static std::string describe(const ScenarioToken& token);

private:
    const ScenarioToken* next(std::string_view what);
    void expected(std::string_view what, const ScenarioToken* found);

    const std::vector<ScenarioToken>& tokens_;
    std::size_t pos_;
    std::string error_;
};

}  // namespace sim
