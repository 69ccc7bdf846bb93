/*
 * Checks that a registry survives being written as REGEDIT4 text and read back, and that damaged
 * text costs only the lines at fault. Tests fill a Registry through Key and Set, pass it through
 * Serialize, Parse, Save or Load, and read it again with ValueBytes or by comparing two serialized
 * texts. Those that touch the disk work in a TempFolder of their own. The last test stands apart:
 * it formats single writes as trace lines and needs no Registry.
 */
#include "TempFolder.h"

#include <devices/RegistryFile.h>
#include <devices/RegistryTrace.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

namespace fs = std::filesystem;
using unit::Registry;
using unit::RegistryFile;
using unit::RegistryRoot;

namespace {

const Registry::KeyId kMachine = Registry::RootKey(RegistryRoot::LocalMachine);

Registry::KeyId Key(Registry& registry, std::string_view path, RegistryRoot root = RegistryRoot::LocalMachine)
{
    Registry::KeyId key = Registry::kNoKey;
    registry.CreateKey(Registry::RootKey(root), path, &key);
    return key;
}

// Stores exactly the bytes given, so a string goes in without a terminating zero and comes back
// from ValueBytes the same way. On failure the assertion leaves only this helper, not the calling
// test.
void Set(Registry& registry, Registry::KeyId key, std::string_view name, DWORD type, std::string_view bytes)
{
    ASSERT_EQ(registry.SetValue(key, name, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
}

std::string Dword(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Looks only under the local machine root. A missing key or value comes back as a marker text, so
// a comparison fails readably instead of following a null pointer; the type is then left as it
// was.
std::string ValueBytes(const Registry& registry, std::string_view keyPath, std::string_view name,
                       DWORD* type = nullptr)
{
    Registry::KeyId key = Registry::kNoKey;
    if (registry.OpenKey(kMachine, keyPath, &key) != ERROR_SUCCESS)
        return "<no key>";
    const unit::RegistryValue* value = registry.FindValue(key, name);
    if (!value)
        return "<no value>";
    if (type)
        *type = value->type;
    return std::string(value->data.begin(), value->data.end());
}

// The unit's own registry with one of every kind of value.
void FillUnitRegistry(Registry& registry)
{
    Set(registry, Key(registry, "\\Platform\\OS"), "ModelName", REG_SZ, "WE900QL");
    Key(registry, "\\SOFTWARE\\XLK");
    const Registry::KeyId gps = Key(registry, "Drivers\\BuiltIn\\GPS");
    Set(registry, gps, "Index", REG_DWORD, Dword(7));
    Set(registry, gps, "DbgMsgEnable", REG_DWORD, Dword(0xFFFFFFFFu));
    const Registry::KeyId odd = Key(registry, "Test\\Odd \"Names\"");
    Set(registry, odd, "", REG_SZ, "the default");
    Set(registry, odd, "Path \\ \"quoted\"", REG_SZ, "\\SDMMC DISK\\TRIP\\trip.cfg \"x\"");
    // A raw line break inside a string would split its line in the file, so the text form has to
    // encode it.
    Set(registry, odd, "Lines", REG_SZ, "first\r\nsecond");
    Set(registry, odd, "Korean", REG_SZ, "사용자매뉴얼");
    // The explicit length keeps the zero in the middle; built from the bare literal, the string
    // would end after one byte.
    Set(registry, odd, "Blob", REG_BINARY, std::string("\x01\x00\xff", 3));
    Set(registry, odd, "Long", REG_BINARY, std::string(60, '\x5a'));
    // Six bytes: a, zero, b, c and two zeros. The last one ends the list, and the literal's own
    // terminator isn't counted.
    Set(registry, odd, "Multi", REG_MULTI_SZ, std::string("a\0bc\0\0", 6));
    // ValueBytes cannot reach this root, so only the comparison of serialized texts shows whether
    // this value came through.
    Set(registry, Key(registry, "Software\\HX", RegistryRoot::CurrentUser), "Last", REG_DWORD, Dword(220));
}

// The serialized texts cover everything at once, but two texts could agree and both be wrong, so
// single values are then read back with their types.
TEST(RegistryFile, RoundTripThroughRegistryReg)
{
    TempFolder temp;
    const fs::path file = temp.Path() / "registry.reg";
    Registry original;
    FillUnitRegistry(original);
    std::string error;
    ASSERT_TRUE(RegistryFile::Save(original, file, &error)) << error;

    Registry loaded;
    const auto result = RegistryFile::Load(file, loaded);
    EXPECT_TRUE(result.found);
    // The streamed text is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(result.problems.empty()) << result.problems.front().line << ": " << result.problems.front().message;
    EXPECT_EQ(RegistryFile::Serialize(loaded), RegistryFile::Serialize(original));

    DWORD type = 0;
    EXPECT_EQ(ValueBytes(loaded, "platform\\os", "modelname", &type), "WE900QL");
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ValueBytes(loaded, "Drivers\\BuiltIn\\GPS", "Index", &type), Dword(7));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    Registry::KeyId xlk = Registry::kNoKey;
    EXPECT_EQ(loaded.OpenKey(kMachine, "SOFTWARE\\XLK", &xlk), ERROR_SUCCESS) << "an empty key survives";
    EXPECT_EQ(ValueBytes(loaded, "Test\\Odd \"Names\"", "Path \\ \"quoted\""), "\\SDMMC DISK\\TRIP\\trip.cfg \"x\"");
    EXPECT_EQ(ValueBytes(loaded, "Test\\Odd \"Names\"", "Lines"), "first\r\nsecond");
    EXPECT_EQ(ValueBytes(loaded, "Test\\Odd \"Names\"", "Korean"), "사용자매뉴얼");
    EXPECT_EQ(ValueBytes(loaded, "Test\\Odd \"Names\"", "Blob"), std::string("\x01\x00\xff", 3));
    EXPECT_EQ(ValueBytes(loaded, "Test\\Odd \"Names\"", "Long"), std::string(60, '\x5a'));
    EXPECT_EQ(ValueBytes(loaded, "Test\\Odd \"Names\"", "Multi", &type), std::string("a\0bc\0\0", 6));
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(ValueBytes(loaded, "Test\\Odd \"Names\"", ""), "the default");
}

// Pins the exact text. Parent keys get sections even without values, siblings come out sorted
// (Drivers, K, Platform) although Platform was created first, and a number has eight hex digits.
// The current user root holds nothing here and leaves no line.
TEST(RegistryFile, WritesTheFormatPeopleRead)
{
    Registry registry;
    Set(registry, Key(registry, "Platform\\OS"), "ModelName", REG_SZ, "WE900QL");
    Set(registry, Key(registry, "Drivers\\BuiltIn\\GPS"), "Index", REG_DWORD, Dword(7));
    Set(registry, Key(registry, "K"), "", REG_BINARY, "\x01\x02");
    EXPECT_EQ(RegistryFile::Serialize(registry),
              "REGEDIT4\n"
              "\n"
              "[HKEY_LOCAL_MACHINE\\Drivers]\n\n"
              "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn]\n\n"
              "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\GPS]\n"
              "\"Index\"=dword:00000007\n\n"
              "[HKEY_LOCAL_MACHINE\\K]\n"
              "@=hex:01,02\n\n"
              "[HKEY_LOCAL_MACHINE\\Platform]\n\n"
              "[HKEY_LOCAL_MACHINE\\Platform\\OS]\n"
              "\"ModelName\"=\"WE900QL\"\n\n");
}

// A type number of 10 or more reads back as the same type (it is written in hex, not decimal).
TEST(RegistryFile, ValueTypesAboveNineSurviveASaveAndALoad)
{
    Registry registry;
    const Registry::KeyId key = Key(registry, "K");
    // Type 11 is written as hex(b). Written in decimal as hex(11), it would read back as 17.
    Set(registry, key, "Q", 11, std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
    Set(registry, key, "Odd", 0x37, "\x41");
    const std::string saved = RegistryFile::Serialize(registry);
    EXPECT_NE(saved.find("\"Q\"=hex(b):01,00,00,00,00,00,00,00\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Odd\"=hex(37):41\n"), std::string::npos) << saved;

    Registry loaded;
    EXPECT_TRUE(RegistryFile::Parse(saved, loaded).empty());
    DWORD type = 0;
    EXPECT_EQ(ValueBytes(loaded, "K", "Q", &type), std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
    EXPECT_EQ(type, 11u);
    EXPECT_EQ(ValueBytes(loaded, "K", "Odd", &type), "\x41");
    EXPECT_EQ(type, 0x37u);
    EXPECT_EQ(RegistryFile::Serialize(loaded), saved);
}

// Both registries get the same content in opposite order and must still be written alike; no
// particular order is demanded. The spelling matches on both sides because a key keeps the letter
// case it was first given.
TEST(RegistryFile, SerializationDoesNotDependOnHistory)
{
    Registry a, b;
    Set(a, Key(a, "Zeta"), "b", REG_DWORD, Dword(2));
    Set(a, Key(a, "Zeta"), "A", REG_DWORD, Dword(1));
    Set(a, Key(a, "alpha"), "x", REG_SZ, "1");
    Set(b, Key(b, "alpha"), "x", REG_SZ, "1");
    Set(b, Key(b, "Zeta"), "A", REG_DWORD, Dword(1));
    Set(b, Key(b, "Zeta"), "b", REG_DWORD, Dword(2));
    EXPECT_EQ(RegistryFile::Serialize(a), RegistryFile::Serialize(b));
}

TEST(RegistryFile, DamagedLinesAreSkippedWithTheirLineNumbers)
{
    const std::string text =
        "REGEDIT4\r\n"                                  // 1
        "\r\n"                                          // 2
        "[HKEY_LOCAL_MACHINE\\Platform\\OS]\r\n"         // 3
        "\"ModelName\"=\"WE900QL\"\r\n"                 // 4
        "\"Broken\"=\"no end\r\n"                        // 5
        "garbage line\r\n"                              // 6
        "\"Index\"=dword:123456789\r\n"                 // 7
        "\"Bytes\"=hex:01,zz\r\n"                        // 8
        "; a comment\r\n"                               // 9
        "[HKEY_NOWHERE\\Key]\r\n"                         // 10
        "\"Lost\"=dword:00000001\r\n"                   // 11
        "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\GPS\r\n"   // 12
        "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\GPS]\r\n"  // 13
        "\"Index\"=dword:00000007\r\n"                  // 14
        "\"Big\"=hex:01,02,\\\r\n"                      // 15
        "  03,04\r\n"                                   // 16
        "\"Name\" dword:1\r\n"                          // 17
        "\"After\"=dword:00000002\r\n";                 // 18
    Registry registry;
    const auto problems = RegistryFile::Parse(text, registry);
    std::vector<int> lines;
    for (const auto& problem : problems)
        lines.push_back(problem.line);
    EXPECT_EQ(lines, (std::vector<int>{5, 6, 7, 8, 10, 11, 12, 17}));
    EXPECT_EQ(ValueBytes(registry, "Platform\\OS", "ModelName"), "WE900QL");
    EXPECT_EQ(ValueBytes(registry, "Drivers\\BuiltIn\\GPS", "Index"), Dword(7));
    EXPECT_EQ(ValueBytes(registry, "Drivers\\BuiltIn\\GPS", "Big"), "\x01\x02\x03\x04");
    EXPECT_EQ(ValueBytes(registry, "Drivers\\BuiltIn\\GPS", "After"), Dword(2)) << "parsing goes on after a bad line";
}

TEST(RegistryFile, MissingHeaderIsReportedButTheContentLoads)
{
    Registry registry;
    const auto problems = RegistryFile::Parse("[HKEY_LOCAL_MACHINE\\SOFTWARE\\XLK]\n\"On\"=dword:1\n", registry);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(ValueBytes(registry, "SOFTWARE\\XLK", "On"), Dword(1));
}

TEST(RegistryFile, DeletionLinesAsRegeditWritesThem)
{
    Registry registry;
    Set(registry, Key(registry, "Old\\Sub"), "x", REG_SZ, "1");
    Set(registry, Key(registry, "Keep"), "gone", REG_SZ, "1");
    const auto problems =
        RegistryFile::Parse("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\Old]\n[HKEY_LOCAL_MACHINE\\Keep]\n\"gone\"=-\n", registry);
    EXPECT_TRUE(problems.empty());
    // Looks for the parent: the minus before the key name removes the whole branch, Sub with it.
    EXPECT_EQ(ValueBytes(registry, "Old", "x"), "<no key>");
    EXPECT_EQ(ValueBytes(registry, "Keep", "gone"), "<no value>");
}

// A later Save writes only what was loaded, which would drop the unreadable X line for good. The
// copy keeps the file byte for byte.
TEST(RegistryFile, DamagedFileIsKeptBesideTheRegistry)
{
    TempFolder temp;
    const fs::path file = temp.Path() / "registry.reg";
    const std::string text = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=dword:zz\n\"Y\"=dword:1\n";
    WriteHostFile(file, text);
    Registry registry;
    const auto result = RegistryFile::Load(file, registry);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].line, 3);
    EXPECT_EQ(ReadHostFile(fs::path(file.string() + ".damaged")), text);
    EXPECT_EQ(ValueBytes(registry, "A", "Y"), Dword(1));
}

// Every command loads the registry: the kept copy is written once, not at each load, and again
// only when the damaged file has changed.
TEST(RegistryFile, DamagedCopyIsWrittenOnlyWhenItWouldChange)
{
    TempFolder temp;
    const fs::path file = temp.Path() / "registry.reg";
    const fs::path copy = file.string() + ".damaged";
    // Gives 0 for a file that doesn't exist. A file put in place by a rename has another inode
    // number than the one it replaces, so an unchanged number shows that the copy wasn't replaced.
    const auto inode = [](const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    WriteHostFile(file, "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=dword:zz\n");
    Registry first;
    RegistryFile::Load(file, first);
    const auto kept = inode(copy);
    // Without this, two missing copies would compare equal below as 0 and 0.
    ASSERT_NE(kept, 0u);
    Registry again;
    RegistryFile::Load(file, again);
    EXPECT_EQ(inode(copy), kept);

    // As long as the first text, so a comparison by size alone would miss the change. It has a bad
    // line too, since it is damage that makes Load keep a copy.
    const std::string changed = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\B]\n\"Y\"=dword:qq\n";
    WriteHostFile(file, changed);
    Registry third;
    RegistryFile::Load(file, third);
    EXPECT_EQ(ReadHostFile(copy), changed);
}

TEST(RegistryFile, LoadOfAMissingFileGivesAnEmptyRegistry)
{
    TempFolder temp;
    Registry registry;
    // Something for Load to clear: a missing file must not leave earlier content behind.
    Key(registry, "Leftover");
    const auto result = RegistryFile::Load(temp.Path() / "registry.reg", registry);
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(registry.SubKeys(kMachine).empty());
}

TEST(RegistryFile, SaveReplacesAtomicallyAndLeavesNoTemporaryFile)
{
    TempFolder temp;
    const fs::path file = temp.Path() / "registry.reg";
    WriteHostFile(file, "old contents");
    Registry registry;
    Set(registry, Key(registry, "A"), "v", REG_DWORD, Dword(5));
    std::string error;
    ASSERT_TRUE(RegistryFile::Save(registry, file, &error)) << error;
    EXPECT_EQ(ReadHostFile(file), RegistryFile::Serialize(registry));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.Path()))
        names.push_back(entry.path().filename().string());
    // Save may use a temporary file beside the target, but none may remain once it returns.
    EXPECT_EQ(names, std::vector<std::string>{"registry.reg"});

    // Save doesn't create a missing folder; it fails and puts a text in error.
    EXPECT_FALSE(RegistryFile::Save(registry, temp.Path() / "missing" / "registry.reg", &error));
    EXPECT_FALSE(error.empty());
}

TEST(RegistryTrace, FormatsEveryKindOfWrite)
{
    // The second number is above 2147483647, so a signed conversion would print -294967296.
    const DWORD seven = 7, big = 4000000000u;
    const BYTE blob[] = {0x01, 0xAB};
    // The untyped pointer lets one table hold numbers, strings and raw bytes. The REG_SZ sizes
    // count the terminating zero, which must not appear in the output.
    struct Case {
        const char* key;
        const char* value;
        DWORD type;
        const void* data;
        DWORD size;
        const char* expected;
    };
    // The line break in the fourth case comes out as \x0A, which keeps the trace to one line.
    // REG_MULTI_SZ has the number 7 and so gets hex(7), while plain binary gets hex alone.
    const Case cases[] = {
        {"Drivers\\BuiltIn\\GPS", "Index", REG_DWORD, &seven, 4, "reg Homedeck.exe Drivers\\BuiltIn\\GPS\\Index = 7"},
        {"\\SOFTWARE\\XLK", "State", REG_DWORD, &big, 4, "reg Homedeck.exe SOFTWARE\\XLK\\State = 4000000000"},
        {"\\Platform\\OS", "ModelName", REG_SZ, "WE900QL", 8, "reg Homedeck.exe Platform\\OS\\ModelName = \"WE900QL\""},
        {"K", "", REG_SZ, "a\nb", 4, "reg Homedeck.exe K\\@ = \"a\\x0Ab\""},
        {"K", "Blob", REG_BINARY, blob, 2, "reg Homedeck.exe K\\Blob = hex:01,ab"},
        {"K", "M", REG_MULTI_SZ, "a\0", 2, "reg Homedeck.exe K\\M = hex(7):61,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit::FormatRegistryWriteTrace("Homedeck.exe", c.key, c.value, c.type,
                                                 static_cast<const BYTE*>(c.data), c.size),
                  c.expected);
    }
}

}  // namespace
