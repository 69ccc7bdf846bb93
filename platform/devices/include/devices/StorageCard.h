// Inserting and removing the unit's storage cards. A card is "mounted" by making its mount point
// in the root folder ("\SDMMC DISK" or "\USB DISK") a symbolic link to the card's image folder,
// which lies outside the device tree, and "unmounted" by removing that link. The image folder and
// everything on the card stay untouched by both operations.
#pragma once

#include "devices/MountPoints.h"

#include <filesystem>
#include <string>

namespace unit {

struct CardResult {
    bool ok = false;
    std::string error;  // what went wrong, for the user, when !ok
};

class StorageCard {
public:
    // Fails (and changes nothing) when the root or the image folder is missing, the image lies
    // inside the device tree, a plain folder or file of the mount point's name is in the way, or
    // a card is already mounted in the slot.
    static CardResult Mount(const std::filesystem::path& unitRoot, CardSlot slot,
                            const std::filesystem::path& imageFolder);
    // Fails when no card is mounted in the slot; a plain folder of that name is left alone.
    static CardResult Unmount(const std::filesystem::path& unitRoot, CardSlot slot);
    static bool IsMounted(const std::filesystem::path& unitRoot, CardSlot slot);
};

}  // namespace unit
