/*
 * Checks the four-integer configuration record and its 16-byte little-endian image. ToImage
 * produces the bytes and Overlay copies file bytes over the record, so a short file leaves the
 * remaining bytes at their earlier values.
 */
#include "core/ConfigRecord.h"

#include "support/AlbumBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> ImageBytes(const ConfigRecord& record)
{
    const ConfigRecord::Image image = record.ToImage();
    return {image.begin(), image.end()};
}

TEST(ConfigRecord, DefaultsAreOneZeroZeroTwoLittleEndian)
{
    ConfigRecord record;
    // A value other than the default, to prove that SetDefaults overwrites it.
    record.m_nStartMode = 9;
    record.SetDefaults();
    EXPECT_EQ(ImageBytes(record), Int32Bytes({1, 0, 0, 2}));
}

TEST(ConfigRecord, ImageRoundTripsEveryFieldIncludingNegatives)
{
    ConfigRecord written;
    written.m_nStartMode = -1;
    written.m_nStartNavi = 1;
    written.m_nScreenSaverType = 0x12345678;
    written.m_nBrightnessMode = 7;
    ConfigRecord read;
    const ConfigRecord::Image image = written.ToImage();
    read.Overlay(image.data(), image.size());
    EXPECT_EQ(ImageBytes(read), ImageBytes(written));
    EXPECT_EQ(read.m_nStartMode, -1);
}

TEST(ConfigRecord, ShortFileChangesOnlyTheBytesItHolds)
{
    ConfigRecord record;
    // In memory order this is 04 03 02 01. The file's AA BB replaces 04 03, which gives
    // 0x0102BBAA.
    record.m_nStartNavi = 0x01020304;
    // Six bytes: the whole first field and the low half of the second.
    const std::uint8_t bytes[] = {7, 0, 0, 0, 0xAA, 0xBB};
    record.Overlay(bytes, sizeof bytes);
    EXPECT_EQ(record.m_nStartMode, 7);
    EXPECT_EQ(record.m_nStartNavi, 0x0102BBAA);
    EXPECT_EQ(record.m_nScreenSaverType, 0);
    EXPECT_EQ(record.m_nBrightnessMode, 2);
}

TEST(ConfigRecord, EmptyFileChangesNothing)
{
    ConfigRecord record;
    record.m_nScreenSaverType = 1;
    // A null pointer is accepted together with length 0.
    record.Overlay(nullptr, 0);
    EXPECT_EQ(ImageBytes(record), Int32Bytes({1, 0, 1, 2}));
}

}  // namespace
