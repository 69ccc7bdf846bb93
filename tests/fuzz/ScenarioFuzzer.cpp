// Scenario files, any text: the parser never fails in any way but by reporting errors, and every
// error and every command points at a line of the input; a golden's rectangle lies on the screen.
#include "FuzzCheck.h"

#include "scenario/ScenarioParser.h"

#include <cstdint>
#include <string_view>
#include <variant>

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
        if (const auto* screen = std::get_if<sim::cmd::ExpectScreen>(&command); screen && !screen->wholeScreen) {
            FUZZ_CHECK(!screen->golden.empty());
            FUZZ_CHECK(screen->x >= 0 && screen->y >= 0 && screen->width >= 1 && screen->height >= 1);
            FUZZ_CHECK(screen->x + screen->width <= 800 && screen->y + screen->height <= 480);
            FUZZ_CHECK(std::int64_t{screen->tolerance} <= std::int64_t{screen->width} * screen->height);
        }
    }
    return 0;
}
