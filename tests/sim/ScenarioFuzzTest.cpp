// Arbitrary input never crashes the parser (run under the sanitizer build too), and every error
// it reports points at a line of the input.
#include "scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sim {
namespace {

// Both tests build text from a fixed-seed generator and hand it here, where it is parsed and the
// line number of each error and command is checked against the lines the parser stored. An ASSERT
// returns from this helper only, so a failing text ends its own check while the calling loop goes
// on.
void expectSane(const std::string& text)
{
    const auto result = ScenarioParser::parse(text, "fuzz.scn");
    // With no stored lines the two bounds below contradict each other, so such a result passes
    // only if it holds no errors and no commands.
    const int lines = static_cast<int>(result.scenario.lines.size());
    for (const auto& error : result.errors) {
        ASSERT_GE(error.line, 1);
        ASSERT_LE(error.line, lines);
        ASSERT_FALSE(error.message.empty());
    }
    for (const auto& command : result.scenario.commands) {
        ASSERT_GE(commandLine(command), 1);
        ASSERT_LE(commandLine(command), lines);
    }
}

TEST(ScenarioFuzz, RandomBytes)
{
    std::mt19937 random(12345);
    // The distribution is not defined for char types, so bytes are drawn as int and narrowed when
    // appended; zero bytes stay in the std::string.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 200);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            text += static_cast<char>(byte(random));
        }
        expectSane(text);
    }
}

// Token soup from the language's own vocabulary reaches far deeper into the command parsers
// than random bytes do.
TEST(ScenarioFuzz, VocabularySoup)
{
    const std::vector<std::string> words = {
        "model", "registry", "file", "card", "clock", "camera", "bootversion", "boot", "start", "close", "wait",
        "tap", "down", "move", "up", "hardkey", "remote", "dash", "power", "systempower", "dimmer", "speed",
        "post", "notify", "send", "copydata", "mark", "screenshot", "kill", "reboot", "expect", "no", "window",
        "visible", "hidden",
        "foreground", "enabled", "disabled", "result", "device", "avinrect", "fmtfreq", "lcd", "process", "trace",
        "count", "log", "pixel", "exists", "absent", "size", "hex", "text", "sz", "dword", "delete", "-", "*",
        "sd", "usb", "in", "out", "on", "off", "nofix", "0", "-1", "0x", "0xFFFFFFFFFFFFFFFF", "1524", "799",
        "480", "107.9", "1,2,3,4", "2026-02-29", "23:59:60", "10:00", "\"\\DataStorage\\x\"", "\"HX_HOMEDECK\"",
        "\"\\\\\"", "\"\\\"\"", "\"", "#", "ab", "0G", "\"\"", "\\..\\x", "\"\\a\\..\\b\"", "FF00FF",
    };
    std::mt19937 random(777);
    // Both ends are inclusive, hence size() - 1.
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> count(0, 9);
    std::uniform_int_distribution<int> separator(0, 9);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int line = 0; line < 6; ++line) {
            const int n = count(random);
            for (int i = 0; i < n; ++i) {
                text += words[pick(random)];
                // One separator in ten is empty and glues neighbours together: "tap" and "799"
                // become "tap799", and a lone quote can swallow what follows it.
                text += separator(random) == 0 ? "" : " ";
            }
            text += '\n';
        }
        expectSane(text);
    }
}

}  // namespace
}  // namespace sim
