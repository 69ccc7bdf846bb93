#include <unitgraphics/Utf8.h>

#include <gtest/gtest.h>

using gfx::Utf8;

TEST(Utf8, DecodesValidAndReplacesMalformedSequences)
{
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"A\xea\xb0\x80z", U"A\uAC00z"},               // Hangul syllable GA
        {"\xf0\x9f\x98\x80", U"\U0001F600"},           // four bytes
        {"\xea\xb0", U"\uFFFD\uFFFD"},                  // cut short at the end
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                  // overlong '/'
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},        // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\x80x", U"\uFFFDx"},                          // stray continuation byte
        {"\xe0\x41\x41", U"\uFFFDAA"},                  // lead byte without continuation
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::decode(c.bytes), c.expected) << c.bytes;
    EXPECT_EQ(Utf8::encode(U"나눔고딕 A\U0001F600"), "나눔고딕 A\xf0\x9f\x98\x80");
}
