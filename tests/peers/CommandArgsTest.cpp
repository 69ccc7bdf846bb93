/*
 * Pins down how a command line is split into arguments and what is kept of it for display.
 */
#include "standin/CommandArgs.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(CommandArgs, SplitsAtBlanksAndGroupsQuotedBlanks)
{
    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    // Quotes join rather than delimit: a"b c"d e gives ab cd and e. A pair of quotes around
    // nothing still makes one empty argument, whereas a blank line makes none, and an unclosed
    // quote runs to the end.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"SS", {"SS"}},
        {"  OFF  ", {"OFF"}},
        {"160 extra", {"160", "extra"}},
        {"\"\\SDMMC Disk\\Manual\\NaviManual2D.csd\"", {"\\SDMMC Disk\\Manual\\NaviManual2D.csd"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"\"\"", {""}},
        {"\"open to the end", {"open to the end"}},
        {"MOVIE\r\n", {"MOVIE"}},
    };
    for (const Case& c : cases) {
        const CommandArgs args(c.line);
        EXPECT_EQ(args.All(), c.args) << c.line;
        EXPECT_EQ(args.First(), c.args.empty() ? std::string() : c.args.front()) << c.line;
    }
}

TEST(CommandArgs, KeepsTheTrimmedLineForDisplay)
{
    EXPECT_EQ(CommandArgs("  161  x ").Line(), "161  x");
}

}  // namespace
}  // namespace standin
