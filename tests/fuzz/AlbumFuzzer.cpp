// An album file of the audio or movie player, any length and any bytes: loading never fails,
// never reads past the file, keeps no more entries than the file really holds whatever count
// its header claims, and every entry's path stays inside its field.
#include "FuzzCheck.h"
#include "MemoryFile.h"

#include "core/CAlbum.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(data, size);
    FUZZ_CHECK(file.Get() != nullptr);
    CAlbum album;
    album.SetIdentity(ALBUM_AUDIO, 1);
    FUZZ_CHECK(album.LoadFrom(file.Get()) == 1);

    const std::size_t held = size >= CAlbum::kHeaderSize ? (size - CAlbum::kHeaderSize) / CAlbum::kEntrySize : 0;
    FUZZ_CHECK(album.Entries().size() <= held);
    if (!album.Entries().empty()) {
        std::int32_t claimed = 0;
        std::memcpy(&claimed, data + 12, sizeof claimed);
        FUZZ_CHECK(album.Entries().size() <= static_cast<std::size_t>(claimed));
    }
    for (std::size_t i = 0; i < album.Entries().size(); ++i) {
        const CAlbum::Entry& entry = album.Entries()[i];
        FUZZ_CHECK(std::memcmp(entry.data(), data + CAlbum::kHeaderSize + i * CAlbum::kEntrySize, entry.size()) == 0);
        FUZZ_CHECK(CAlbum::EntryPath(entry).size() <= CAlbum::kPathUnits);
    }
    return 0;
}
