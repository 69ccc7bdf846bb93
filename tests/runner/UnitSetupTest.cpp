// The set-up section applied to a unit root before boot: the registry, device files (on the
// card while it is in, in the device tree while it is out), cards and the power-on state.
#include "TempRoot.h"

#include "devices/RegistryFile.h"
#include "runner/UnitSetup.h"
#include "scenario/ScenarioParser.h"

#include <ce/winreg.h>

namespace sim {
namespace {

namespace fs = std::filesystem;

// Every test has its own root and its own UnitSetup on it. What a set-up line did is mostly
// checked on disk, not by asking the object that did it.
class UnitSetupTest : public TempRoot {
protected:
    void SetUp() override
    {
        // The base class goes first: it makes the folders and sets root_, which UnitRoot is built
        // from.
        TempRoot::SetUp();
        unitRoot.emplace(root_);
        setup.emplace(*unitRoot);
    }

    // Applies every line of a set-up text; the first error, or "".
    std::string apply(const std::string& text)
    {
        // A text that does not parse marks the test as failed, but the commands that were read are
        // still applied. Applying stops at the first error, and the lines before it keep their
        // effect.
        const ScenarioParseResult parsed = ScenarioParser::parse(text, "setup.scn");
        EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors.front().format());
        for (const ScenarioCommand& command : parsed.scenario.commands) {
            std::string error;
            if (!setup->apply(command, error)) {
                return error;
            }
        }
        return {};
    }

    // Loads registry.reg afresh on each call, so it sees what the set-up has written to disk. A
    // missing key or value gives null. Use the result before the next call to value or keyExists,
    // because both load into the same registry.
    const unit::RegistryValue* value(const std::string& key, const std::string& name, unit::RegistryRoot hive =
                                                                                          unit::RegistryRoot::LocalMachine)
    {
        unit::RegistryFile::Load(root_ / "registry.reg", registry);
        unit::Registry::KeyId id = unit::Registry::kNoKey;
        if (registry.OpenKey(unit::Registry::RootKey(hive), key, &id) != ERROR_SUCCESS) {
            return nullptr;
        }
        return registry.FindValue(id, name);
    }

    bool keyExists(const std::string& key)
    {
        unit::RegistryFile::Load(root_ / "registry.reg", registry);
        unit::Registry::KeyId id = unit::Registry::kNoKey;
        return registry.OpenKey(unit::Registry::RootKey(unit::RegistryRoot::LocalMachine), key, &id) == ERROR_SUCCESS;
    }

    // Optional, because root_ is not known until SetUp. Members are destroyed in reverse order, so
    // unitRoot outlives the setup built on it.
    std::optional<UnitRoot> unitRoot;
    std::optional<UnitSetup> setup;
    unit::Registry registry;
};

TEST_F(UnitSetupTest, WritesTheRegistryFile)
{
    // A key with no hive in front belongs to the local machine, with or without a leading
    // backslash, and HKEY_CURRENT_USER in front picks the other hive. The form with two dashes
    // makes a key without any value.
    ASSERT_EQ(apply("model \"WE800\"\n"
                    "registry \"Drivers\\BuiltIn\\GPS\" \"Index\" dword 9\n"
                    "registry \"\\SOFTWARE\\XLK\" \"State\" sz \"연결\"\n"
                    "registry \"HKEY_CURRENT_USER\\Test\" \"Flag\" dword 1\n"
                    "registry \"SOFTWARE\\Empty\" - -\n"),
              "");
    const unit::RegistryValue* model = value("Platform\\OS", "ModelName");
    ASSERT_NE(model, nullptr);
    // The root starts with another model name, so this shows a value replaced and not just added.
    EXPECT_EQ(model->Text(), "WE800");
    const unit::RegistryValue* index = value("Drivers\\BuiltIn\\GPS", "Index");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->type, static_cast<DWORD>(REG_DWORD));
    // A dword is stored with its lowest byte first, so 9 becomes 9, 0, 0, 0.
    EXPECT_EQ(index->data, (std::vector<BYTE>{9, 0, 0, 0}));
    const unit::RegistryValue* state = value("SOFTWARE\\XLK", "State");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Text(), "연결");
    EXPECT_NE(value("Test", "Flag", unit::RegistryRoot::CurrentUser), nullptr);
    // The hive's name must select the hive and not end up as a key of that name under the local
    // machine.
    EXPECT_EQ(value("HKEY_CURRENT_USER\\Test", "Flag"), nullptr);
    EXPECT_TRUE(keyExists("SOFTWARE\\Empty"));
}

TEST_F(UnitSetupTest, DeletesValuesAndKeysAndToleratesMissingOnes)
{
    // With a value name, delete takes that one value; without one, it takes the key and the keys
    // below it. Writing to XLK\Sub first makes XLK as well, so there is a subkey to go with it.
    // The lines for missing names must pass without an error.
    ASSERT_EQ(apply("registry \"SOFTWARE\\XLK\\Sub\" \"A\" dword 1\n"
                    "registry \"Platform\\OS\" \"ModelName\" delete\n"
                    "registry \"Platform\\OS\" \"NoSuchValue\" delete\n"
                    "registry \"SOFTWARE\\XLK\" delete\n"
                    "registry \"SOFTWARE\\NoSuchKey\" delete\n"),
              "");
    // The key stays although its only value is gone.
    EXPECT_TRUE(keyExists("Platform\\OS"));
    EXPECT_EQ(value("Platform\\OS", "ModelName"), nullptr);
    EXPECT_FALSE(keyExists("SOFTWARE\\XLK"));
    EXPECT_FALSE(keyExists("SOFTWARE\\XLK\\Sub"));
}

