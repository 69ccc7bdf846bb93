/*
 * Pins down which texts the number parsers accept and what they return: integers, decimals, hex
 * bytes that arrive in pieces, and colours. The first two tests run tables in which std::nullopt
 * marks a text that must be refused; the others call the parsers directly.
 */
#include "scenario/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace sim {
namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int64_t> expected;
};

// Without a sign, hex is read as a 64-bit pattern, so sixteen F digits give -1. With a minus the
// value must fit the signed range: -0x8000000000000000 is the minimum and one more is refused.
// Decimal stops at the signed limits as well, and leading zeros do not mean octal: "007" is 7.
TEST(NumberText, Integers)
{
    const IntegerCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"-1", -1},
        {"0x10", 16},
        {"0X1f", 31},
        {"0xAbCd", 0xABCD},
        {"-0x10", -16},
        {"0xFFFFFFFF", 0xFFFFFFFFLL},
        {"0xFFFFFFFFFFFFFFFF", -1},  // hex may use all 64 bits
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"-0x8000000000000000", std::numeric_limits<std::int64_t>::min()},
        {"007", 7},
        {"9223372036854775808", std::nullopt},
        {"-0x8000000000000001", std::nullopt},
        {"0x1FFFFFFFFFFFFFFFF", std::nullopt},
        {"0x", std::nullopt},
        {"0xG", std::nullopt},
        {"1e3", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::parseInteger(c.text), c.expected) << c.text;
    }
}

struct DecimalCase {
    const char* text;
    std::optional<double> expected;
};

// A point needs digits on both sides, so "1." and ".5" are refused. So are "inf", "nan", "1e5" and
// "0x10", which strtod would accept.
TEST(NumberText, Decimals)
{
    const DecimalCase cases[] = {
        {"107.9", 107.9}, {"108", 108.0}, {"-2.5", -2.5}, {"0.001", 0.001}, {"1.", std::nullopt},
        {".5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e5", std::nullopt},
        {"0x10", std::nullopt}, {"", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::parseDecimal(c.text), c.expected) << c.text;
    }
}

TEST(NumberText, HexBytesMayBeSplitAnywhere)
{
    std::string bytes;
    // Holds the first digit of an unfinished byte between calls; -1 means that no digit is
    // waiting.
    int pending = -1;
    EXPECT_TRUE(NumberText::appendHexDigits("0a", bytes, pending));
    EXPECT_TRUE(NumberText::appendHexDigits("F", bytes, pending));
    EXPECT_EQ(pending, 15);
    // The waiting F and the "f" complete the byte FF, and "C" is left over as 12. The next call
    // adds "3" to make C3.
    EXPECT_TRUE(NumberText::appendHexDigits("fC", bytes, pending));
    EXPECT_EQ(pending, 12);
    EXPECT_TRUE(NumberText::appendHexDigits("3", bytes, pending));
    EXPECT_TRUE(NumberText::appendHexDigits("9A", bytes, pending));
    EXPECT_EQ(pending, -1);
    EXPECT_EQ(bytes, std::string("\x0A\xFF\xC3\x9A"));
    EXPECT_FALSE(NumberText::appendHexDigits("0x", bytes, pending));
}

// Six hex digits in either case, with or without "0x", give a number with red in the top byte.
// Five or seven digits are refused.
TEST(NumberText, Colours)
{
    EXPECT_EQ(NumberText::parseColour("FF00FF"), 0xFF00FFu);
    EXPECT_EQ(NumberText::parseColour("5c5247"), 0x5C5247u);
    EXPECT_EQ(NumberText::parseColour("0x000000"), 0u);
    EXPECT_EQ(NumberText::parseColour("FF00F"), std::nullopt);
    EXPECT_EQ(NumberText::parseColour("FF00FF0"), std::nullopt);
    EXPECT_EQ(NumberText::parseColour("GG0000"), std::nullopt);
}

}  // namespace
}  // namespace sim
