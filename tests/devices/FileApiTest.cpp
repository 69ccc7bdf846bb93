/*
 * Runs the Windows CE style file calls against a real folder tree and checks both their results
 * and the last error they leave. SetUp builds a unit root, a card image and an outside folder, and
 * points UNIT_ROOT at the root; the calls find the tree through that variable. Tests act through
 * device paths and then look at the host files directly, so a call cannot vouch for itself. Last
 * errors are read right after the call they belong to, since a later call may replace them.
 * Refused escapes must also leave a line in the debug log.
 */
#include "TempFolder.h"
#include "TestDebugLog.h"

#include <cefiles/FileHandles.h>
#include <ce/unit_paths.h>
#include <ce/windows.h>
#include <devices/StorageCard.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// A unit root with a few files, a card image beside it, and UNIT_ROOT pointing at it.
class FileApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::canonical(temp_.Path()) / "unit";
        card_ = fs::canonical(temp_.Path()) / "cards" / "sd";
        // Both the size and the bytes matter later: the find test reads back 96 as the file size,
        // and the copy test compares the whole content.
        WriteHostFile(root_ / "DataStorage" / "SConfig.cfg", std::string(96, '\x01'));
        WriteHostFile(root_ / "DataStorage" / "Homedeck.cfg", "home");
        WriteHostFile(root_ / "DataStorage" / "notes", "no extension");
        fs::create_directories(root_ / "RAMDISK");
        WriteHostFile(card_ / "TRIP" / "Trip.exe", "program = standin\n");
        WriteHostFile(card_ / "Manual" / "NaviManual3D.csd", "manual");
        WriteHostFile(temp_.Path() / "outside" / "secret", "secret");
        ::setenv("UNIT_ROOT", root_.c_str(), 1);
        // Empties the log, so that a test counting lines sees just those its own calls wrote.
        TakeDebugLog();
    }
    // The environment belongs to the process, so the variable would otherwise outlive the
    // temporary folder it points into.
    void TearDown() override { ::unsetenv("UNIT_ROOT"); }

    // ASSERT_TRUE returns from the enclosing function, which is why this helper is void; it leaves
    // the helper, not the calling test.
    void MountSd() { ASSERT_TRUE(unit::StorageCard::Mount(root_, unit::CardSlot::SdCard, card_).ok); }

    // Varies just access and disposition; the share mode is 0 and there are no security attributes
    // or template. Whoever gets a handle must close it.
    HANDLE Open(const char* path, DWORD access, DWORD disposition)
    {
        return CreateFile(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Collects the names in the order the search delivers them, so comparing with a list also
    // checks the sorting. A failed search gives an empty list and leaves its last error for the
    // caller.
    std::vector<std::string> Find(const char* pattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATA data{};
        HANDLE find = FindFirstFile(pattern, &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            names.emplace_back(data.cFileName);
        while (FindNextFile(find, &data));
        // Checked before FindClose, which could change the last error. It shows the loop ended
        // because the matches ran out and not because of some failure.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    TempFolder temp_;
    fs::path root_, card_;
};

TEST_F(FileApiTest, StreamsOpenByDevicePathWithoutRegardToCase)
{
    FILE* in = _tfopen("\\datastorage\\HOMEDECK.CFG", "rb");
    ASSERT_NE(in, nullptr);
    char text[8] = {};
    // Eight bytes are asked for and four exist; the zeroed buffer keeps the text terminated for
    // the comparison that follows.
    EXPECT_EQ(std::fread(text, 1, sizeof text, in), 4u);
    EXPECT_STREQ(text, "home");
    std::fclose(in);

    // The file does not exist yet, so its name is stored as written here, while the folder keeps
    // its stored name. The text mode must not turn the line end into CR LF: the host file is
    // compared with "10\n".
    FILE* out = _tfopen("\\DATASTORAGE\\Trip.Cfg", "wt");
    ASSERT_NE(out, nullptr);
    std::fputs("10\n", out);
    std::fclose(out);
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "Trip.Cfg"), "10\n") << "a new file keeps the case given";

    // Has to find the stored Trip.Cfg. If the case were taken literally, a second file would
    // appear and the first would still hold just "10\n".
    FILE* append = _tfopen("\\DataStorage\\trip.cfg", "a+");
    ASSERT_NE(append, nullptr);
    std::fputs("20\n", append);
    std::fclose(append);
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "Trip.Cfg"), "10\n20\n");
}

