/*
 * Checks how backslash device paths turn into host paths below a unit root, and which paths are
 * refused. The fixture lays out three sibling folders in a temporary folder: the root, a card
 * image, and an outside folder that must stay out of reach. Tests then add files, links or mounts
 * and resolve paths, reading either the resolved path with its flags and card slot or the refusal.
 * The tests on letter case need a host file system that tells upper from lower case. Stream device
 * names such as COM7: are parsed apart from file paths.
 */
#include "TempFolder.h"

#include <devices/DevicePath.h>
#include <devices/StorageCard.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using unit::DevicePath;
using unit::PathRefusal;

namespace {

class DevicePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made canonical first because results are compared as whole host paths: a temporary
        // folder that is itself reached through a link would make expected and resolved paths
        // differ.
        root_ = fs::canonical(temp_.Path()) / "unit";
        outside_ = fs::canonical(temp_.Path()) / "outside";
        card_ = fs::canonical(temp_.Path()) / "cards" / "sd";
        WriteHostFile(root_ / "DataStorage" / "SConfig.cfg", "settings");
        // A real file, so a path that got out would find something here instead of failing merely
        // because its target is missing.
        WriteHostFile(outside_ / "passwd", "secret");
        WriteHostFile(card_ / "TRIP" / "Trip.exe", "program = trip\n");
    }

    unit::PathResolution Resolve(std::string_view path) const { return DevicePath(root_).Resolve(path); }

    TempFolder temp_;
    fs::path root_, outside_, card_;
};

TEST_F(DevicePathTest, LooksUpEveryComponentWithoutRegardToCase)
{
    // Another case, a missing leading backslash and doubled backslashes must all lead to the one
    // stored name.
    for (const char* path : {"\\DataStorage\\SConfig.cfg", "\\datastorage\\sconfig.CFG", "DATASTORAGE\\SConfig.cfg",
                             "\\\\DataStorage\\\\SConfig.cfg"}) {
        const auto result = Resolve(path);
        ASSERT_TRUE(result.ok()) << path << ": " << result.reason;
        EXPECT_TRUE(result.path.exists) << path;
        EXPECT_EQ(result.path.host, root_ / "DataStorage" / "SConfig.cfg") << path;
        EXPECT_EQ(result.path.name, "SConfig.cfg") << path;
    }
}

TEST_F(DevicePathTest, NewComponentsKeepTheCaseGiven)
{
    const auto file = Resolve("\\DATASTORAGE\\Homedeck.CFG");
    ASSERT_TRUE(file.ok());
    EXPECT_FALSE(file.path.exists);
    EXPECT_TRUE(file.path.parentExists);
    EXPECT_EQ(file.path.host, root_ / "DataStorage" / "Homedeck.CFG");

    const auto deeper = Resolve("\\datastorage\\New Folder\\Inner.txt");
    ASSERT_TRUE(deeper.ok());
    EXPECT_FALSE(deeper.path.exists);
    EXPECT_FALSE(deeper.path.parentExists) << "\"New Folder\" does not exist";
    EXPECT_EQ(deeper.path.host, root_ / "DataStorage" / "New Folder" / "Inner.txt");

    // Resolving succeeds although nothing can be created there; parentExists is what tells the
    // caller.
    const auto underFile = Resolve("\\DataStorage\\SConfig.cfg\\x");
    ASSERT_TRUE(underFile.ok());
    EXPECT_FALSE(underFile.path.exists);
    EXPECT_FALSE(underFile.path.parentExists) << "a file is not a folder";
}

TEST_F(DevicePathTest, ExactNamePreferredOverOtherCaseVariants)
{
    WriteHostFile(root_ / "TEMP" / "a.txt", "lower");
    WriteHostFile(root_ / "TEMP" / "A.txt", "upper");
    EXPECT_EQ(Resolve("\\temp\\A.txt").path.host, root_ / "TEMP" / "A.txt");
    EXPECT_EQ(Resolve("\\temp\\a.txt").path.host, root_ / "TEMP" / "a.txt");
    // Neither file matches exactly, so the choice must not depend on the order the host lists them
    // in: 'A' (0x41) sorts before 'a' (0x61), and A.txt wins.
    EXPECT_EQ(Resolve("\\temp\\A.TXT").path.host, root_ / "TEMP" / "A.txt") << "byte-wise smallest match";
}

