// Storage cards and change notifications: mounting and unmounting wake the watchers of the
// root on the virtual clock, always in the same order; a card and a plain folder of its name
// tell apart by their attributes.
#include "DeviceUnitFixture.h"

namespace fs = std::filesystem;

class StorageWatchTest : public DeviceUnitFixture {
protected:
    // Two programs watch the root; the host inserts and removes the SD card.
    Rows watchCardInAndOut()
    {
        trace.clear();
        log.clear();
        powerUp();
        start("\\ResidentFlash\\WatchA.exe", "watch 2");
        start("\\ResidentFlash\\WatchB.exe", "watch 2");
        EXPECT_TRUE(devices->mountCard(unit::CardSlot::SdCard).ok);
        kernel->runUntilIdle();
        kernel->advance(500);
        EXPECT_TRUE(devices->unmountCard(unit::CardSlot::SdCard).ok);
        kernel->runUntilIdle();
        const Rows seen = trace;
        shutDown();
        return seen;
    }
};

TEST_F(StorageWatchTest, MountAndUnmountWakeRootWatchersInTheOrderTheyWatch)
{
    addProgram("\\ResidentFlash\\WatchA.exe");
    addProgram("\\ResidentFlash\\WatchB.exe");
    const Rows first = watchCardInAndOut();
    const Rows cardEvents = [this] {
        Rows out;
        for (const std::string& e : events())
            if (e.rfind("card ", 0) == 0 || e.rfind("change ", 0) == 0)
                out.push_back(e);
        return out;
    }();
    EXPECT_EQ(cardEvents, (Rows{"card sd in", "change WatchA.exe \"\\\"", "change WatchB.exe \"\\\"",
                                "card sd out", "change WatchA.exe \"\\\"", "change WatchB.exe \"\\\""}));
    for (const char* exe : {"WatchA.exe", "WatchB.exe"})
        EXPECT_EQ(logOf(exe), (Rows{"watching", "woke 0 sd 0x110 usb 0xFFFFFFFF", "woke 0 sd 0xFFFFFFFF usb 0xFFFFFFFF",
                                    "close 1"}))
            << exe;
    // The same run again gives the same trace, time stamps included.
    EXPECT_EQ(watchCardInAndOut(), first);
}

TEST_F(StorageWatchTest, MountedCardIs0x110AndAPlainFolderOfItsName0x10)
{
    addProgram("\\ResidentFlash\\Attributes.exe");
    fs::create_directories(deviceTree / "USB DISK");  // a folder, not a card
    powerUp();
    ASSERT_TRUE(devices->mountCard(unit::CardSlot::SdCard).ok);
    EXPECT_FALSE(devices->mountCard(unit::CardSlot::UsbDisk).ok) << "the plain folder is in the way";
    start("\\ResidentFlash\\Attributes.exe", "attributes");
    EXPECT_EQ(logOf("Attributes.exe"),
              (Rows{"\\SDMMC DISK 0x110", "\\sdmmc disk 0x110", "\\USB DISK 0x10", "\\DataStorage 0x10"}));
    EXPECT_TRUE(devices->isCardMounted(unit::CardSlot::SdCard));
    EXPECT_FALSE(devices->isCardMounted(unit::CardSlot::UsbDisk));
}

// A copied unit root (every scenario runs on a fresh copy) must reach its own card.
TEST_F(StorageWatchTest, CardLinkIsRelativeSoACopiedRootKeepsItsOwnCard)
{
    powerUp();
    ASSERT_TRUE(devices->mountCard(unit::CardSlot::SdCard).ok);
    EXPECT_EQ(fs::read_symlink(deviceTree / "SDMMC DISK"), fs::path("../cards/sd"));
    EXPECT_TRUE(fs::exists(deviceTree / "SDMMC DISK" / "Navi"));
}

TEST_F(StorageWatchTest, NotificationStaysSignalledUntilRearmedAndRemembersLaterChanges)
{
    addProgram("\\ResidentFlash\\Rearm.exe");
    powerUp();
    start("\\ResidentFlash\\Rearm.exe", "rearm");
    kernel->advance(1000);  // its short waits time out on the unit's clock
    EXPECT_EQ(logOf("Rearm.exe"), (Rows{"quiet 258", "after one 0", "still 0", "rearmed after two 0",
                                        "rearmed again 258", "a file is no folder 258", "bad filter 1 87",
                                        "escape 1 5", "missing 1 3", "close mutex 0 6", "close 1",
                                        "next after close 0"}));
}