TEST_F(FileApiTest, StreamFailuresSetTheLastError)
{
    struct Case {
        const char* path;
        const char* mode;
        DWORD error;
    };
    // The first two rows separate a missing file from a missing folder. For modes, "q" has an
    // unknown first letter and "rz" a known one followed by an unknown one; both fail although the
    // file exists.
    const Case cases[] = {
        {"\\DataStorage\\missing.cfg", "rb", ERROR_FILE_NOT_FOUND},
        {"\\NoFolder\\new.cfg", "wb", ERROR_PATH_NOT_FOUND},
        {"\\DataStorage", "rb", ERROR_ACCESS_DENIED},
        {"\\DataStorage\\SConfig.cfg", "q", ERROR_INVALID_PARAMETER},
        {"\\DataStorage\\SConfig.cfg", "rz", ERROR_INVALID_PARAMETER},
        {"\\..\\outside\\secret", "rb", ERROR_ACCESS_DENIED},
        {"COM7:", "rb", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        // Cleared on each round, so an error left by the row before cannot pass for this row's.
        SetLastError(0);
        EXPECT_EQ(_tfopen(c.path, c.mode), nullptr) << c.path << " " << c.mode;
        EXPECT_EQ(GetLastError(), c.error) << c.path << " " << c.mode;
    }
    // A null path or mode must give a null stream and not crash; no last error is expected of it
    // here.
    EXPECT_EQ(_tfopen(nullptr, "rb"), nullptr);
    EXPECT_EQ(_tfopen("\\x", nullptr), nullptr);
}

TEST_F(FileApiTest, EscapesAreRefusedAndLogged)
{
    fs::create_directory_symlink(temp_.Path() / "outside", root_ / "link");
    const char* attempts[] = {"\\..\\outside\\secret", "C:\\x", "/etc/passwd", "\\a\\..\\..\\b", "\\link\\secret"};
    for (const char* attempt : attempts) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributes(attempt), INVALID_FILE_ATTRIBUTES) << attempt;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << attempt;
        // Taking the log on each round allows the exact count: one refused call writes one line,
        // and that line quotes the path as the caller wrote it.
        const auto log = TakeDebugLog();
        ASSERT_EQ(log.size(), 1u) << attempt;
        EXPECT_NE(log[0].find(attempt), std::string::npos) << log[0];
    }
    EXPECT_FALSE(HostPathForDevicePath("\\..\\outside"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Also empties the log of the line from the refused conversion above.
    EXPECT_FALSE(TakeDebugLog().empty());
    EXPECT_EQ(Find("\\*"), (std::vector<std::string>{"DataStorage", "RAMDISK"})) << "the escaping link is not listed";
}

TEST_F(FileApiTest, HostPathForDevicePathMapsCase)
{
    // A name that exists comes back in its stored case. A missing one, such as New.bmp, still gets
    // a host path, in the case given.
    EXPECT_EQ(HostPathForDevicePath("\\DATASTORAGE\\sconfig.cfg"), root_ / "DataStorage" / "SConfig.cfg");
    EXPECT_EQ(HostPathForDevicePath("\\DataStorage\\New.bmp"), root_ / "DataStorage" / "New.bmp");
}

TEST_F(FileApiTest, CreateFileDispositions)
{
    struct Case {
        const char* path;
        DWORD disposition;
        bool opens;
        DWORD error;
    };
    // The rows share one tree and run in order, so missing.cfg has to stay missing after its first
    // failed open. OPEN_ALWAYS and CREATE_ALWAYS succeed on an existing file and still report
    // ERROR_ALREADY_EXISTS; callers use that to tell an opened file from a new one.
    const Case cases[] = {
        {"\\DataStorage\\homedeck.cfg", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"\\DataStorage\\new1.cfg", CREATE_NEW, true, ERROR_SUCCESS},
        {"\\DataStorage\\missing.cfg", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"\\DataStorage\\missing.cfg", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"\\Missing\\x.cfg", OPEN_ALWAYS, false, ERROR_PATH_NOT_FOUND},
        {"\\DataStorage\\homedeck.cfg", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"\\DataStorage\\new2.cfg", OPEN_ALWAYS, true, ERROR_SUCCESS},
        {"\\DataStorage\\notes", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"\\DataStorage", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
        {"\\DataStorage\\homedeck.cfg", 99, false, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // A value no row expects: the rows with ERROR_SUCCESS pass only if the call itself resets
        // the last error on success.
        SetLastError(12345);
        const HANDLE file = Open(c.path, GENERIC_READ | GENERIC_WRITE, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.path << " " << c.disposition;
        EXPECT_EQ(GetLastError(), c.error) << c.path << " " << c.disposition;
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseFileHandle(file));
        }
    }
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "notes"), "") << "CREATE_ALWAYS empties the file";
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "Homedeck.cfg"), "home") << "OPEN_ALWAYS keeps it";
}

