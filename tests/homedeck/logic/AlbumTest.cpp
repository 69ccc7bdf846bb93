/*
 * Checks how CAlbum turns the bytes of an album file into entries, and how it names those files.
 * AlbumBytes builds a file image, ByteFile hands it to LoadFrom, and Paths reads the result back
 * through EntryPath. LoadFrom reports 1 even for a damaged header, so a caller has to look at
 * Entries to see whether anything was loaded.
 */
#include "core/CAlbum.h"

#include "support/AlbumBytes.h"
#include "support/ByteFile.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::u16string> Paths(const CAlbum& album)
{
    std::vector<std::u16string> paths;
    for (const CAlbum::Entry& entry : album.Entries())
        paths.push_back(CAlbum::EntryPath(entry));
    return paths;
}

TEST(Album, ReadsEveryEntryInOrder)
{
    const std::vector<std::u16string> paths = {u"\\SDMMC DISK\\Music\\a.mp3", u"\\SDMMC DISK\\음악\\노래.mp3"};
    ByteFile file(AlbumBytes(2, paths));
    CAlbum album;
    EXPECT_EQ(album.LoadFrom(file.get()), 1);
    EXPECT_EQ(Paths(album), paths);
}

TEST(Album, ShortAlbumKeepsTheWholeEntriesOnly)
{
    // The header says three, the file holds two whole entries and part of a third.
    std::vector<std::uint8_t> bytes = AlbumBytes(3, {u"one.mp3", u"two.mp3", u"three.mp3"});
    // A 16-byte header and 1536 bytes per entry make 4088 bytes here, which leaves the third entry
    // 536 bytes short.
    bytes.resize(16 + 2 * 1536 + 1000);
    ByteFile file(bytes);
    CAlbum album;
    EXPECT_EQ(album.LoadFrom(file.get()), 1);
    EXPECT_EQ(Paths(album), (std::vector<std::u16string>{u"one.mp3", u"two.mp3"}));
}

TEST(Album, HugeClaimedCountStopsAtTheEndOfTheFile)
{
    // Two billion claimed entries must not keep the loader busy: it ends with the file.
    ByteFile file(AlbumBytes(2000000000, {u"only.mp3"}));
    CAlbum album;
    EXPECT_EQ(album.LoadFrom(file.get()), 1);
    EXPECT_EQ(Paths(album), std::vector<std::u16string>{u"only.mp3"});
}

TEST(Album, DamagedHeaderGivesAnEmptyAlbumAndStillSucceeds)
{
    // In turn: wrong magic, wrong version, negative count, a header cut off after 10 bytes, and no
    // bytes at all.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        AlbumBytes(1, {u"a.mp3"}, "ALBUMX"),
        AlbumBytes(1, {u"a.mp3"}, "ALBUM@", 1.5f),
        AlbumBytes(-3, {u"a.mp3"}),
        std::vector<std::uint8_t>{'A', 'L', 'B', 'U', 'M', '@', 0, 0, 0, 0},
        std::vector<std::uint8_t>{},
    };
    for (const auto& bytes : damaged) {
        ByteFile file(bytes);
        CAlbum album;
        EXPECT_EQ(album.LoadFrom(file.get()), 1);
        EXPECT_TRUE(album.Entries().empty());
    }
}

TEST(Album, LoadingEmptiesThePreviousEntries)
{
    CAlbum album;
    ByteFile first(AlbumBytes(2, {u"a", u"b"}));
    album.LoadFrom(first.get());
    // The bad magic makes the loader reject this file, and the two entries from the first load
    // must be gone all the same.
    ByteFile second(AlbumBytes(1, {u"c"}, "BROKEN"));
    album.LoadFrom(second.get());
    EXPECT_TRUE(album.Entries().empty());
}

TEST(Album, PathEndsAtItsFieldWhenUnterminated)
{
    CAlbum::Entry entry;
    // The fill works on bytes, so each UTF-16 unit reads 0x4141 and no zero unit ends the path.
    // EntryPath must stop by itself after 256 units.
    entry.fill(0x41);  // 'A' in every unit, into the second field and beyond
    EXPECT_EQ(CAlbum::EntryPath(entry), std::u16string(256, u'\x4141'));
}

TEST(Album, FileNames)
{
    EXPECT_EQ(CAlbum::FileName(ALBUM_AUDIO, 3), "\\DataStorage\\audio03.album");
    EXPECT_EQ(CAlbum::FileName(ALBUM_MOVIE, 1), "\\DataStorage\\movie01.album");
    EXPECT_EQ(CAlbum::FileName(ALBUM_AUDIO, 7), "\\DataStorage\\audio07.album");
    // Numbers below 1 or above 7, and an unknown album type, give an empty name instead of a path.
    EXPECT_EQ(CAlbum::FileName(ALBUM_AUDIO, 0), "");
    EXPECT_EQ(CAlbum::FileName(ALBUM_AUDIO, 8), "");
    EXPECT_EQ(CAlbum::FileName(ALBUM_AUDIO, -1), "");
    EXPECT_EQ(CAlbum::FileName(3, 1), "");
}

}  // namespace
