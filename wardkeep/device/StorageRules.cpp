/*
 * Pure decisions on storage presence and the bit layout of the reports, with no state and no file
 * access of their own.
 */
#include "wardkeep/device/StorageRules.h"

#include "common/WardkeepItems.h"

#include <cctype>
#include <string_view>

namespace {

// ASCII letters without regard to case, as the device file system compares names.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper is undefined for negative values, which a plain char above 0x7F can be.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (std::toupper(ca) != std::toupper(cb)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsPresentFromFind(bool found, const char* name, DWORD attributes)
{
    if (!found) {
        return false;
    }
    const bool cardFolder = name != nullptr && SameName(name, SD_CARD_FOLDER_NAME);
    // The attributes must match exactly: 0x10 alone is a leftover folder, while 0x110, with the
    // temporary bit, counts as a card.
    return !(cardFolder && attributes == PLAIN_FOLDER_ATTRIBUTES);
}

unsigned StorageMaskFrom(bool sdCard, bool usbDisk)
{
    return (sdCard ? STORAGE_SD_CARD : 0u) + (usbDisk ? STORAGE_USB_DISK : 0u);
}

bool HasSdCardLeft(unsigned newMask, unsigned previousMask)
{
    return (newMask == 0 && previousMask == STORAGE_SD_CARD) ||
           (newMask == STORAGE_USB_DISK && previousMask == (STORAGE_SD_CARD | STORAGE_USB_DISK));
}

bool IsSdCardMounted(unsigned mask)
{
    return mask == STORAGE_SD_CARD || mask == (STORAGE_SD_CARD | STORAGE_USB_DISK);
}

LPARAM PackStorageMasks(unsigned current, unsigned previous)
{
    // Current 4 and previous 5 pack to 0x00050004.
    return static_cast<LPARAM>((current & 0xFFFFu) | ((previous & 0xFFFFu) << 16));
}

LPARAM PackProgramReport(unsigned program, bool present, bool running)
{
    // The running flag is ignored here, so a missing file leaves both low bytes zero.
    if (!present) {
        return static_cast<LPARAM>(program << 16);
    }
    // Program 3, present and running, packs to 0x00030101.
    return static_cast<LPARAM>((running ? 1u : 0u) | (1u << 8) | (program << 16));
}
