/*
 * Checks the in-memory registry: keys found by path without regard to letter case, values set,
 * queried and deleted, and the Win32 result code for each outcome. The fixture gives each test a
 * new, empty Registry, filled through Create, SetString and SetDword. Key ids obtained that way
 * are then passed to the call under test, and the id of a deleted key has to be refused
 * afterwards.
 */
#include <devices/Registry.h>

#include <gtest/gtest.h>

#include <cstring>

using unit::Registry;
using unit::RegistryRoot;

namespace {

const Registry::KeyId kMachine = Registry::RootKey(RegistryRoot::LocalMachine);

class RegistryTest : public ::testing::Test {
protected:
    // Expects rather than asserts, since a gtest assertion can't leave a function that returns a
    // value. Creating a key that exists also succeeds and returns its id.
    Registry::KeyId Create(std::string_view path)
    {
        Registry::KeyId key = Registry::kNoKey;
        EXPECT_EQ(registry_.CreateKey(kMachine, path, &key), ERROR_SUCCESS) << path;
        return key;
    }
    // Stores the terminating zero as well, so WE900QL takes 8 bytes; the sizes in the query test
    // count on it.
    void SetString(Registry::KeyId key, std::string_view name, const char* text)
    {
        ASSERT_EQ(registry_.SetValue(key, name, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                     static_cast<DWORD>(std::strlen(text) + 1)),
                  ERROR_SUCCESS);
    }
    void SetDword(Registry::KeyId key, std::string_view name, DWORD value)
    {
        ASSERT_EQ(registry_.SetValue(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    }

    Registry registry_;
};

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheFirstSpelling)
{
    const Registry::KeyId os = Create("\\Platform\\OS");
    SetString(os, "ModelName", "WE900QL");
    Registry::KeyId again = Registry::kNoKey;
    // Starts as true so that the false checked below must come from CreateKey.
    bool created = true;
    ASSERT_EQ(registry_.CreateKey(kMachine, "PLATFORM\\os\\", &again, &created), ERROR_SUCCESS);
    EXPECT_EQ(again, os);
    EXPECT_FALSE(created);
    // Leading, doubled and trailing backslashes add no empty names to a path.
    for (const char* path : {"Platform\\OS", "\\platform\\os", "\\\\PLATFORM\\\\OS\\"}) {
        Registry::KeyId opened = Registry::kNoKey;
        ASSERT_EQ(registry_.OpenKey(kMachine, path, &opened), ERROR_SUCCESS) << path;
        EXPECT_EQ(opened, os) << path;
    }
    // Replaces the data of the existing value; its name keeps the first spelling.
    SetString(os, "MODELNAME", "ZA1100");
    ASSERT_EQ(registry_.Values(os).size(), 1u);
    EXPECT_EQ(registry_.Values(os)[0]->name, "ModelName");
    EXPECT_EQ(registry_.FindValue(os, "modelname")->Text(), "ZA1100");
    EXPECT_EQ(registry_.KeyPath(os), "HKEY_LOCAL_MACHINE\\Platform\\OS");
}

TEST_F(RegistryTest, OpeningAMissingKeyFails)
{
    Registry::KeyId key = Registry::kNoKey;
    EXPECT_EQ(registry_.OpenKey(kMachine, "Drivers\\BuiltIn\\GPS", &key), ERROR_FILE_NOT_FOUND);
    // An id that names no key is told apart from a path that isn't there.
    EXPECT_EQ(registry_.OpenKey(12345, "x", &key), ERROR_INVALID_HANDLE);
    Registry::KeyId same = Registry::kNoKey;
    // An empty path means the starting key itself.
    EXPECT_EQ(registry_.OpenKey(kMachine, "", &same), ERROR_SUCCESS);
    EXPECT_EQ(same, kMachine);
}

TEST_F(RegistryTest, TheTwoRootsAreSeparate)
{
    Registry::KeyId user = Registry::kNoKey;
    ASSERT_EQ(registry_.CreateKey(Registry::RootKey(RegistryRoot::CurrentUser), "SOFTWARE\\XLK", &user), ERROR_SUCCESS);
    Registry::KeyId key = Registry::kNoKey;
    EXPECT_EQ(registry_.OpenKey(kMachine, "SOFTWARE\\XLK", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Registry::RootForHandle(HKEY_LOCAL_MACHINE), RegistryRoot::LocalMachine);
    EXPECT_EQ(Registry::RootForHandle(HKEY_CURRENT_USER), RegistryRoot::CurrentUser);
    // This predefined handle has no root here, so the result is empty.
    EXPECT_FALSE(Registry::RootForHandle(HKEY_CLASSES_ROOT));
}

// RegQueryValueEx rules for one 7-character string ("WE900QL", 8 bytes with its terminator).
TEST_F(RegistryTest, QueryOfAStringFollowsTheBufferRules)
{
    const Registry::KeyId os = Create("Platform\\OS");
    SetString(os, "ModelName", "WE900QL");
    struct Case {
        DWORD capacity;
        LONG result;
        const char* written;  // what the buffer holds as a C string afterwards
    };
    // A short buffer still ends in a zero: with 7 bytes six characters fit, with 3 two, and with 1
    // only the terminator. Exactly 8 is enough.
    const Case cases[] = {
        {256, ERROR_SUCCESS, "WE900QL"},
        {8, ERROR_SUCCESS, "WE900QL"},
        {7, ERROR_MORE_DATA, "WE900Q"},
        {3, ERROR_MORE_DATA, "WE"},
        {1, ERROR_MORE_DATA, ""},
    };
    for (const Case& c : cases) {
        char buffer[300];
        // The fill makes a write just past the given capacity visible. The largest capacity, 256,
        // leaves the byte checked after it inside the 300-byte array.
        std::memset(buffer, 'X', sizeof buffer);
        DWORD type = 0, size = c.capacity;
        EXPECT_EQ(registry_.QueryValue(os, "ModelName", &type, reinterpret_cast<BYTE*>(buffer), &size), c.result)
            << c.capacity;
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        // Truncated or not, the call reports the full size, so a caller can try again with 8
        // bytes.
        EXPECT_EQ(size, 8u) << "the size needed, terminator included";
        EXPECT_STREQ(buffer, c.written) << c.capacity;
        EXPECT_EQ(buffer[c.capacity], 'X') << "nothing written past the caller's buffer";
    }
    DWORD size = 0;
    // Without a buffer the call only asks for the size, which counts as success. A buffer without
    // a size is refused below, as its capacity would be unknown.
    EXPECT_EQ(registry_.QueryValue(os, "ModelName", nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    char buffer[4];
    EXPECT_EQ(registry_.QueryValue(os, "ModelName", nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, StringsWithoutTerminatorAreTerminatedOnQuery)
{
    const Registry::KeyId key = Create("K");
    // Three bytes are stored, and the query adds a zero and reports 4. Without that zero the
    // buffer would read abcXXXX.
    ASSERT_EQ(registry_.SetValue(key, "Raw", REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
    char buffer[8] = "XXXXXXX";
    DWORD size = sizeof buffer;
    ASSERT_EQ(registry_.QueryValue(key, "Raw", nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(RegistryTest, BinaryAndDwordQueries)
{
    const Registry::KeyId gps = Create("Drivers\\BuiltIn\\GPS");
    SetDword(gps, "Index", 7);
    DWORD index = 0, size = 4, type = 0;
    ASSERT_EQ(registry_.QueryValue(gps, "index", &type, reinterpret_cast<BYTE*>(&index), &size), ERROR_SUCCESS);
    EXPECT_EQ(index, 7u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    // Too small for a DWORD: the call fails but reports the 4 bytes needed.
    size = 2;
    EXPECT_EQ(registry_.QueryValue(gps, "Index", &type, reinterpret_cast<BYTE*>(&index), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);

    const BYTE blob[] = {1, 2, 3, 0, 5};
    ASSERT_EQ(registry_.SetValue(gps, "Blob", REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    BYTE out[5] = {};
    size = sizeof out;
    ASSERT_EQ(registry_.QueryValue(gps, "Blob", &type, out, &size), ERROR_SUCCESS);
    // Compared with memcmp because a string comparison would stop at the zero in fourth place.
    EXPECT_EQ(std::memcmp(out, blob, sizeof blob), 0) << "binary data keeps its zero bytes";
    EXPECT_EQ(registry_.QueryValue(gps, "Missing", &type, out, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, BadValuesAreRefused)
{
    const Registry::KeyId key = Create("K");
    const BYTE two[2] = {1, 2};
    EXPECT_EQ(registry_.SetValue(key, "D", REG_DWORD, two, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(registry_.SetValue(key, "bad\nname", REG_BINARY, two, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(registry_.SetValue(key, "N", REG_BINARY, nullptr, 2), ERROR_INVALID_PARAMETER);
    Registry::KeyId created = Registry::kNoKey;
    // Written to a registry file, this name would end its section line and start a second one for
    // another key.
    EXPECT_EQ(registry_.CreateKey(kMachine, "a]\n[HKEY_LOCAL_MACHINE\\b", &created), ERROR_INVALID_PARAMETER);
    // One byte over the longest name allowed, 255.
    EXPECT_EQ(registry_.CreateKey(kMachine, std::string(256, 'k'), &created), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(registry_.Values(key).empty());
}

TEST_F(RegistryTest, DefaultValueHasTheEmptyName)
{
    const Registry::KeyId key = Create("K");
    SetString(key, "", "default");
    ASSERT_NE(registry_.FindValue(key, ""), nullptr);
    // Text leaves out the stored terminator.
    EXPECT_EQ(registry_.FindValue(key, "")->Text(), "default");
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubKeysAndInvalidatesThem)
{
    const Registry::KeyId xlk = Create("SOFTWARE\\XLK");
    const Registry::KeyId state = Create("SOFTWARE\\XLK\\State");
    SetDword(state, "Video", 1);
    EXPECT_EQ(registry_.DeleteKey(kMachine, "\\software\\xlk"), ERROR_SUCCESS);
    EXPECT_FALSE(registry_.IsKey(xlk));
    EXPECT_FALSE(registry_.IsKey(state));
    // The dead id decides the result here, not the null data passed with it.
    EXPECT_EQ(registry_.SetValue(state, "Video", REG_DWORD, nullptr, 0), ERROR_INVALID_HANDLE);
    Registry::KeyId key = Registry::kNoKey;
    EXPECT_EQ(registry_.OpenKey(kMachine, "SOFTWARE\\XLK", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry_.OpenKey(kMachine, "SOFTWARE", &key), ERROR_SUCCESS) << "the parent stays";
    EXPECT_EQ(registry_.DeleteKey(kMachine, "SOFTWARE\\XLK"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry_.DeleteKey(kMachine, ""), ERROR_INVALID_PARAMETER) << "a root is never deleted";
}

TEST_F(RegistryTest, DeleteValue)
{
    const Registry::KeyId key = Create("K");
    SetDword(key, "A", 1);
    EXPECT_EQ(registry_.DeleteValue(key, "a"), ERROR_SUCCESS);
    // The second deletion finds nothing and says so, rather than passing silently.
    EXPECT_EQ(registry_.DeleteValue(key, "a"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry_.FindValue(key, "A"), nullptr);
}

TEST_F(RegistryTest, RevisionGrowsOnlyWithChanges)
{
    // Only growth is checked, not the size of a step; equal readings mean that nothing changed in
    // between.
    const std::uint64_t start = registry_.Revision();
    const Registry::KeyId key = Create("K");
    const std::uint64_t afterCreate = registry_.Revision();
    EXPECT_GT(afterCreate, start);
    // Finds the existing K, since case is ignored, so the revision must stay.
    Create("k");
    Registry::KeyId opened = Registry::kNoKey;
    registry_.OpenKey(kMachine, "K", &opened);
    EXPECT_EQ(registry_.Revision(), afterCreate) << "opening or re-creating changes nothing";
    SetDword(key, "A", 1);
    EXPECT_GT(registry_.Revision(), afterCreate);
}

}  // namespace
