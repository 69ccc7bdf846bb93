// The checks of the scenario language (`expect ...`) evaluated on a unit: windows, the last
// send's result, the hardware, files, processes, the trace and the debug log since the last
// mark, pixels and golden pictures of the screen. A check that does not hold says what was found instead.
#pragma once

#include "runner/ExecutionState.h"
#include "runner/LineResult.h"
#include "runner/UnitSession.h"
#include "scenario/ScenarioCommand.h"

#include <string>
#include <vector>

namespace sim {

class UnitChecks {
public:
    UnitChecks(UnitSession& session, const ExecutionState& state) : session_(session), state_(state) {}

    LineResult run(const ScenarioCommand& command);

    // The bytes as hex pairs ("01 02 ff"), at most `limit` bytes ("... (N bytes)" after them).
    static std::string hexOf(const std::string& bytes, std::size_t limit = 32);

private:
    LineResult check(const cmd::ExpectWindow& c);
    LineResult check(const cmd::ExpectResult& c);
    LineResult check(const cmd::ExpectDevice& c);
    LineResult check(const cmd::ExpectFile& c);
    LineResult check(const cmd::ExpectProcess& c);
    LineResult check(const cmd::ExpectTrace& c);
    LineResult check(const cmd::ExpectLog& c);
    LineResult check(const cmd::ExpectPixel& c);
    LineResult check(const cmd::ExpectScreen& c);
    template <class Command>
    LineResult check(const Command&)
    {
        return LineResult::error("not a check");
    }

    LineResult fileBytes(const cmd::ExpectFile& c);
    LineResult inOrder(const cmd::ExpectTrace& c);
    // Lines that contain `text`.
    static std::vector<std::string> matching(const std::vector<std::string>& lines, const std::string& text);

    UnitSession& session_;
    const ExecutionState& state_;
};

}  // namespace sim
