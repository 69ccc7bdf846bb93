/*
 * Feeds single scenario lines to ScenarioTokenizer::tokenize and checks what comes back.
 * Well-formed lines are compared by the text of their tokens and, in places, by kind and column;
 * malformed ones must give a message and no tokens at all. The tests share no state, so a new case
 * is one more table row or one more call.
 */
#include "scenario/ScenarioTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sim {
namespace {

// Keeps only the words and their order, so a comparison through it says nothing about a token's
// kind, its column or the result's error.
std::vector<std::string> texts(const ScenarioTokenizer::Result& result)
{
    std::vector<std::string> out;
    for (const auto& token : result.tokens) {
        out.push_back(token.text);
    }
    return out;
}

struct StringCase {
    const char* line;
    const char* expected;  // the one string token's content
};

// Only \" and \\ are escapes; every other backslash stays, so device paths read as written.
TEST(ScenarioTokenizer, StringEscapes)
{
    // The raw strings keep the compiler from reading the backslashes itself. Escapes are taken in
    // pairs from the left: in the x...y row two backslashes give one, then backslash and quote
    // give a quote.
    const StringCase cases[] = {
        {R"("a\"b")", R"(a"b)"},
        {R"("a\\b")", R"(a\b)"},
        {R"("\DataStorage\navi_main_bg.bmp")", R"(\DataStorage\navi_main_bg.bmp)"},
        {R"("\SDMMC DISK\TRIP\trip.cfg")", R"(\SDMMC DISK\TRIP\trip.cfg)"},
        {R"("\\")", R"(\)"},
        {R"("x\\\"y")", R"(x\"y)"},
        {R"("tab\there\n")", R"(tab\there\n)"},
        {R"("# not a comment")", "# not a comment"},
        {R"("")", ""},
        {"\"한글 제목\"", "한글 제목"},
        {"\"with\ttab\"", "with\ttab"},
    };
    for (const auto& c : cases) {
        const auto result = ScenarioTokenizer::tokenize(c.line);
        ASSERT_EQ(result.error, "") << c.line;
        // Asserted, not expected, because the next lines read tokens[0].
        ASSERT_EQ(result.tokens.size(), 1u) << c.line;
        EXPECT_TRUE(result.tokens[0].isString()) << c.line;
        EXPECT_EQ(result.tokens[0].text, c.expected) << c.line;
    }
}

TEST(ScenarioTokenizer, BlanksCommentsAndColumns)
{
    const auto result = ScenarioTokenizer::tokenize("  tap\t10  20 # touch the speedometer");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(texts(result), (std::vector<std::string>{"tap", "10", "20"}));
    // Columns count from 1 and a tab counts as one: after two blanks "tap" fills 3 to 5, the tab
    // is 6 and "10" starts at 7.
    EXPECT_EQ(result.tokens[0].column, 3);
    EXPECT_EQ(result.tokens[1].column, 7);

    EXPECT_TRUE(ScenarioTokenizer::tokenize("# only a comment").tokens.empty());
    EXPECT_TRUE(ScenarioTokenizer::tokenize(" \t \r").tokens.empty());
    EXPECT_EQ(texts(ScenarioTokenizer::tokenize("tap 1 2#no blank before the comment")),
              (std::vector<std::string>{"tap", "1", "2"}));
    EXPECT_EQ(texts(ScenarioTokenizer::tokenize(R"(expect trace "a # b" # comment)")),
              (std::vector<std::string>{"expect", "trace", "a # b"}));
    // A word keeps its backslashes as they are.
    EXPECT_EQ(texts(ScenarioTokenizer::tokenize(R"(start \ResidentFlash\Apps\Dmb.exe)")),
              (std::vector<std::string>{"start", R"(\ResidentFlash\Apps\Dmb.exe)"}));
}

struct BadLine {
    // A std::string because one row holds a NUL byte, where a plain C string would end; that row
    // passes its length, 8, for the same reason.
    std::string line;
    const char* messagePart;
};

TEST(ScenarioTokenizer, MalformedLines)
{
    const BadLine cases[] = {
        {R"(close "HX_HOMEDECK)", "unterminated string at column 7"},
        {R"(file "\x\" absent)", "unterminated string"},
        {R"(tap "1"2)", "expected a blank after the string"},
        {R"(tap 1"2")", "unexpected quote at column 6"},
        {std::string("tap 1\x01 2"), "control character 0x01 at column 6"},
        {std::string("tap \x7F"), "control character 0x7F"},
        {std::string("model \"a\x1B[31m\""), "control character 0x1B"},
        {std::string("model \xC3\x28"), "not valid UTF-8 (byte 0xC3 at column 7)"},
        {std::string("model \xED\xA0\x80"), "not valid UTF-8"},      // a surrogate
        {std::string("model \xC0\xAF"), "not valid UTF-8"},          // an overlong '/'
        {std::string("model \xF4\x90\x80\x80"), "not valid UTF-8"},  // above U+10FFFF
        {std::string("model \xE2\x82"), "not valid UTF-8"},          // cut short
        {std::string("tap 1\0 2", 8), "control character 0x00"},
    };
    for (const auto& c : cases) {
        const auto result = ScenarioTokenizer::tokenize(c.line);
        EXPECT_NE(result.error.find(c.messagePart), std::string::npos) << c.line << " -> " << result.error;
        // Words read before the bad spot are dropped as well, so a caller cannot act on half a
        // line.
        EXPECT_TRUE(result.tokens.empty()) << c.line;
    }
}

}  // namespace
}  // namespace sim