TEST_F(UnitSetupTest, CardFilesGoOnTheCardWhileItIsInAndIntoTheTreeWhileItIsOut)
{
    ASSERT_EQ(apply("file \"\\SDMMC DISK\\TRIP\\trip.cfg\" hex 01 02 ff\n"
                    "file \"\\DataStorage\\New\\Folder\\x.txt\" text \"a\\\"b\"\n"),
              "");
    // The device path goes through the link at SDMMC DISK, so the file is found on the card image.
    // Folders missing on the way are made.
    EXPECT_EQ(read(root_ / "cards" / "sd" / "TRIP" / "trip.cfg"), std::string("\x01\x02\xff", 3));
    EXPECT_EQ(read(root_ / "device" / "DataStorage" / "New" / "Folder" / "x.txt"), "a\"b");

    ASSERT_EQ(apply("card sd out\n"
                    "file \"\\SDMMC DISK\\TRIP\\other.cfg\" text \"x\"\n"),
              "");
    // With the card out, an ordinary folder stands where the link was, and files written to the
    // same device path stay in the device tree.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(root_ / "device" / "SDMMC DISK")));
    EXPECT_EQ(read(root_ / "device" / "SDMMC DISK" / "TRIP" / "other.cfg"), "x");
    EXPECT_FALSE(fs::exists(root_ / "cards" / "sd" / "TRIP" / "other.cfg"));
    // The card's own files stay on its image.
    EXPECT_TRUE(fs::exists(root_ / "cards" / "sd" / "TRIP" / "trip.cfg"));
}

TEST_F(UnitSetupTest, AbsentRemovesAFileButNeverAFolder)
{
    write(root_ / "device" / "DataStorage" / "SConfig.cfg", "old");
    ASSERT_EQ(apply("file \"\\DataStorage\\SConfig.cfg\" absent\nfile \"\\DataStorage\\Missing.cfg\" absent\n"), "");
    EXPECT_FALSE(fs::exists(root_ / "device" / "DataStorage" / "SConfig.cfg"));
    // Plain `absent` is for files: on a folder it is an error and the folder stays, while on a
    // missing file it counts as done.
    EXPECT_NE(apply("file \"\\DataStorage\" absent\n"), "");
    EXPECT_TRUE(fs::is_directory(root_ / "device" / "DataStorage"));
}

// The shapes of a damaged or hostile tree that scenarios try: a pipe, a folder in a file's
// place and no folder at all, a read-only file and a link out of the unit.
TEST_F(UnitSetupTest, FilesTakeTheShapesOfADamagedTree)
{
    const fs::path storage = root_ / "device" / "DataStorage";
    write(storage / "SConfig.cfg", "old");
    write(storage / "Homedeck.cfg", "home");
    // The folder line comes twice on purpose, since asking for a folder that is there already must
    // not be an error.
    ASSERT_EQ(apply("file \"\\DataStorage\\SConfig.cfg\" fifo\n"
                    "file \"\\DataStorage\\Homedeck.cfg\" readonly\n"
                    "file \"\\DataStorage\\Sub\\Folder\" folder\n"
                    "file \"\\DataStorage\\Sub\\Folder\" folder\n"
                    "file \"\\DataStorage\\Out\" link \"/tmp\"\n"),
              "");
    EXPECT_TRUE(fs::is_fifo(storage / "SConfig.cfg"));
    EXPECT_EQ(fs::status(storage / "Homedeck.cfg").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(fs::is_directory(storage / "Sub" / "Folder")) << "an existing folder is kept";
    EXPECT_EQ(fs::read_symlink(storage / "Out"), fs::path("/tmp"));
    EXPECT_NE(apply("file \"\\DataStorage\\Out\\x\" text \"through the link\"\n"), "")
        << "later lines do not write through a link out of the unit";

    // A file written over the pipe replaces it, never opens it.
    ASSERT_EQ(apply("file \"\\DataStorage\\SConfig.cfg\" text \"new\"\n"), "");
    EXPECT_EQ(read(storage / "SConfig.cfg"), "new");
    EXPECT_NE(apply("file \"\\DataStorage\\Sub\" fifo\n"), "") << "a folder is not replaced";

    // `folder absent` does remove a folder, here with everything in it, which frees the name for a
    // file in the second line.
    ASSERT_EQ(apply("file \"\\DataStorage\" folder absent\nfile \"\\DataStorage\" text \"a file\"\n"), "");
    EXPECT_EQ(read(root_ / "device" / "DataStorage"), "a file");
    EXPECT_NE(apply("file \"\\SDMMC DISK\" folder absent\n"), "") << "a card's mount point stays";
}

TEST_F(UnitSetupTest, PathsThatLeaveTheUnitAreRefused)
{
    // The link's target, base_, is the folder that holds the root, so a file written through it
    // would land beside the unit and not in it.
    fs::create_directory_symlink(base_, root_ / "device" / "Out");
    const std::string error = apply("file \"\\Out\\escaped.txt\" text \"x\"\n");
    EXPECT_NE(error, "");
    // An error alone is not enough: the refusal has to come before anything is written.
    EXPECT_FALSE(fs::exists(base_ / "escaped.txt"));
}

TEST_F(UnitSetupTest, RecordsThePowerOnState)
{
    ASSERT_EQ(apply("clock 2025-12-31 23:59:30\ncamera on 5\nbootversion 4\n"), "");
    // These lines are read back from the UnitSetup object, unlike the registry and the files,
    // which the other tests check on disk.
    const PowerOnState& state = setup->powerOn();
    ASSERT_TRUE(state.clock);
    EXPECT_EQ(*state.clock, (LocalDateTime{2025, 12, 31, 23, 59, 30}));
    EXPECT_EQ(state.rearCamera, 1);  // the status, whatever the detail
    EXPECT_EQ(state.bootVersion, 4u);
}

}  // namespace
}  // namespace sim
