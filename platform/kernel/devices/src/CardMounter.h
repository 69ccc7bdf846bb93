// Inserts a storage card the way the unit layout expects: the mount point in the root folder
// becomes a RELATIVE link to the card image ("../cards/sd"), so that a copy of the unit root
// (every scenario runs on a fresh copy) reaches its own card and never the original's.
// Removing and testing go through StorageCard.
#pragma once

#include <devices/StorageCard.h>

#include <filesystem>

namespace unitkernel {

class CardMounter {
public:
    // Fails (and changes nothing) when the root or the image is missing, the image lies inside
    // the device tree, or an entry of the mount point's name (a card or a plain folder) is there.
    static unit::CardResult mount(const std::filesystem::path& deviceTree, unit::CardSlot slot,
                                  const std::filesystem::path& image);
};

}  // namespace unitkernel