TEST_F(FileApiTest, ReadWriteSeekAndTruncateThroughAHandle)
{
    const HANDLE file = Open("\\RAMDISK\\PlayList.m3u", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(IsFileHandle(file));
    // The top byte of the handle value must be 0x40. The made-up device handle 0x1234 used further
    // down lies outside that range, and IsFileHandle must say no to it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file) & 0xFF000000u, 0x40000000u);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);
    // Ten bytes were written, so four back from the end is position 6, and the next read gets
    // "6789" although it asks for 16 bytes.
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 4u);
    EXPECT_STREQ(buffer, "6789");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u) << "reading at the end succeeds with nothing";

    EXPECT_EQ(SetFilePointer(file, 3, nullptr, FILE_BEGIN), 3u);
    // Relative to the position just set: 3 + 2 = 5. SetEndOfFile cuts at the current position, so
    // these two seeks decide the new length.
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_CURRENT), 5u);
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);

    // A position before the start is refused with an error of its own instead of being clamped to
    // 0.
    EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // With a high part the offset is 1 * 2^32 + 0, so the low half returned is 0 and the high half
    // comes back through the pointer. Seeking past the end does not lengthen the file: the final
    // check still finds five bytes.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u) << "with a high part: 4 GiB";
    EXPECT_EQ(high, 1);
    // FILE_BEGIN, FILE_CURRENT and FILE_END are 0, 1 and 2, so 7 is no valid starting point.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    EXPECT_TRUE(CloseFileHandle(file));
    EXPECT_FALSE(IsFileHandle(file));
    // A closed handle must stay unknown: both a second close and a read through it fail with
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(CloseFileHandle(file)) << "closing twice";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(ReadHostFile(root_ / "RAMDISK" / "PlayList.m3u"), "01234");
}

