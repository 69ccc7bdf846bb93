/*
 * Checks the files kept in \DataStorage and the play lists derived from them. CConfigInfo loads a
 * record of four 32-bit numbers when constructed, or writes the defaults if there is no file, and
 * replaces the file on Save. CPlayListFiles takes the album number from the audio configuration,
 * reads that album, converts its UTF-16 paths to an ANSI code page and writes them to \RAMDISK,
 * then a message tells other programs about the list. The tests build the input files byte by byte
 * and compare the output the same way.
 */
#include "support/CoreTest.h"

#include "core/CAudioConfig.h"
#include "core/CConfigInfo.h"
#include "core/CPlayListFiles.h"
#include "support/AlbumBytes.h"

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

namespace {

const char kConfigFile[] = "\\DataStorage\\Homedeck.cfg";

// Creates both folders up front, because saving the configuration fails without \DataStorage.
// Tests that need a folder to be missing remove it themselves.
class DataFilesTest : public CoreTest {
protected:
    DataFilesTest()
    {
        unit.MakeFolder("\\DataStorage");
        unit.MakeFolder("\\RAMDISK");
    }

    // The expected play-list file: the count, then one 256-byte field per path.
    static Bytes PlayList(const std::vector<Bytes>& fields)
    {
        // Two paths, for example, give 4 + 2 * 256 = 516 bytes.
        Bytes bytes = Int32Bytes({static_cast<std::int32_t>(fields.size())});
        for (Bytes field : fields) {
            // Zero bytes fill the rest of the field. The loop works on a copy, so the caller's
            // bytes keep their length.
            field.resize(256, 0);
            bytes.insert(bytes.end(), field.begin(), field.end());
        }
        return bytes;
    }

