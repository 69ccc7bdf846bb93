// Values read once at window creation, and which device messages go on to Homedeck.
#include "wardkeep/settings/StartupValues.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int BootVersionOf(const char* text, std::size_t length)
{
    char buffer[BOOT_VERSION_BUFFER];
    std::memset(buffer, 'Z', sizeof buffer);
    std::memcpy(buffer, text, length);
    return ParseBootVersion(buffer);
}

TEST(StartupValues, BootVersionFromTheLibrarysBuffer)
{
    EXPECT_EQ(BootVersionOf("3", 2), 3);
    EXPECT_EQ(BootVersionOf("12\0", 3), 12);
    EXPECT_EQ(BootVersionOf("", 1), 0);
    EXPECT_EQ(BootVersionOf("abc", 4), 0);
    // Unterminated: only the 20 bytes are read (the rest of the buffer is 'Z').
    EXPECT_EQ(BootVersionOf("7", 1), 7);
    EXPECT_EQ(BootVersionOf("99999999999999999999", 20), 0);  // does not fit an int
}

TEST(StartupValues, BootVersionMarker)
{
    EXPECT_EQ(BootVersionMarkerPath(3), "\\BootVer_3");
    EXPECT_EQ(BootVersionMarkerPath(0), "\\BootVer_0");
}

TEST(StartupValues, AudioTypeFromAtMostTenBytes)
{
    EXPECT_EQ(ParseAudioType("1", 1), 1);
    EXPECT_EQ(ParseAudioType("2\r\n", 3), 2);
    EXPECT_EQ(ParseAudioType("  5", 3), 5);
    EXPECT_EQ(ParseAudioType("-1", 2), -1);
    EXPECT_EQ(ParseAudioType("", 0), 0);
    EXPECT_EQ(ParseAudioType("audio", 5), 0);
    EXPECT_EQ(ParseAudioType("00000000012345", 14), 1);  // only "0000000001" is read
    EXPECT_EQ(ParseAudioType(nullptr, 4), 0);
}

TEST(StartupValues, DeviceMessagesForwardedToHomedeck)
{
    for (unsigned message = 1520; message <= 1540; ++message) {
        bool expected = message >= 1524 && message <= 1537 && message != 1530 && message != 1536;
        EXPECT_EQ(IsForwardedToHomedeck(message), expected) << message;
    }
}

}  // namespace
