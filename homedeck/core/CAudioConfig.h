// Homedeck's copy of the audio player's configuration: the first 64 bytes of
// "\DataStorage\audio.conf". Homedeck only needs the number of the album in use.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

class CAudioConfig {
public:
    static constexpr std::size_t kRecordSize = 64;

    // Built-in contents until a file is read: magic "AUDIO@", version 1.0, album 1.
    CAudioConfig();

    // Reads the record from an opened file. The bytes read replace the record's, and the
    // album number is forced to at least 1 whatever the file held. 1 when all 64 bytes were
    // read and the magic and version match, else 0; the caller uses the album number anyway.
    int ReadFrom(std::FILE* file);

    int AlbumNumber() const;
    const std::array<std::uint8_t, kRecordSize>& Bytes() const { return m_record; }

private:
    bool HasValidHeader() const;

    std::array<std::uint8_t, kRecordSize> m_record{};
};
