// The storage watcher's conclusions: card presence, mask, the SD card leaving, report packing.
#include "wardkeep/device/StorageRules.h"

#include <gtest/gtest.h>

namespace {

TEST(StorageRules, PresenceTellsAMountedCardFromAPlainFolder)
{
    struct Case {
        bool found;
        const char* name;
        DWORD attributes;
        bool present;
    };
    const Case cases[] = {
        {true, "SDMMC DISK", 0x110, true},   // a mounted card: folder | temporary
        {true, "SDMMC DISK", 0x10, false},   // an empty folder left in the root
        {true, "sdmmc disk", 0x10, false},   // found whatever the case of its name
        {true, "SDMMC DISK", 0x11, true},    // any further bit counts as a card
        {true, "USB DISK", 0x10, true},      // the name test is for the SD card only
        {true, "Trip.exe", 0x80, true},
        {false, "SDMMC DISK", 0x110, false}, // a failed search is absent
        {false, "", 0, false},
        {true, nullptr, 0x10, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPresentFromFind(c.found, c.name, c.attributes), c.present)
            << (c.name ? c.name : "(null)") << " 0x" << std::hex << c.attributes;
    }
}

TEST(StorageRules, MaskAndTheSdCardLeaving)
{
    EXPECT_EQ(StorageMaskFrom(false, false), 0u);
    EXPECT_EQ(StorageMaskFrom(true, false), 1u);
    EXPECT_EQ(StorageMaskFrom(false, true), 4u);
    EXPECT_EQ(StorageMaskFrom(true, true), 5u);

    const unsigned masks[] = {0, 1, 4, 5};
    for (unsigned previous : masks) {
        for (unsigned now : masks) {
            const bool left = (previous == 1 && now == 0) || (previous == 5 && now == 4);
            EXPECT_EQ(HasSdCardLeft(now, previous), left) << previous << " -> " << now;
        }
    }
    EXPECT_TRUE(IsSdCardMounted(1));
    EXPECT_TRUE(IsSdCardMounted(5));
    EXPECT_FALSE(IsSdCardMounted(0));
    EXPECT_FALSE(IsSdCardMounted(4));
}

TEST(StorageRules, ReportPackings)
{
    EXPECT_EQ(PackStorageMasks(0, 1), 0x10000);
    EXPECT_EQ(PackStorageMasks(5, 4), 0x40005);
    EXPECT_EQ(PackProgramReport(0, true, true), 0x101);
    EXPECT_EQ(PackProgramReport(1, true, false), 0x10100);
    EXPECT_EQ(PackProgramReport(1, false, true), 0x10000);  // missing: neither byte
    EXPECT_EQ(PackProgramReport(2, false, false), 0x20000);
}

}  // namespace
