/*
 * Pins down the exact text the JSON writer produces. A table of strings goes through the static
 * quote() in one parameterized test, and two further tests chain calls on a writer and compare
 * str() as a whole. A change of spacing, escape style or number format therefore fails here even
 * if the result is still valid JSON.
 */
#include "console/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using unitconsole::JsonWriter;

namespace {

struct QuoteCase {
    const char* name;
    // A std::string, since a C string would end at the first NUL; the NulByte case passes its
    // length of 3 explicitly.
    std::string text;
    std::string json;
};

class JsonQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(JsonQuoteTest, QuotesTextAsValidJson)
{
    EXPECT_EQ(JsonWriter::quote(GetParam().text), GetParam().json);
}

// Damage is replaced byte by byte, not once per sequence: the two bytes EC 9A give two U+FFFD, the
// three of the surrogate give three.
INSTANTIATE_TEST_SUITE_P(
    Strings, JsonQuoteTest,
    ::testing::Values(
        QuoteCase{"Plain", "HX_Wardkeep", "\"HX_Wardkeep\""},
        QuoteCase{"QuoteAndBackslash", "\"\\SDMMC DISK\"", "\"\\\"\\\\SDMMC DISK\\\"\""},
        QuoteCase{"LineEnds", "a\r\nb\t", "\"a\\r\\nb\\t\""},
        // Wardkeep's colour trace: the escape byte must not reach JSON.parse raw.
        QuoteCase{"AnsiEscape", "\x1b[31m [QRM] x \x1b[0m", "\"\\u001b[31m [QRM] x \\u001b[0m\""},
        QuoteCase{"Korean", "\xEC\x9A\xB4\xEC\xA0\x84", "\"\xEC\x9A\xB4\xEC\xA0\x84\""},
        QuoteCase{"FourByte", "\xF0\x9F\x9A\x97", "\"\xF0\x9F\x9A\x97\""},
        // Damaged UTF-8 in a title or log line becomes U+FFFD instead of breaking the message.
        QuoteCase{"LoneContinuation", "a\x80z", "\"a\xEF\xBF\xBDz\""},
        QuoteCase{"TruncatedSequence", "x\xEC\x9A", "\"x\xEF\xBF\xBD\xEF\xBF\xBD\""},
        QuoteCase{"Overlong", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        QuoteCase{"Surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        QuoteCase{"NulByte", std::string("a\0b", 3), "\"a\\u0000b\""}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return info.param.name; });

TEST(JsonWriterTest, SeparatesMembersAndElementsAtEveryLevel)
{
    JsonWriter w;
    // A comma is also due after a closed object, as before null here, and raw() text goes in
    // unquoted but still counts as the value of its key.
    w.beginObject()
        .key("a").value(1)
        .key("b").beginArray().value("x").beginObject().key("c").value(true).endObject().null().endArray()
        .key("d").beginObject().endObject()
        .key("e").raw("{\"f\":2}")
        .endObject();
    EXPECT_EQ(w.str(), "{\"a\":1,\"b\":[\"x\",{\"c\":true},null],\"d\":{},\"e\":{\"f\":2}}");
}

TEST(JsonWriterTest, WritesNumbersReadably)
{
    // JSON has no form for NaN or infinity, so both become null; the last value is the largest
    // 64-bit unsigned number and would turn negative if it went through a signed type.
    JsonWriter w;
    w.beginArray()
        .value(92.9)
        .value(108.0)
        .value(std::nan(""))
        .value(INFINITY)
        .value(std::int64_t{-5})
        .value(std::uint64_t{18446744073709551615ull})
        .endArray();
    EXPECT_EQ(w.str(), "[92.9,108,null,null,-5,18446744073709551615]");
}

}  // namespace
