/*
 * Checks how host folders are mounted as cards at the root of the device tree, and which attribute
 * bits device paths then report. The fixture keeps the tree and the two card images in sibling
 * folders, because Mount refuses an image that lies inside the tree. Tests change the tree through
 * StorageCard, then look at it from the device side through Attributes and from the host side
 * through std::filesystem.
 */
#include "TempFolder.h"

#include <devices/DeviceEntry.h>
#include <devices/DevicePath.h>
#include <devices/StorageCard.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using unit::CardSlot;
using unit::StorageCard;

namespace {

class StorageCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = temp_.Path() / "unit";
        sd_ = temp_.Path() / "cards" / "sd";
        usb_ = temp_.Path() / "cards" / "usb";
        fs::create_directories(root_);
        WriteHostFile(sd_ / "Navi" / "NaviC.exe", "program = standin\n");
        fs::create_directories(usb_);
    }

    // Goes the device's way to an entry: the path is resolved against the root, then the host
    // entry is described, with a flag telling whether it is a mount point. A refused path, a
    // missing entry and a failed description all give INVALID_FILE_ATTRIBUTES.
    DWORD Attributes(std::string_view devicePath) const
    {
        const auto resolved = unit::DevicePath(root_).Resolve(devicePath);
        if (!resolved.ok() || !resolved.path.exists)
            return INVALID_FILE_ATTRIBUTES;
        const auto info = unit::DescribeEntry(resolved.path.host, resolved.path.mountPoint.has_value());
        return info ? info->attributes : INVALID_FILE_ATTRIBUTES;
    }

    TempFolder temp_;
    fs::path root_, sd_, usb_;
};

TEST_F(StorageCardTest, MountedCardReports0x110AndPlainFolder0x10)
{
    ASSERT_TRUE(StorageCard::Mount(root_, CardSlot::SdCard, sd_).ok);
    fs::create_directories(root_ / "USB DISK");
    // 0x110 is the directory bit 0x10 plus the temporary bit 0x100, which tells a mounted card
    // from a folder that merely has a card's name.
    EXPECT_EQ(Attributes("\\SDMMC DISK"), 0x110u);
    EXPECT_EQ(Attributes("\\USB DISK"), 0x10u);
    EXPECT_EQ(Attributes("\\SDMMC DISK\\Navi"), 0x10u) << "folders on the card are plain folders";
    EXPECT_EQ(Attributes("\\SDMMC DISK\\Navi\\NaviC.exe"), 0x20u);
}

TEST_F(StorageCardTest, ReadOnlyFilesCarryTheReadOnlyBit)
{
    WriteHostFile(root_ / "ro.txt", "x");
    // With no write permission left, the file reports 0x21: the archive bit 0x20 plus the
    // read-only bit 0x01.
    fs::permissions(root_ / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Attributes("\\ro.txt"), 0x21u);
}

TEST_F(StorageCardTest, MountAndUnmountLeaveTheImageAlone)
{
    ASSERT_TRUE(StorageCard::Mount(root_, CardSlot::UsbDisk, usb_).ok);
    EXPECT_TRUE(StorageCard::IsMounted(root_, CardSlot::UsbDisk));
    EXPECT_FALSE(StorageCard::IsMounted(root_, CardSlot::SdCard));
    ASSERT_TRUE(StorageCard::Unmount(root_, CardSlot::UsbDisk).ok);
    EXPECT_FALSE(StorageCard::IsMounted(root_, CardSlot::UsbDisk));
    // symlink_status does not follow links, so a link left dangling at the mount point would still
    // count as existing and fail here.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "USB DISK")));
    EXPECT_TRUE(fs::is_directory(usb_));

    ASSERT_TRUE(StorageCard::Mount(root_, CardSlot::SdCard, sd_).ok);
    ASSERT_TRUE(StorageCard::Unmount(root_, CardSlot::SdCard).ok);
    EXPECT_EQ(ReadHostFile(sd_ / "Navi" / "NaviC.exe"), "program = standin\n");
}

TEST_F(StorageCardTest, MountRefusesWhatIsInTheWay)
{
    // The folder's name differs from the slot's "SDMMC DISK" in case only, and must block the
    // mount all the same.
    fs::create_directories(root_ / "SDMMC Disk");
    const auto blocked = StorageCard::Mount(root_, CardSlot::SdCard, sd_);
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.error.find("plain folder"), std::string::npos) << blocked.error;
    EXPECT_TRUE(fs::is_directory(root_ / "SDMMC Disk")) << "the folder stays";

    ASSERT_TRUE(StorageCard::Mount(root_, CardSlot::UsbDisk, usb_).ok);
    EXPECT_FALSE(StorageCard::Mount(root_, CardSlot::UsbDisk, sd_).ok) << "already mounted";
    EXPECT_FALSE(StorageCard::Mount(root_, CardSlot::UsbDisk, temp_.Path() / "missing").ok);
}

TEST_F(StorageCardTest, ImageMustLieOutsideTheTree)
{
    fs::create_directories(root_ / "RAMDISK" / "image");
    const auto inside = StorageCard::Mount(root_, CardSlot::SdCard, root_ / "RAMDISK" / "image");
    EXPECT_FALSE(inside.ok);
    EXPECT_FALSE(StorageCard::Mount(temp_.Path() / "no-root", CardSlot::SdCard, sd_).ok);
}

TEST_F(StorageCardTest, UnmountNeverRemovesAPlainFolder)
{
    fs::create_directories(root_ / "SDMMC DISK" / "Manual");
    EXPECT_FALSE(StorageCard::Unmount(root_, CardSlot::SdCard).ok);
    EXPECT_TRUE(fs::is_directory(root_ / "SDMMC DISK" / "Manual"));
    EXPECT_FALSE(StorageCard::Unmount(root_, CardSlot::UsbDisk).ok) << "nothing mounted";
}

}  // namespace