TEST_F(FileApiTest, HandlesHonourTheirAccess)
{
    const HANDLE reader = Open("\\DataStorage\\Homedeck.cfg", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Starts at a value other than 0, so the check below proves that a refused write sets the
    // count to 0.
    DWORD done = 7;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(SetEndOfFile(reader));
    CloseFileHandle(reader);

    // Write access does not include reading, just as the reader above could neither write nor
    // truncate.
    const HANDLE writer = Open("\\DataStorage\\Homedeck.cfg", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char buffer[4];
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseFileHandle(writer);

    fs::permissions(root_ / "DataStorage" / "notes", fs::perms::owner_read);
    EXPECT_EQ(Open("\\DataStorage\\notes", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // On a POSIX host, deleting depends on the folder's permissions and not on the file's, so this
    // refusal has to come from DeleteFile looking at the file itself.
    EXPECT_FALSE(DeleteFile("\\DataStorage\\notes"));
    EXPECT_TRUE(fs::exists(root_ / "DataStorage" / "notes"));
}

// Plays the part of a device driver's open call. It knows one port and one disposition, so a
// success also proves that the name, colon included, and the disposition arrive unchanged. The
// handle it returns stands for nothing and must not be read or closed.
HANDLE WINAPI FakeGpsOpen(LPCSTR name, DWORD, DWORD, DWORD disposition, DWORD)
{
    if (std::strcmp(name, "COM7:") == 0 && disposition == OPEN_EXISTING)
        return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x1234));
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

TEST_F(FileApiTest, StreamDevicesGoToTheInstalledOpener)
{
    // With no opener installed a device name is simply not found, the same error the opener gives
    // for a port it does not know.
    EXPECT_EQ(Open("COM7:", 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    SetStreamDeviceOpener(FakeGpsOpen);
    EXPECT_EQ(Open("COM7:", 0, OPEN_EXISTING), reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x1234)));
    EXPECT_EQ(Open("COM6:", 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // The opener is set through a free function and not held by the fixture, so it is taken out
    // again before other tests run.
    SetStreamDeviceOpener(nullptr);
    EXPECT_FALSE(IsFileHandle(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x1234))));
    EXPECT_FALSE(IsFileHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(IsFileHandle(nullptr));
}

TEST_F(FileApiTest, FindMatchesWildcardsWithoutRegardToCase)
{
    EXPECT_EQ(Find("\\DATASTORAGE\\*.CFG"), (std::vector<std::string>{"Homedeck.cfg", "SConfig.cfg"}));
    // The pattern *.* also matches "notes", which has no dot. The order ignores case: by byte
    // values SConfig.cfg would come before notes, since 'S' is 0x53 and 'n' is 0x6E.
    EXPECT_EQ(Find("\\datastorage\\*.*"), (std::vector<std::string>{"Homedeck.cfg", "notes", "SConfig.cfg"}));
    EXPECT_EQ(Find("\\datastorage\\s?onfig.*"), (std::vector<std::string>{"SConfig.cfg"}));
    EXPECT_EQ(Find("*"), (std::vector<std::string>{"DataStorage", "RAMDISK"})) << "a pattern without folder: the root";
    EXPECT_EQ(Find("\\DataStorage\\HOMEDECK.CFG"), std::vector<std::string>{"Homedeck.cfg"})
        << "without wildcards: the name as stored";

    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile("\\DataStorage\\sconfig.cfg", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 96u);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    // A FILETIME counts 100 ns steps from 1601, so a present-day date needs the high half; 0 there
    // would mean the time was not filled in.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    // A name without wildcards has a single match, so the first step onward already ends the
    // search.
    EXPECT_FALSE(FindNextFile(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileApiTest, FindFailures)
{
    struct Case {
        const char* pattern;
        DWORD error;
    };
    // ERROR_PATH_NOT_FOUND means the folder to search is missing or is a file;
    // ERROR_FILE_NOT_FOUND means the folder is there but nothing in it matches. A trailing
    // backslash leaves no name to look for and falls under the second. Paths above the root are
    // denied, with or without a wildcard.
    const Case cases[] = {
        {"\\DataStorage\\*.bmp", ERROR_FILE_NOT_FOUND},
        {"\\DataStorage\\absent.cfg", ERROR_FILE_NOT_FOUND},
        {"\\NoFolder\\*", ERROR_PATH_NOT_FOUND},
        {"\\NoFolder\\x", ERROR_PATH_NOT_FOUND},
        {"\\DataStorage\\SConfig.cfg\\*", ERROR_PATH_NOT_FOUND},
        {"\\DataStorage\\", ERROR_FILE_NOT_FOUND},
        {"\\..", ERROR_ACCESS_DENIED},
        {"\\..\\*", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATA data{};
        EXPECT_EQ(FindFirstFile(c.pattern, &data), INVALID_HANDLE_VALUE) << c.pattern;
        EXPECT_EQ(GetLastError(), c.error) << c.pattern;
    }
}

TEST_F(FileApiTest, MountedCardAndPlainFolderAreToldApart)
{
    fs::create_directories(root_ / "SDMMC DISK");
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile("\\SDMMC DISK", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "SDMMC DISK");
    // 0x10 is the directory attribute alone. The mounted card below gives 0x110, which adds 0x100,
    // the temporary attribute; that bit is how a program tells a card from a leftover folder of
    // the same name.
    EXPECT_EQ(data.dwFileAttributes, 0x10u);
    FindClose(find);
    // Frees the name, because mounting puts a link in its place.
    fs::remove(root_ / "SDMMC DISK");

    MountSd();
    find = FindFirstFile("\\sdmmc disk", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "SDMMC DISK");
    EXPECT_EQ(data.dwFileAttributes, 0x110u);
    FindClose(find);
    EXPECT_EQ(GetFileAttributes("\\SDMMC Disk"), 0x110u);
    // The extra bit belongs to the mount point alone: folders on the card give 0x10 and files
    // 0x20, as in the rest of the tree.
    EXPECT_EQ(GetFileAttributes("\\SDMMC Disk\\Manual"), 0x10u);
    EXPECT_EQ(GetFileAttributes("\\SDMMC DISK\\TRIP\\Trip.exe"), 0x20u);
    EXPECT_EQ(GetFileAttributes("\\"), 0x10u);
    EXPECT_EQ(Find("\\*"), (std::vector<std::string>{"DataStorage", "RAMDISK", "SDMMC DISK"}));
    EXPECT_EQ(Find("\\SDMMC Disk\\Manual\\*.csd"), std::vector<std::string>{"NaviManual3D.csd"});
}

// Which error is set depends on where the path breaks off: at its last name, or already at a
// folder before it.
TEST_F(FileApiTest, AttributesOfMissingPaths)
{
    EXPECT_EQ(GetFileAttributes("\\DataStorage\\absent"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes("\\Absent\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileApiTest, CopyFileHonoursFailIfExists)
{
    EXPECT_FALSE(CopyFile("\\datastorage\\sconfig.cfg", "\\DataStorage\\Homedeck.cfg", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "Homedeck.cfg"), "home");

    ASSERT_TRUE(CopyFile("\\datastorage\\sconfig.cfg", "\\SConfig.cfg", TRUE));
    EXPECT_EQ(ReadHostFile(root_ / "SConfig.cfg"), std::string(96, '\x01'));
    // The target is found as SConfig.cfg despite the other spelling, so the copy replaces that
    // file and no second one appears beside it.
    ASSERT_TRUE(CopyFile("\\DataStorage\\Homedeck.cfg", "\\sconfig.CFG", FALSE));
    EXPECT_EQ(ReadHostFile(root_ / "SConfig.cfg"), "home") << "overwritten under its stored name";
    EXPECT_FALSE(fs::exists(root_ / "sconfig.CFG"));

    // Source and target are one file under two spellings. Comparing the strings would miss that,
    // and opening the target for writing would empty the source before it was read.
    EXPECT_FALSE(CopyFile("\\DataStorage\\Homedeck.cfg", "\\DATASTORAGE\\HOMEDECK.CFG", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "Homedeck.cfg"), "home") << "a copy onto itself loses nothing";

    EXPECT_FALSE(CopyFile("\\DataStorage\\absent", "\\x", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(CopyFile("\\DataStorage", "\\x", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CopyFile("\\DataStorage\\notes", "\\None\\x", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(CopyFile("\\DataStorage\\notes", "\\RAMDISK", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    std::vector<std::string> leftovers;
    // Lists the host folder directly, so temporary files that the API might hide would show up.
    // The entries are sorted first because directory_iterator gives no fixed order. The refused
    // copies to "\x" must not have left a file either.
    for (const auto& entry : fs::directory_iterator(root_))
        leftovers.push_back(entry.path().filename().string());
    std::sort(leftovers.begin(), leftovers.end());
    EXPECT_EQ(leftovers, (std::vector<std::string>{"DataStorage", "RAMDISK", "SConfig.cfg"})) << "no temporary files";
}

TEST_F(FileApiTest, MoveFileRenamesFilesAndFolders)
{
    ASSERT_TRUE(MoveFile("\\datastorage\\notes", "\\RAMDISK\\Notes.txt"));
    EXPECT_EQ(ReadHostFile(root_ / "RAMDISK" / "Notes.txt"), "no extension");
    EXPECT_FALSE(fs::exists(root_ / "DataStorage" / "notes"));

    EXPECT_FALSE(MoveFile("\\RAMDISK\\Notes.txt", "\\datastorage\\HOMEDECK.cfg"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    // Looking up the target finds the source itself under its old spelling; that must not count as
    // a file in the way.
    ASSERT_TRUE(MoveFile("\\RAMDISK\\Notes.txt", "\\ramdisk\\NOTES.TXT")) << "a change of case only";
    EXPECT_TRUE(fs::exists(root_ / "RAMDISK" / "NOTES.TXT"));
    EXPECT_FALSE(fs::exists(root_ / "RAMDISK" / "Notes.txt"));

    // Moving a folder takes its content along, which the file found under TEMP shows.
    ASSERT_TRUE(MoveFile("\\RAMDISK", "\\TEMP"));
    EXPECT_TRUE(fs::is_regular_file(root_ / "TEMP" / "NOTES.TXT"));
    // A folder cannot be moved below itself; the test expects the failure but no particular error.
    EXPECT_FALSE(MoveFile("\\TEMP", "\\TEMP\\Inside"));
    EXPECT_FALSE(MoveFile("\\absent", "\\x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(MoveFile("\\TEMP\\NOTES.TXT", "\\None\\x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileApiTest, MoveFileExReplacesFilesOnlyWhenAsked)
{
    WriteHostFile(root_ / "DataStorage" / "SConfig.new", "fresh");
    EXPECT_FALSE(MoveFileEx("\\DataStorage\\SConfig.new", "\\DataStorage\\sconfig.cfg", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Asked for as sconfig.cfg, the target keeps its stored name SConfig.cfg: the lookup decides
    // which file is replaced, and the spelling in the call is dropped.
    ASSERT_TRUE(MoveFileEx("\\DataStorage\\SConfig.new", "\\DataStorage\\sconfig.cfg",
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "SConfig.cfg"), "fresh") << "replaced under its stored name";
    EXPECT_FALSE(fs::exists(root_ / "DataStorage" / "SConfig.new"));
    EXPECT_FALSE(fs::exists(root_ / "DataStorage" / "sconfig.cfg"));

    EXPECT_FALSE(MoveFileEx("\\DataStorage\\notes", "\\RAMDISK", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "a folder is never replaced";
    EXPECT_FALSE(MoveFileEx("\\RAMDISK", "\\DataStorage\\notes", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "nor a file by a folder";
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "notes"), "no extension");
    // The target "\x" is free and the source exists, so the flag alone causes the refusal: 0x4 is
    // neither of the two flags used above.
    EXPECT_FALSE(MoveFileEx("\\DataStorage\\notes", "\\x", 0x4));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileApiTest, FilesMoveOntoAndOffTheCard)
{
    MountSd();
    // The card's folder lies outside the unit root on the host, so the file crosses from one tree
    // to the other; the host path below shows where it ended up.
    ASSERT_TRUE(MoveFile("\\DataStorage\\notes", "\\SDMMC DISK\\TRIP\\notes"));
    EXPECT_EQ(ReadHostFile(card_ / "TRIP" / "notes"), "no extension");
    // Renaming the mount point would take the link away from the name the card is looked up by, so
    // it is refused and the card must still count as mounted.
    EXPECT_FALSE(MoveFile("\\SDMMC DISK", "\\Card"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(unit::StorageCard::IsMounted(root_, unit::CardSlot::SdCard));
}

TEST_F(FileApiTest, FoldersAreCreatedAndRemovedOnlyWhenEmpty)
{
    ASSERT_TRUE(CreateDirectory("\\ResidentFlash", nullptr));
    ASSERT_TRUE(CreateDirectory("\\residentflash\\Apps", nullptr));
    EXPECT_TRUE(fs::is_directory(root_ / "ResidentFlash" / "Apps"));
    EXPECT_FALSE(CreateDirectory("\\RESIDENTFLASH", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // One call creates one level: A is missing, so B cannot be made and A is not made on the way.
    EXPECT_FALSE(CreateDirectory("\\A\\B", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    // Removal is not recursive. The inner folder has to go first, as the two successful calls
    // further down do.
    EXPECT_FALSE(RemoveDirectory("\\ResidentFlash"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(fs::is_directory(root_ / "ResidentFlash" / "Apps"));
    // A file gives ERROR_DIRECTORY, not a missing-path error, since the name exists but is no
    // folder.
    EXPECT_FALSE(RemoveDirectory("\\DataStorage\\SConfig.cfg"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_FALSE(RemoveDirectory("\\"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(RemoveDirectory("\\RESIDENTFLASH\\APPS"));
    ASSERT_TRUE(RemoveDirectory("\\ResidentFlash"));
    EXPECT_FALSE(fs::exists(root_ / "ResidentFlash"));
    EXPECT_FALSE(RemoveDirectory("\\ResidentFlash"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Homedeck removes "\SDMMC DISK" and some folders on it when the card goes: with the card still
// mounted, the mount point must stay and the card must keep its folders.
TEST_F(FileApiTest, RemovingTheMountPointOfAMountedCardIsRefused)
{
    // Emptied on the host before mounting, so that the refusal cannot come from
    // ERROR_DIR_NOT_EMPTY; what protects an empty card is that it is mounted.
    fs::remove_all(card_);
    fs::create_directories(card_);
    MountSd();
    EXPECT_FALSE(RemoveDirectory("\\SDMMC DISK"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(fs::is_directory(card_));
    EXPECT_TRUE(unit::StorageCard::IsMounted(root_, unit::CardSlot::SdCard));
    // On the host the mount point is a link, which a plain file deletion would remove, and the
    // card with it; DeleteFile therefore has to refuse as well.
    EXPECT_FALSE(DeleteFile("\\SDMMC DISK"));

    ASSERT_TRUE(unit::StorageCard::Unmount(root_, unit::CardSlot::SdCard).ok);
    // Succeeds only if unmounting took the link away; otherwise the name would still be in use.
    ASSERT_TRUE(CreateDirectory("\\SDMMC DISK", nullptr));
    EXPECT_TRUE(RemoveDirectory("\\SDMMC DISK")) << "a plain folder of that name goes";
}

TEST_F(FileApiTest, DeleteFile)
{
    ASSERT_TRUE(DeleteFile("\\DATASTORAGE\\SCONFIG.CFG"));
    EXPECT_FALSE(fs::exists(root_ / "DataStorage" / "SConfig.cfg"));
    // The second call looks for the same file under its stored name, so the failure shows that the
    // file is gone and not that the case was missed.
    EXPECT_FALSE(DeleteFile("\\DataStorage\\SConfig.cfg"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFile("\\DataStorage"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FileApiTest, WithoutAUnitRootNothingIsFound)
{
    ::unsetenv("UNIT_ROOT");
    // SetUp had set the variable, so this also shows that a change to it takes effect on later
    // calls.
    EXPECT_EQ(GetFileAttributes("\\DataStorage"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(TakeDebugLog().empty());
    ::setenv("UNIT_ROOT", (temp_.Path() / "absent").c_str(), 1);
    // A root that is set but does not exist gives the same error as no root at all; TearDown
    // clears the variable afterwards.
    EXPECT_EQ(_tfopen("\\DataStorage\\SConfig.cfg", "rb"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
