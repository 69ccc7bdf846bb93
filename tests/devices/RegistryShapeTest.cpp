// Registries of hostile shapes: a key path far deeper than a key may lie, and a key with a hundred
// thousand sub-keys or values. Each must load (the deep section refused with its line, the rest
// kept), answer lookups, save, load again and be destroyed, without exhausting the stack.
#include "TempFolder.h"

#include <devices/RegistryFile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using unit::Registry;
using unit::RegistryFile;
using unit::RegistryRoot;

namespace {

const Registry::KeyId kMachine = Registry::RootKey(RegistryRoot::LocalMachine);

// "[HKEY_LOCAL_MACHINE\k\k\...]" with `depth` names below the root.
std::string DeepSection(std::size_t depth)
{
    std::string line = "[HKEY_LOCAL_MACHINE";
    line.reserve(line.size() + 2 * depth + 2);
    for (std::size_t i = 0; i < depth; ++i)
        line += "\\k";
    return line + "]\n\"InTheDeepKey\"=dword:00000001\n";
}

std::string Siblings(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "[HKEY_LOCAL_MACHINE\\Wide\\Key" + std::to_string(i) + "]\n";
    return text;
}

// The shape between two ordinary keys, so that what follows the shape is seen to load.
std::string Around(const std::string& shape)
{
    return "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Before]\n\"V\"=dword:00000001\n\n" + shape +
           "\n[HKEY_LOCAL_MACHINE\\After]\n\"V\"=dword:00000002\n";
}

bool HasDword(const Registry& registry, std::string_view path, DWORD expected)
{
    Registry::KeyId key = Registry::kNoKey;
    if (registry.OpenKey(kMachine, path, &key) != ERROR_SUCCESS)
        return false;
    const unit::RegistryValue* value = registry.FindValue(key, "V");
    DWORD number = 0;
    if (!value || value->data.size() != 4)
        return false;
    std::memcpy(&number, value->data.data(), 4);
    return number == expected;
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

struct DeepCase {
    std::size_t depth;
    const char* message;
};

// A section deeper than 512 levels is refused as one line; its value line has no key to go to.
TEST(RegistryShape, ASectionDeeperThanTheLimitIsRefusedWithItsLineAndTheRestLoads)
{
    for (const DeepCase& c : {DeepCase{300000, "the key is 300000 levels deep, more than the 512 a key may have"},
                              DeepCase{12000, "the key is 12000 levels deep, more than the 512 a key may have"},
                              DeepCase{513, "the key is 513 levels deep"}}) {
        TempFolder temp;
        const fs::path file = temp.Path() / "registry.reg";
        WriteText(file, Around(DeepSection(c.depth)));
        Registry registry;
        const unit::RegistryLoadResult result = RegistryFile::Load(file, registry);
        ASSERT_TRUE(result.readable) << result.error;
        ASSERT_EQ(result.problems.size(), 2u) << c.depth;
        EXPECT_EQ(result.problems[0].line, 6);
        EXPECT_NE(result.problems[0].message.find(c.message), std::string::npos) << result.problems[0].message;
        EXPECT_EQ(result.problems[1].line, 7);
        EXPECT_TRUE(HasDword(registry, "Before", 1));
        EXPECT_TRUE(HasDword(registry, "After", 2));
        EXPECT_EQ(registry.SubKeys(kMachine).size(), 2u) << "nothing of the deep path was created";
        // What the unit writes back holds no trace of the refused section and loads cleanly.
        ASSERT_TRUE(RegistryFile::Save(registry, file, nullptr));
        Registry again;
        EXPECT_TRUE(RegistryFile::Load(file, again).problems.empty());
        EXPECT_EQ(RegistryFile::Serialize(again), RegistryFile::Serialize(registry));
    }
}

TEST(RegistryShape, ASectionAtTheLimitLoadsAndSurvivesASave)
{
    Registry registry;
    EXPECT_TRUE(RegistryFile::Parse(Around(DeepSection(512)), registry).empty());
    Registry::KeyId deepest = Registry::kNoKey;
    std::string path;
    for (int i = 0; i < 512; ++i)
        path += "K\\";
    ASSERT_EQ(registry.OpenKey(kMachine, path, &deepest), ERROR_SUCCESS);
    EXPECT_EQ(registry.KeyDepth(deepest), 512u);
    EXPECT_NE(registry.FindValue(deepest, "intheDEEPkey"), nullptr);
    Registry again;
    EXPECT_TRUE(RegistryFile::Parse(RegistryFile::Serialize(registry), again).empty());
    EXPECT_EQ(RegistryFile::Serialize(again), RegistryFile::Serialize(registry));
}

TEST(RegistryShape, AHundredThousandSiblingsLoadSaveAndLoadAgain)
{
    TempFolder temp;
    const fs::path file = temp.Path() / "registry.reg";
    WriteText(file, Around(Siblings(100000)));
    Registry registry;
    const unit::RegistryLoadResult result = RegistryFile::Load(file, registry);
    EXPECT_TRUE(result.problems.empty());
    EXPECT_TRUE(HasDword(registry, "Before", 1));
    EXPECT_TRUE(HasDword(registry, "After", 2));
    Registry::KeyId wide = Registry::kNoKey;
    ASSERT_EQ(registry.OpenKey(kMachine, "WIDE", &wide), ERROR_SUCCESS);
    const std::vector<Registry::KeyId> keys = registry.SubKeys(wide);
    ASSERT_EQ(keys.size(), 100000u);
    EXPECT_EQ(registry.KeyName(keys.front()), "Key0");
    EXPECT_EQ(registry.KeyName(keys.back()), "Key99999") << "sub-keys stay in order of creation";
    Registry::KeyId found = Registry::kNoKey;
    ASSERT_EQ(registry.OpenKey(kMachine, "wide\\KEY54321", &found), ERROR_SUCCESS);
    EXPECT_EQ(registry.KeyName(found), "Key54321");

    std::string error;
    ASSERT_TRUE(RegistryFile::Save(registry, file, &error)) << error;
    Registry again;
    EXPECT_TRUE(RegistryFile::Load(file, again).problems.empty());
    EXPECT_EQ(RegistryFile::Serialize(again), RegistryFile::Serialize(registry));
    EXPECT_EQ(again.DeleteKey(kMachine, "Wide"), ERROR_SUCCESS);
    EXPECT_FALSE(again.IsKey(found));
}

TEST(RegistryShape, CreateKeyStopsAt512LevelsAndCreatesNothingDeeper)
{
    Registry registry;
    std::string chain;
    for (int i = 0; i < 500; ++i)
        chain += "\\L";
    Registry::KeyId at500 = Registry::kNoKey;
    ASSERT_EQ(registry.CreateKey(kMachine, chain, &at500), ERROR_SUCCESS);
    EXPECT_EQ(registry.KeyDepth(at500), 500u);
    const std::uint64_t revision = registry.Revision();
    Registry::KeyId key = Registry::kNoKey;
    // Counted from the key the path starts at: 500 + 13 is one level too many.
    EXPECT_EQ(registry.CreateKey(at500, "a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m", &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(registry.Revision(), revision);
    EXPECT_TRUE(registry.SubKeys(at500).empty());
    ASSERT_EQ(registry.CreateKey(at500, "\\a\\\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\", &key), ERROR_SUCCESS);
    EXPECT_EQ(registry.KeyDepth(key), 512u);
    EXPECT_EQ(registry.CreateKey(key, "one more", &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Registry::PathDepth("\\\\A\\B\\\\"), 2u);
    EXPECT_EQ(Registry::PathDepth(""), 0u);
    // The whole chain goes in one deletion.
    EXPECT_EQ(registry.DeleteKey(kMachine, "L"), ERROR_SUCCESS);
    EXPECT_FALSE(registry.IsKey(at500));
    EXPECT_TRUE(registry.SubKeys(kMachine).empty());
}

TEST(RegistryShape, AHundredThousandValuesInOneKeyKeepTheirOrderThroughDeletions)
{
    Registry registry;
    Registry::KeyId key = Registry::kNoKey;
    ASSERT_EQ(registry.CreateKey(kMachine, "Many", &key), ERROR_SUCCESS);
    const DWORD one = 1;
    for (int i = 0; i < 100000; ++i)
        registry.SetValue(key, "v" + std::to_string(i), REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    for (int i = 0; i < 100000; i += 2)
        ASSERT_EQ(registry.DeleteValue(key, "V" + std::to_string(i)), ERROR_SUCCESS);
    const std::vector<const unit::RegistryValue*> values = registry.Values(key);
    ASSERT_EQ(values.size(), 50000u);
    EXPECT_EQ(values.front()->name, "v1");
    EXPECT_EQ(values.back()->name, "v99999");
    EXPECT_EQ(registry.FindValue(key, "v2"), nullptr);
    EXPECT_NE(registry.FindValue(key, "V77777"), nullptr);
}

// Two chains of 512 keys with 255-byte names would write about 67 MB: more than a load accepts,
// so the save is refused and the file on disk stays the readable one.
TEST(RegistryShape, ASaveThatTheNextLoadWouldRefuseIsNotWritten)
{
    TempFolder temp;
    const fs::path file = temp.Path() / "registry.reg";
    WriteText(file, "REGEDIT4\n");
    Registry registry;
    for (const char first : {'a', 'b'}) {
        std::string path;
        for (int i = 0; i < 512; ++i)
            path += "\\" + std::string(255, i == 0 ? first : 'n');
        Registry::KeyId key = Registry::kNoKey;
        ASSERT_EQ(registry.CreateKey(kMachine, path, &key), ERROR_SUCCESS);
    }
    std::string error;
    EXPECT_FALSE(RegistryFile::Save(registry, file, &error));
    EXPECT_NE(error.find("more than the 67108864 a registry file may hold"), std::string::npos) << error;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "REGEDIT4\n");
}

}  // namespace
