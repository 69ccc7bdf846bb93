/*
 * Checks how command lines are split into a command, plain arguments, options and the help switch.
 * The local parse helper runs every line against one small option table, so a test consists of the
 * words and the expected result or error text.
 */
#include "unitcli/CommandLine.h"

#include <gtest/gtest.h>

#include <array>

namespace sim {
namespace {

// The second field says whether the option takes a value: "--model" needs one and "--no-card"
// refuses one.
constexpr std::array<CommandLine::Option, 4> options = {{
    {"model", true},
    {"no-card", false},
    {"port", true},
    {"in-place", false},
}};

std::optional<ParsedCommandLine> parse(std::vector<std::string> args, std::string& error)
{
    return CommandLine::parse(args, options, error);
}

// Three orders of the same words have to give the same result, with the value as a separate word
// or after "=".
TEST(CommandLine, OptionsStandAnywhere)
{
    std::string error;
    const auto before = parse({"--no-card", "--model", "ZA3300T", "init", "root"}, error);
    const auto after = parse({"init", "root", "--model=ZA3300T", "--no-card"}, error);
    const auto between = parse({"init", "--model", "ZA3300T", "root", "--no-card"}, error);
    for (const auto& line : {before, after, between}) {
        ASSERT_TRUE(line.has_value()) << error;
        EXPECT_EQ(line->command, "init");
        EXPECT_EQ(line->arguments, std::vector<std::string>{"root"});
        EXPECT_EQ(line->value("model"), "ZA3300T");
        EXPECT_TRUE(line->has("no-card"));
        EXPECT_FALSE(line->help);
    }
}

TEST(CommandLine, PlainArgumentsThatLookLikeOptions)
{
    std::string error;
    // "-1" is a plain argument even before the "--". After it nothing is an option any more, so
    // "--model" and "-h" end up among the arguments.
    const auto line = parse({"ctl", "root", "remote", "-1", "--", "--model", "-h"}, error);
    ASSERT_TRUE(line.has_value()) << error;
    EXPECT_EQ(line->arguments, (std::vector<std::string>{"root", "remote", "-1", "--model", "-h"}));
    EXPECT_TRUE(line->values.empty());
    EXPECT_FALSE(line->help);
    EXPECT_TRUE(parse({"-h"}, error)->help);
    EXPECT_TRUE(parse({"run", "--help"}, error)->help);
    // An empty value after "=" counts as given, unlike a "--model" at the end of the line, which
    // is refused below.
    EXPECT_EQ(parse({"--model="}, error)->value("model"), "");
}

struct BadLine {
    std::vector<std::string> args;
    const char* error;
};

// The error texts are compared in full, so a change of wording has to be made here too. Giving an
// option twice is refused even when the two are written differently, as in "--model A --model=B".
TEST(CommandLine, Refusals)
{
    const BadLine cases[] = {
        {{"init", "root", "--colour"}, "unknown option --colour"},
        {{"init", "root", "--model"}, "--model needs a value"},
        {{"init", "--no-card=1"}, "--no-card takes no value"},
        {{"init", "--model", "A", "--model=B"}, "--model is given twice"},
        {{"init", "--no-card", "--no-card"}, "--no-card is given twice"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace sim
