/*
 * Checks the bytes CPlayListImage::Encode makes of an album: a little-endian entry count, then one
 * 256-byte field per path in code page 949. The album is loaded through CAlbum::LoadFrom from a
 * temporary file, so a fault in that reader shows up here too.
 */
#include "core/CPlayListImage.h"

#include "core/CAnsiConverter.h"
#include "support/AlbumBytes.h"
#include "support/ByteFile.h"

#include <gtest/gtest.h>

namespace {

CAlbum AlbumOf(const std::vector<std::u16string>& paths)
{
    CAlbum album;
    ByteFile file(AlbumBytes(static_cast<std::int32_t>(paths.size()), paths));
    album.LoadFrom(file.get());
    return album;
}

std::vector<std::uint8_t> Field(const std::vector<std::uint8_t>& text)
{
    std::vector<std::uint8_t> field(text);
    field.resize(256, 0);
    return field;
}

TEST(PlayListImage, CountThenOneZeroPaddedFieldPerEntry)
{
    CAnsiConverter cp949(949);
    const auto image = CPlayListImage::Encode(AlbumOf({u"\\A\\노래.mp3", u"b.mp3"}), cp949);
    std::vector<std::uint8_t> expected = Int32Bytes({2});
    const auto first = Field({0x5C, 'A', 0x5C, 0xB3, 0xEB, 0xB7, 0xA1, '.', 'm', 'p', '3'});
    const auto second = Field({'b', '.', 'm', 'p', '3'});
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(image, expected);
}

TEST(PlayListImage, LongPathKeepsItsTerminatorInsideTheField)
{
    CAnsiConverter cp949(949);
    // 255 one-byte characters are the most a 256-byte field can hold beside its terminator; the 4
    // in the offsets below skips the count.
    const auto image = CPlayListImage::Encode(AlbumOf({std::u16string(255, u'x')}), cp949);
    ASSERT_EQ(image.size(), 4u + 256u);
    EXPECT_EQ(image[4 + 254], 'x');
    EXPECT_EQ(image[4 + 255], 0);
}

}  // namespace
