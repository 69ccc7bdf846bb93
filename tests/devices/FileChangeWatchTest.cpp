/*
 * Checks a folder watch by changing a real temporary folder and then asking Poll() whether the
 * filter given at construction matched. SetUp builds the tree before any watch exists, so its own
 * folder creation cannot count as a change. A Poll() that returns true uses up what was pending,
 * so in a chain of steps each expected change is polled before the next, or its event would
 * satisfy a later expectation.
 */
#include "TempFolder.h"

#include <devices/FileChangeWatch.h>
#include <devices/StorageCard.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using unit::CardSlot;
using unit::FileChangeWatch;
using unit::StorageCard;

namespace {

// inotify queues an event before the call that caused it returns, so a poll right after an
// operation sees it: no waiting on the clock.
class FileChangeWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = temp_.Path() / "unit";
        card_ = temp_.Path() / "cards" / "sd";
        fs::create_directories(root_ / "DataStorage");
        fs::create_directories(card_);
    }

    TempFolder temp_;
    fs::path root_, card_;
};

TEST_F(FileChangeWatchTest, RootWatcherWakesForCardsAndFoldersOnly)
{
    FileChangeWatch watch(root_, FILE_NOTIFY_CHANGE_DIR_NAME);
    ASSERT_TRUE(watch.IsOpen()) << watch.Error();
    EXPECT_GE(watch.Descriptor(), 0);
    EXPECT_FALSE(watch.Poll()) << "nothing happened yet";

    // A mounted card is a link in the root. inotify does not flag a link as a directory, so the
    // folder filter has to accept links as well as real folders.
    ASSERT_TRUE(StorageCard::Mount(root_, CardSlot::SdCard, card_).ok);
    EXPECT_TRUE(watch.Poll()) << "mounting a card";
    EXPECT_FALSE(watch.Poll()) << "one change is reported once";

    ASSERT_TRUE(StorageCard::Unmount(root_, CardSlot::SdCard).ok);
    EXPECT_TRUE(watch.Poll()) << "unmounting a card (a link disappearing)";

    // Four silent steps share the one poll below: a file made and removed in the root, then a file
    // and a folder made one level down.
    WriteHostFile(root_ / "2DM", "");
    fs::remove(root_ / "2DM");
    WriteHostFile(root_ / "DataStorage" / "SConfig.cfg", "x");
    fs::create_directories(root_ / "DataStorage" / "Sub");
    EXPECT_FALSE(watch.Poll()) << "files in the root and anything below it are not folder changes of the root";

    fs::create_directory(root_ / "SDMMC DISK");
    EXPECT_TRUE(watch.Poll()) << "a folder created in the root";
    fs::rename(root_ / "SDMMC DISK", root_ / "Old");
    EXPECT_TRUE(watch.Poll()) << "a folder renamed";
    fs::remove(root_ / "Old");
    EXPECT_TRUE(watch.Poll()) << "a folder removed";
}

TEST_F(FileChangeWatchTest, FileNameFilterSeesFilesNotFolders)
{
    FileChangeWatch watch(root_, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_TRUE(watch.IsOpen());
    fs::create_directory(root_ / "TEMP");
    EXPECT_FALSE(watch.Poll());
    WriteHostFile(root_ / "3DM", "");
    EXPECT_TRUE(watch.Poll());
}

TEST_F(FileChangeWatchTest, WritesNeedTheWriteFilter)
{
    // The file has to exist before the watches open; otherwise its creation would be a name change
    // and the names watch would report it.
    WriteHostFile(root_ / "log.txt", "a");
    FileChangeWatch names(root_, FILE_NOTIFY_CHANGE_FILE_NAME);
    FileChangeWatch writes(root_, FILE_NOTIFY_CHANGE_LAST_WRITE);
    WriteHostFile(root_ / "log.txt", "more");
    EXPECT_FALSE(names.Poll());
    EXPECT_TRUE(writes.Poll());
}

TEST_F(FileChangeWatchTest, MissingFolderGivesAClosedWatch)
{
    FileChangeWatch watch(temp_.Path() / "absent", FILE_NOTIFY_CHANGE_DIR_NAME);
    EXPECT_FALSE(watch.IsOpen());
    EXPECT_FALSE(watch.Error().empty());
    EXPECT_FALSE(watch.Poll());
}

TEST_F(FileChangeWatchTest, RemovingTheWatchedFolderIsAChange)
{
    FileChangeWatch watch(root_ / "DataStorage", FILE_NOTIFY_CHANGE_DIR_NAME);
    fs::remove(root_ / "DataStorage");
    EXPECT_TRUE(watch.Poll());
}

}  // namespace
