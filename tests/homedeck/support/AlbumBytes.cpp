/*
 * Builds album and configuration file images in memory. Both start with the same 16-byte header:
 * magic at offset 0, version at 8, and at 12 the entry count or album number. Albums then get
 * fixed-size entries, while the configuration is padded with zeros to 64 bytes.
 */
#include "support/AlbumBytes.h"

#include "core/LittleEndian.h"

#include <cstring>

void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    std::uint8_t field[4];
    LittleEndian::PutInt32(field, value);
    bytes.insert(bytes.end(), field, field + 4);
}

std::vector<std::uint8_t> Int32Bytes(std::initializer_list<std::int32_t> values)
{
    std::vector<std::uint8_t> bytes;
    for (std::int32_t value : values)
        AppendInt32(bytes, value);
    return bytes;
}

namespace {
std::vector<std::uint8_t> Header(const char* magic, float version, std::int32_t count)
{
    std::vector<std::uint8_t> bytes(16, 0);
    // At most 6 bytes are copied, so bytes 6 and 7 stay zero and a longer magic cannot run into
    // the version.
    std::memcpy(bytes.data(), magic, std::min<std::size_t>(std::strlen(magic), 6));
    LittleEndian::PutFloat32(bytes.data() + 8, version);
    LittleEndian::PutInt32(bytes.data() + 12, count);
    return bytes;
}
}  // namespace

std::vector<std::uint8_t> AlbumBytes(std::int32_t claimedCount, const std::vector<std::u16string>& paths,
                                     const char* magic, float version)
{
    // The claimed count is not compared with paths.size(), so an image can promise more or fewer
    // entries than it holds.
    std::vector<std::uint8_t> bytes = Header(magic, version, claimedCount);
    for (const std::u16string& path : paths) {
        std::vector<std::uint8_t> entry(1536, 0);
        // Stopping at 255 units leaves bytes 510 and 511 zero as the terminator. The low byte goes
        // first: U+B178 is stored as 78 B1.
        for (std::size_t i = 0; i < path.size() && i < 255; ++i) {
            entry[2 * i] = static_cast<std::uint8_t>(path[i] & 0xFF);
            entry[2 * i + 1] = static_cast<std::uint8_t>(path[i] >> 8);
        }
        // The second text field and the rest are the player's own; fill them so that a
        // reader that strays into them shows.
        for (std::size_t i = 512; i < entry.size(); ++i)
            entry[i] = 0x5A;
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}

std::vector<std::uint8_t> AudioConfigBytes(std::int32_t albumNumber, const char* magic, float version)
{
    std::vector<std::uint8_t> bytes = Header(magic, version, albumNumber);
    bytes.resize(64, 0);
    return bytes;
}
