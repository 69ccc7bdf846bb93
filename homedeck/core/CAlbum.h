// An album of the audio or movie player: a list of media files, read from
// "\DataStorage\audioNN.album" or "\DataStorage\movieNN.album" (NN = 01..07).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum AlbumKind : int {
    ALBUM_AUDIO = 1,
    ALBUM_MOVIE = 2,
};

class CAlbum {
public:
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr std::size_t kEntrySize = 1536;
    static constexpr std::size_t kPathUnits = 256;  // UTF-16 units of an entry's path field
    using Entry = std::array<std::uint8_t, kEntrySize>;

    static bool IsValidNumber(int number) { return number >= 1 && number <= 7; }
    // "\DataStorage\audio03.album" for audio album 3; empty for an invalid kind or number.
    static std::string FileName(int kind, int number);

    void Clear();
    void SetIdentity(int kind, int number);

    // Reads the header and the entries from an opened album file; the array is emptied first.
    // A header that is short or carries the wrong magic or version leaves the album empty
    // (still a success). Entries are appended while whole 1536-byte entries can be read: the
    // end of the file ends the list, whatever count the header claims.
    int LoadFrom(std::FILE* file);

    const std::vector<Entry>& Entries() const { return m_entries; }
    int Kind() const { return m_nKind; }
    int Number() const { return m_nNumber; }

    // The media file path of an entry, up to its terminator or the end of its field.
    static std::u16string EntryPath(const Entry& entry);

private:
    static bool HasValidHeader(const std::uint8_t* header);

    std::vector<Entry> m_entries;
    int m_nKind = ALBUM_AUDIO;
    int m_nNumber = 0;
};
