#include "core/CAlbum.h"

#include "core/LittleEndian.h"

#include <cstring>

namespace {
constexpr char kMagic[6] = {'A', 'L', 'B', 'U', 'M', '@'};
constexpr char kAlbumFolder[] = "\\DataStorage";
}  // namespace

std::string CAlbum::FileName(int kind, int number)
{
    if (!IsValidNumber(number) || (kind != ALBUM_AUDIO && kind != ALBUM_MOVIE))
        return {};
    char name[64];
    std::snprintf(name, sizeof name, kind == ALBUM_AUDIO ? "%s\\audio%02d.album" : "%s\\movie%02d.album",
                  kAlbumFolder, number);
    return name;
}

void CAlbum::Clear()
{
    m_entries.clear();
}

void CAlbum::SetIdentity(int kind, int number)
{
    m_nKind = kind;
    m_nNumber = number;
}

bool CAlbum::HasValidHeader(const std::uint8_t* header)
{
    return std::memcmp(header, kMagic, sizeof kMagic) == 0 && LittleEndian::GetFloat32(header + 8) == 1.0f;
}

int CAlbum::LoadFrom(std::FILE* file)
{
    Clear();
    std::uint8_t header[kHeaderSize];
    if (std::fread(header, 1, sizeof header, file) != sizeof header || !HasValidHeader(header))
        return 1;
    const std::int32_t claimed = LittleEndian::GetInt32(header + 12);
    // The count is only an upper bound: storage is grown entry by entry from what the file
    // really holds, so a damaged header can neither exhaust memory nor keep the loop going.
    for (std::int32_t i = 0; i < claimed; ++i) {
        Entry entry;
        if (std::fread(entry.data(), 1, entry.size(), file) != entry.size())
            break;
        m_entries.push_back(entry);
    }
    return 1;
}

std::u16string CAlbum::EntryPath(const Entry& entry)
{
    std::u16string path;
    for (std::size_t i = 0; i < kPathUnits; ++i) {
        const char16_t unit = LittleEndian::GetUInt16(entry.data() + 2 * i);
        if (unit == 0)
            break;
        path.push_back(unit);
    }
    return path;
}
