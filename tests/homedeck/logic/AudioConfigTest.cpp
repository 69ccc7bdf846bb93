/*
 * Checks the audio configuration record: its built-in content, and what remains after a file is
 * read over it. ReadFrom reports 1 for an intact file and 0 for a damaged or short one, but keeps
 * the bytes it read in both cases. AlbumNumber then raises anything below 1 to 1.
 */
#include "core/CAudioConfig.h"

#include "support/AlbumBytes.h"
#include "support/ByteFile.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioConfig, BuiltInRecordNamesAlbumOne)
{
    const CAudioConfig config;
    const auto& bytes = config.Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "AUDIO@");
    // float 1.0 little-endian
    EXPECT_EQ(bytes[8], 0x00);
    // 1.0f is 0x3F800000, so its bytes from offset 8 on are 00 00 80 3F.
    EXPECT_EQ(bytes[10], 0x80);
    EXPECT_EQ(bytes[11], 0x3F);
    EXPECT_EQ(config.AlbumNumber(), 1);
}

struct AlbumNumberCase {
    std::int32_t inFile;
    int used;
};

class AudioConfigAlbumTest : public ::testing::TestWithParam<AlbumNumberCase> {};

TEST_P(AudioConfigAlbumTest, AlbumNumberIsAtLeastOne)
{
    CAudioConfig config;
    ByteFile file(AudioConfigBytes(GetParam().inFile));
    // An album number out of range does not count as damage: -5 still reads as 1 (success) and is
    // corrected in AlbumNumber.
    EXPECT_EQ(config.ReadFrom(file.get()), 1);
    EXPECT_EQ(config.AlbumNumber(), GetParam().used);
}

// Album 8 is kept: it is the album loader that refuses it.
INSTANTIATE_TEST_SUITE_P(Numbers, AudioConfigAlbumTest,
                         ::testing::Values(AlbumNumberCase{3, 3}, AlbumNumberCase{7, 7}, AlbumNumberCase{0, 1},
                                           AlbumNumberCase{-5, 1}, AlbumNumberCase{8, 8}));

TEST(AudioConfig, DamagedFileIsReportedButItsAlbumNumberIsUsed)
{
    CAudioConfig wrongMagic;
    ByteFile magicFile(AudioConfigBytes(4, "AUDIOX"));
    EXPECT_EQ(wrongMagic.ReadFrom(magicFile.get()), 0);
    EXPECT_EQ(wrongMagic.AlbumNumber(), 4);

    CAudioConfig wrongVersion;
    // The lower limit also holds for a file that was reported as damaged: 0 becomes 1.
    ByteFile versionFile(AudioConfigBytes(0, "AUDIO@", 2.0f));
    EXPECT_EQ(wrongVersion.ReadFrom(versionFile.get()), 0);
    EXPECT_EQ(wrongVersion.AlbumNumber(), 1);
}

TEST(AudioConfig, ShortFileReplacesOnlyWhatItHolds)
{
    CAudioConfig config;
    std::vector<std::uint8_t> bytes = AudioConfigBytes(5);
    // Twenty bytes still include the album number, so 5 is used although the read reports 0.
    bytes.resize(20);
    ByteFile file(bytes);
    EXPECT_EQ(config.ReadFrom(file.get()), 0);
    EXPECT_EQ(config.AlbumNumber(), 5);

    CAudioConfig untouched;
    ByteFile empty(std::vector<std::uint8_t>{});
    EXPECT_EQ(untouched.ReadFrom(empty.get()), 0);
    EXPECT_EQ(untouched.Bytes(), CAudioConfig().Bytes());
}

}  // namespace