TEST_F(DevicePathTest, RootItself)
{
    for (const char* path : {"\\", "\\\\"}) {
        const auto result = Resolve(path);
        ASSERT_TRUE(result.ok()) << path;
        EXPECT_TRUE(result.path.isRoot);
        EXPECT_EQ(result.path.host, root_);
    }
    EXPECT_EQ(Resolve("").refusal, PathRefusal::InvalidName);
}

TEST_F(DevicePathTest, EveryEscapeAttemptIsRefused)
{
    // The length is given because the literal holds a NUL: 12 characters for \DataStorage, the NUL
    // and 5 for \..\x make 18. Without it the string would end at the NUL and name an ordinary
    // folder.
    const std::string withNul("\\DataStorage\0\\..\\x", 18);
    const std::string_view attempts[] = {
        "..", "\\..", "\\..\\x", "\\a\\..\\..\\b", "\\DataStorage\\..\\..\\outside\\passwd", ".\\x", "\\.\\x",
        "C:\\x", "c:x", "Z:", "/etc/passwd", "\\DataStorage/../x", "\\a/b", withNul,
    };
    for (std::string_view attempt : attempts) {
        const auto result = Resolve(attempt);
        EXPECT_EQ(result.refusal, PathRefusal::Escape) << attempt;
        EXPECT_FALSE(result.reason.empty()) << attempt;
    }
}

TEST_F(DevicePathTest, NamesCeDoesNotAllowAreRefused)
{
    // A colon after a single leading letter counts as a drive and so as an escape, but inside a
    // component it is a bad name. The last literal is split because \x01b would be read as the one
    // character 0x1B.
    for (std::string_view name : {"\\a*b", "\\a?b", "\\a:b", "\\a|b", "\\a<b", "\\a\"b", "\\a\x01" "b"}) {
        EXPECT_EQ(Resolve(name).refusal, PathRefusal::InvalidName) << name;
    }
    // The limit holds for one component, without its backslash: 256 characters fail, 255 pass.
    EXPECT_EQ(Resolve("\\" + std::string(256, 'x')).refusal, PathRefusal::InvalidName);
    EXPECT_TRUE(Resolve("\\" + std::string(255, 'x')).ok());
}

TEST_F(DevicePathTest, LinksLeavingTheRootAreRefused)
{
    fs::create_directory_symlink(outside_, root_ / "link");
    fs::create_symlink(outside_ / "passwd", root_ / "DataStorage" / "pw");
    // The link itself is refused, not just what lies behind it, and writing it in another case
    // does not get past the check.
    for (const char* path : {"\\link", "\\LINK\\passwd", "\\DataStorage\\pw"})
        EXPECT_EQ(Resolve(path).refusal, PathRefusal::Escape) << path;
}

TEST_F(DevicePathTest, LinksInsideTheRootAreFollowed)
{
    fs::create_directory_symlink(root_ / "DataStorage", root_ / "alias");
    const auto result = Resolve("\\Alias\\sconfig.cfg");
    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(result.path.host, root_ / "DataStorage" / "SConfig.cfg");
    EXPECT_FALSE(result.path.card);
}

TEST_F(DevicePathTest, BrokenLinksAreRefused)
{
    fs::create_symlink(root_ / "nowhere", root_ / "dangling");
    EXPECT_EQ(Resolve("\\dangling\\x").refusal, PathRefusal::BrokenLink);
}

