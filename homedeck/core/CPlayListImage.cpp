/*
 * Builds the whole play list in one zero-filled buffer, so the fields need no padding step.
 */
#include "core/CPlayListImage.h"

#include "core/CAnsiConverter.h"
#include "core/LittleEndian.h"

std::vector<std::uint8_t> CPlayListImage::Encode(const CAlbum& album, CAnsiConverter& converter)
{
    const auto& entries = album.Entries();
    std::vector<std::uint8_t> image(4 + entries.size() * kFieldSize, 0);
    LittleEndian::PutInt32(image.data(), static_cast<std::int32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry 0 starts at byte 4 and entry 2 at 4 + 2 * 256 = 516, which is also the total size
        // for two entries.
        char* field = reinterpret_cast<char*>(image.data() + 4 + i * kFieldSize);
        // One byte of the field stays for the terminator.
        converter.Convert(CAlbum::EntryPath(entries[i]), field, kFieldSize - 1);
    }
    return image;
}
