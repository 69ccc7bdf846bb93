// Scenario files, any text: the parser never fails in any way but by reporting errors, and every
// error and every command points at a line of the input.
#include "FuzzCheck.h"

#include "scenario/ScenarioParser.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sim::ScenarioParseResult result = sim::ScenarioParser::parse(text, "fuzz.scn");
    const int lines = static_cast<int>(result.scenario.lines.size());
    for (const auto& error : result.errors) {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines);
        FUZZ_CHECK(!error.message.empty());
    }
    for (const auto& command : result.scenario.commands) {
        const int line = sim::commandLine(command);
        FUZZ_CHECK(line >= 1 && line <= lines);
    }
    return 0;
}