TEST_F(DevicePathTest, MountedCardIsFollowedOutOfTheRoot)
{
    ASSERT_TRUE(unit::StorageCard::Mount(root_, unit::CardSlot::SdCard, card_).ok);
    const auto mountPoint = Resolve("\\SDMMC Disk");
    ASSERT_TRUE(mountPoint.ok()) << mountPoint.reason;
    // The mount point itself sets mountPoint; a path below it sets card instead. Here entry stays
    // at the link in the root while host is the folder it leads to.
    EXPECT_EQ(mountPoint.path.mountPoint, unit::CardSlot::SdCard);
    EXPECT_EQ(mountPoint.path.name, "SDMMC DISK");
    EXPECT_EQ(mountPoint.path.entry, root_ / "SDMMC DISK") << "the link itself";
    EXPECT_EQ(mountPoint.path.host, card_);

    const auto inside = Resolve("\\sdmmc disk\\trip\\TRIP.EXE");
    ASSERT_TRUE(inside.ok()) << inside.reason;
    EXPECT_EQ(inside.path.host, card_ / "TRIP" / "Trip.exe");
    EXPECT_EQ(inside.path.card, unit::CardSlot::SdCard);
    EXPECT_FALSE(inside.path.mountPoint);
}

TEST_F(DevicePathTest, LinksOnACardMustStayOnTheCard)
{
    ASSERT_TRUE(unit::StorageCard::Mount(root_, unit::CardSlot::SdCard, card_).ok);
    fs::create_directory_symlink(outside_, card_ / "esc");
    fs::create_directory_symlink(card_ / "TRIP", card_ / "trip2");
    // Below a mount the card's folder takes the place of the root as the boundary: esc leaves it,
    // trip2 stays within.
    EXPECT_EQ(Resolve("\\SDMMC DISK\\esc\\passwd").refusal, PathRefusal::Escape);
    EXPECT_TRUE(Resolve("\\SDMMC DISK\\trip2\\Trip.exe").path.exists);
}

// The mount name counts directly below the root; one level deeper the same link is judged by where
// it leads.
TEST_F(DevicePathTest, MountNamesDeeperInTheTreeAreOrdinaryLinks)
{
    fs::create_directories(root_ / "TEMP");
    fs::create_directory_symlink(outside_, root_ / "TEMP" / "SDMMC DISK");
    EXPECT_EQ(Resolve("\\TEMP\\SDMMC DISK\\passwd").refusal, PathRefusal::Escape);
}

TEST_F(DevicePathTest, PlainFolderNamedLikeAMountPointIsNoCard)
{
    fs::create_directories(root_ / "SDMMC DISK");
    const auto result = Resolve("\\SDMMC DISK");
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.path.mountPoint);
    EXPECT_FALSE(result.path.card);
}

TEST_F(DevicePathTest, MissingRootRefusesEverything)
{
    EXPECT_EQ(DevicePath(temp_.Path() / "absent").Resolve("\\x").refusal, PathRefusal::NoRoot);
}

TEST(StreamDeviceName, RecognisesDeviceNamesOnly)
{
    struct Case {
        const char* text;
        bool device;
        const char* prefix;
        int index;
    };
    // Accepted here are three letters, one to three digits and a colon, with the prefix kept in
    // the case given. COMX7: has a letter too many, CO7: one too few, and COM1234: a digit too
    // many.
    const Case cases[] = {
        {"COM7:", true, "COM", 7},      {"com12:", true, "com", 12}, {"GPS100:", true, "GPS", 100},
        {"COM7", false, "", 0},         {"COM:", false, "", 0},     {"COMX7:", false, "", 0},
        {"C:", false, "", 0},           {"\\COM7:", false, "", 0},  {"COM1234:", false, "", 0},
        {"CO7:", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto name = DevicePath::ParseStreamDevice(c.text);
        ASSERT_EQ(name.has_value(), c.device) << c.text;
        if (name) {
            EXPECT_EQ(name->prefix, c.prefix);
            EXPECT_EQ(name->index, c.index);
        }
    }
}

// The colon alone would make this a bad name, so device names need a refusal of their own.
TEST_F(DevicePathTest, StreamDevicesAreNotFiles)
{
    EXPECT_EQ(Resolve("COM7:").refusal, PathRefusal::StreamDevice);
}

}  // namespace