    // Must stay declared before playLists, which receives it in its constructor; members are built
    // in the order of declaration.
    CAudioConfig audioConfig;
    CPlayListFiles playLists{audioConfig, messages};
};

// ---- Homedeck.cfg ----

TEST_F(DataFilesTest, FreshUnitGetsTheDefaultConfigurationFile)
{
    // Constructing the object is enough to create the file. The numbers are stored in the order
    // start mode, start navigation, screen saver type, brightness mode.
    const CConfigInfo config;
    EXPECT_EQ(unit.FileBytes(kConfigFile), Int32Bytes({1, 0, 0, 2}));
    EXPECT_EQ(config.m_nStartMode, 1);
    EXPECT_EQ(config.m_nBrightnessMode, 2);
}

TEST_F(DataFilesTest, ExistingConfigurationIsReadNotRewritten)
{
    unit.PutFile(kConfigFile, Int32Bytes({3, 1, 1, 2}));
    const CConfigInfo config;
    EXPECT_EQ(config.m_nStartMode, 3);
    EXPECT_EQ(config.m_nStartNavi, 1);
    EXPECT_EQ(config.m_nScreenSaverType, 1);
    EXPECT_EQ(unit.FileBytes(kConfigFile), Int32Bytes({3, 1, 1, 2}));
}

// Four bytes hold just the first number, so the start mode becomes 0 while the brightness mode
// keeps its default of 2.
TEST_F(DataFilesTest, ShortConfigurationFileKeepsTheOtherDefaults)
{
    unit.PutFile(kConfigFile, Int32Bytes({0}));
    const CConfigInfo config;
    EXPECT_EQ(config.m_nStartMode, 0);
    EXPECT_EQ(config.m_nBrightnessMode, 2);
    EXPECT_EQ(unit.FileBytes(kConfigFile).size(), 4u);  // reading never rewrites the file
}

// Fields that were not touched are written too: start mode 1 and brightness mode 2 surround the
// two changed values.
TEST_F(DataFilesTest, SavingWritesTheWholeRecord)
{
    CConfigInfo config;
    config.m_nStartNavi = 1;
    config.m_nScreenSaverType = 7;
    EXPECT_EQ(config.Save(), 1);
    EXPECT_EQ(unit.FileBytes(kConfigFile), Int32Bytes({1, 1, 7, 2}));
}

// The record is never written over in place: a power cut in the middle of a save must leave
// the old record or the new one, not an emptied file. The new record is on the storage before
// it replaces the old one.
TEST_F(DataFilesTest, ASaveReplacesTheFileInOneStepAndAFailedOneKeepsTheOldRecord)
{
    CConfigInfo config;
    config.m_nScreenSaverType = 3;
    // The constructor has just written the default file, so its events and flushes are dropped
    // here to leave those of the Save below.
    ForgetEvents();
    unit.flushedFiles.clear();
    EXPECT_EQ(config.Save(), 1);
    EXPECT_EQ(unit.flushedFiles, (Strings{"\\DataStorage\\Homedeck.cfg.tmp"}));
    EXPECT_EQ(EventsStartingWith("move "),
              (Strings{"move \\DataStorage\\Homedeck.cfg.tmp \\DataStorage\\Homedeck.cfg"}));
    EXPECT_TRUE(unit.openFiles.empty());
    // The move takes the temporary file away, so nothing is left beside the record.
    EXPECT_FALSE(std::filesystem::exists(unit.HostPath("\\DataStorage\\Homedeck.cfg.tmp")));
    const auto saved = unit.FileBytes(kConfigFile);

    // A temporary that cannot be written (a folder in its place): the save fails, the file stays.
    std::filesystem::create_directory(unit.HostPath("\\DataStorage\\Homedeck.cfg.tmp"));
    // The value in memory changes to 9 although the save fails, so the comparison below proves
    // that the file still holds 3.
    config.m_nScreenSaverType = 9;
    EXPECT_EQ(config.Save(), 0);
    EXPECT_EQ(unit.FileBytes(kConfigFile), saved);
}

// The constructor cannot create its file here, yet the object stays usable with its defaults, and
// both Save and Load report 0.
TEST_F(DataFilesTest, WithoutItsFolderTheDefaultsStayInMemory)
{
    std::filesystem::remove_all(unit.HostPath("\\DataStorage"));
    CConfigInfo config;
    EXPECT_EQ(config.m_nStartMode, 1);
    EXPECT_EQ(config.Save(), 0);
    EXPECT_EQ(config.Load(), 0);
}

// ---- play lists ----

TEST_F(DataFilesTest, AudioPlayListInCodePage949ByteForByte)
{
    // Number 2 in the audio configuration selects audio02.album.
    unit.PutFile("\\DataStorage\\audio.conf", AudioConfigBytes(2));
    unit.PutFile("\\DataStorage\\audio02.album",
                 AlbumBytes(2, {u"\\SDMMC DISK\\음악\\노래.mp3", u"\\SDMMC DISK\\Music\\a.mp3"}));
    EXPECT_EQ(playLists.WriteAudioPlayList(), PLAYLIST_WRITTEN);
    // In code page 949 each Hangul syllable takes two bytes and the ASCII characters one, so this
    // path has 25 bytes and the other 231 of its field are zero.
    const Bytes first = {0x5C, 'S', 'D', 'M', 'M', 'C', ' ', 'D', 'I', 'S', 'K', 0x5C, 0xC0, 0xBD, 0xBE, 0xC7,
                         0x5C, 0xB3, 0xEB, 0xB7, 0xA1, '.', 'm', 'p', '3'};
    const std::string ascii = "\\SDMMC DISK\\Music\\a.mp3";
    EXPECT_EQ(unit.FileBytes("\\RAMDISK\\Mp3PlayList.txt"), PlayList({first, Bytes(ascii.begin(), ascii.end())}));
    // The RAM disk folder exists already, which is fine.
    EXPECT_EQ(Events(), (Strings{"mkdir \\RAMDISK (failed)", "post * VANTOR_VOICECOMMAND 0 22"}));
}

struct AlbumNumberCase {
    std::int32_t inConfig;
    const char* albumFile;
    PlayListResult result;
};

class AudioAlbumChoiceTest : public DataFilesTest, public ::testing::WithParamInterface<AlbumNumberCase> {};

TEST_P(AudioAlbumChoiceTest, AlbumNumberOfTheAudioConfiguration)
{
    // Files for album 1 and album 8 both exist, so the empty result for number 8 comes from the
    // number and not from a missing file.
    unit.PutFile("\\DataStorage\\audio.conf", AudioConfigBytes(GetParam().inConfig));
    for (const char* name : {"\\DataStorage\\audio01.album", "\\DataStorage\\audio08.album"})
        unit.PutFile(name, AlbumBytes(1, {u"x.mp3"}));
    EXPECT_EQ(playLists.WriteAudioPlayList(), GetParam().result);
    // The list file must exist exactly when the result says it was written.
    EXPECT_EQ(unit.FileThere("\\RAMDISK\\Mp3PlayList.txt"), GetParam().result == PLAYLIST_WRITTEN);
}

// Album 0 and negative numbers are album 1; album 8 loads nothing, so there is no play list.
INSTANTIATE_TEST_SUITE_P(Numbers, AudioAlbumChoiceTest,
                         ::testing::Values(AlbumNumberCase{1, "audio01", PLAYLIST_WRITTEN},
                                           AlbumNumberCase{0, "audio01", PLAYLIST_WRITTEN},
                                           AlbumNumberCase{-4, "audio01", PLAYLIST_WRITTEN},
                                           AlbumNumberCase{8, "audio08", PLAYLIST_EMPTY_ALBUM}));

TEST_F(DataFilesTest, MissingAudioConfigurationMeansAlbumOne)
{
    unit.PutFile("\\DataStorage\\audio01.album", AlbumBytes(1, {u"one.mp3"}));
    EXPECT_EQ(playLists.WriteAudioPlayList(), PLAYLIST_WRITTEN);
    EXPECT_EQ(unit.FileBytes("\\RAMDISK\\Mp3PlayList.txt"), PlayList({Bytes{'o', 'n', 'e', '.', 'm', 'p', '3'}}));
}

TEST_F(DataFilesTest, ShortAlbumGivesATwoEntryPlayList)
{
    Bytes album = AlbumBytes(3, {u"a.mp3", u"b.mp3", u"c.mp3"});
    // The cut leaves 16 + 2 * 1536 + 100 = 3188 bytes: two whole entries and 100 bytes of the
    // third. The partial entry is dropped, and the list's count is 2 although the album was built
    // for 3.
    album.resize(16 + 2 * 1536 + 100);
    unit.PutFile("\\DataStorage\\audio01.album", album);
    EXPECT_EQ(playLists.WriteAudioPlayList(), PLAYLIST_WRITTEN);
    const Bytes list = unit.FileBytes("\\RAMDISK\\Mp3PlayList.txt");
    EXPECT_EQ(list, PlayList({Bytes{'a', '.', 'm', 'p', '3'}, Bytes{'b', '.', 'm', 'p', '3'}}));
}

// An album without entries and one that carries the wrong mark give the same result, and neither
// leaves a list file or posts a message.
TEST_F(DataFilesTest, EmptyOrDamagedAlbumWritesNoPlayList)
{
    unit.PutFile("\\DataStorage\\audio01.album", AlbumBytes(0, {}));
    EXPECT_EQ(playLists.WriteAudioPlayList(), PLAYLIST_EMPTY_ALBUM);
    unit.PutFile("\\DataStorage\\audio01.album", AlbumBytes(1, {u"a.mp3"}, "ALBUM!"));
    EXPECT_EQ(playLists.WriteAudioPlayList(), PLAYLIST_EMPTY_ALBUM);
    EXPECT_FALSE(unit.FileThere("\\RAMDISK\\Mp3PlayList.txt"));
    EXPECT_TRUE(EventsStartingWith("post").empty());
}

TEST_F(DataFilesTest, MoviePlayListAlwaysUsesTheFirstMovieAlbum)
{
    // Audio album 3 is selected and movie03.album exists, so reading either the setting or the
    // wrong file would show up in the list.
    unit.PutFile("\\DataStorage\\audio.conf", AudioConfigBytes(3));
    unit.PutFile("\\DataStorage\\movie01.album", AlbumBytes(1, {u"m.avi"}));
    unit.PutFile("\\DataStorage\\movie03.album", AlbumBytes(1, {u"wrong.avi"}));
    // With the folder gone, the mkdir succeeds this time, unlike in the audio test. The message
    // ends in 23 for movies and 22 for audio.
    std::filesystem::remove_all(unit.HostPath("\\RAMDISK"));
    EXPECT_EQ(playLists.WriteMoviePlayList(), PLAYLIST_WRITTEN);
    EXPECT_EQ(unit.FileBytes("\\RAMDISK\\MoviePlayList.txt"), PlayList({Bytes{'m', '.', 'a', 'v', 'i'}}));
    EXPECT_EQ(Events(), (Strings{"mkdir \\RAMDISK", "post * VANTOR_VOICECOMMAND 0 23"}));
}

// A failed conversion has its own result, distinct from an empty album, and leaves no list file
// behind.
TEST_F(DataFilesTest, UnknownCodePageWritesNothingAndSaysWhy)
{
    unit.PutFile("\\DataStorage\\audio01.album", AlbumBytes(1, {u"a.mp3"}));
    playLists.SetAnsiCodePage(4711);
    EXPECT_EQ(playLists.WriteAudioPlayList(), PLAYLIST_NOT_WRITTEN);
    EXPECT_TRUE(unit.DebugContains("code page 4711 is not known to iconv"));
    EXPECT_FALSE(unit.FileThere("\\RAMDISK\\Mp3PlayList.txt"));
}

}  // namespace
