/*
 * Holds the 64-byte record as raw bytes and decodes the album number and version from fixed
 * offsets on demand. The constructor fills in a valid record, which ReadFrom then overwrites.
 */
#include "core/CAudioConfig.h"

#include "core/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char kMagic[6] = {'A', 'U', 'D', 'I', 'O', '@'};
constexpr std::size_t kVersionOffset = 8;
constexpr std::size_t kAlbumOffset = 12;
}  // namespace

CAudioConfig::CAudioConfig()
{
    std::copy_n(kMagic, sizeof kMagic, m_record.begin());
    LittleEndian::PutFloat32(m_record.data() + kVersionOffset, 1.0f);
    LittleEndian::PutInt32(m_record.data() + kAlbumOffset, 1);
}

int CAudioConfig::ReadFrom(std::FILE* file)
{
    std::array<std::uint8_t, kRecordSize> bytes{};
    const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
    // After a short read the remaining bytes keep their earlier values: a 12-byte file leaves the
    // album number as it was.
    std::copy_n(bytes.begin(), count, m_record.begin());
    // Runs before the header check, so the number is at least 1 even when 0 is returned.
    if (AlbumNumber() < 1)
        LittleEndian::PutInt32(m_record.data() + kAlbumOffset, 1);
    return (count == kRecordSize && HasValidHeader()) ? 1 : 0;
}

int CAudioConfig::AlbumNumber() const
{
    return LittleEndian::GetInt32(m_record.data() + kAlbumOffset);
}

bool CAudioConfig::HasValidHeader() const
{
    return std::memcmp(m_record.data(), kMagic, sizeof kMagic) == 0 &&
           LittleEndian::GetFloat32(m_record.data() + kVersionOffset) == 1.0f;
}
