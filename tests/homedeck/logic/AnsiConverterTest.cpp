/*
 * Checks the conversion of UTF-16 text into the bytes of a chosen code page: exact bytes,
 * replacement of characters the page lacks, and the limit set by the output buffer. The tests that
 * compare bytes go through Convert, which also watches for writes past that limit.
 */
#include "core/CAnsiConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Convert(UINT codePage, const std::u16string& text, std::size_t capacity = 255)
{
    CAnsiConverter converter(codePage);
    // Eight spare bytes follow the usable part. The first of them must still be '#' afterwards,
    // which catches a terminator written at out[capacity].
    std::vector<char> out(capacity + 8, '#');
    const std::size_t written = converter.Convert(text, out.data(), capacity);
    EXPECT_EQ(out[capacity], '#') << "wrote past the capacity";
    return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written)};
}

using Bytes = std::vector<std::uint8_t>;

TEST(AnsiConverter, KoreanPathInCodePage949)
{
    EXPECT_EQ(Convert(949, u"\\음악\\노래.mp3"),
              (Bytes{0x5C, 0xC0, 0xBD, 0xBE, 0xC7, 0x5C, 0xB3, 0xEB, 0xB7, 0xA1, '.', 'm', 'p', '3'}));
}

TEST(AnsiConverter, UsesTheWholeOfCodePage949NotJustEucKr)
{
    // "똠" exists in the extended (UHC) part of code page 949 only.
    EXPECT_EQ(Convert(949, u"똠"), (Bytes{0x8C, 0x63}));
}

TEST(AnsiConverter, UnrepresentableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(Convert(949, u"a\u1E43b"), (Bytes{'a', '?', 'b'}));
    EXPECT_EQ(Convert(949, u"a\U0001F600b"), (Bytes{'a', '?', 'b'}));  // a surrogate pair, one '?'
    // A lone high or low surrogate also costs one '?', and the text after it is still converted.
    EXPECT_EQ(Convert(949, std::u16string{u'a', 0xD800, u'b'}), (Bytes{'a', '?', 'b'}));
    EXPECT_EQ(Convert(949, std::u16string{0xDC00}), (Bytes{'?'}));
}

TEST(AnsiConverter, NeverCutsADoubleByteCharacter)
{
    // 200 Hangul syllables need 400 bytes; 255 bytes hold 127 of them and no half of the 128th.
    const Bytes bytes = Convert(949, std::u16string(200, u'가'));
    // 255 / 2 gives 127 whole characters, so 254 bytes are written and the last byte stays unused.
    // The last pair, at 252 and 253, must be a complete syllable.
    ASSERT_EQ(bytes.size(), 254u);
    EXPECT_EQ(bytes[252], 0xB0);
    EXPECT_EQ(bytes[253], 0xA1);
    EXPECT_EQ(Convert(949, u"가", 1), Bytes{});
}

TEST(AnsiConverter, CodePageIsASetting)
{
    EXPECT_EQ(CAnsiConverter::IconvName(949), "CP949");
    EXPECT_EQ(CAnsiConverter::IconvName(1252), "CP1252");
    EXPECT_EQ(CAnsiConverter::IconvName(65001), "UTF-8");
    EXPECT_EQ(Convert(65001, u"한"), (Bytes{0xED, 0x95, 0x9C}));
    EXPECT_EQ(Convert(1252, u"é가"), (Bytes{0xE9, '?'}));
}

TEST(AnsiConverter, UnknownCodePageConvertsNothing)
{
    CAnsiConverter converter(12345);
    EXPECT_FALSE(converter.IsValid());
    char out[8] = {};
    // An invalid converter can still be called: it writes nothing and returns 0.
    EXPECT_EQ(converter.Convert(u"abc", out, sizeof out), 0u);
}

}  // namespace
