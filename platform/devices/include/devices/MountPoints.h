// The unit's two storage-card mount points in the root folder: "\SDMMC DISK" (SD card) and
// "\USB DISK" (USB disk). A mounted card is a symbolic link from that name to a card-image folder
// kept outside the device tree; a plain folder of the same name is just a folder.
#pragma once

#include <optional>
#include <string_view>

namespace unit {

enum class CardSlot { SdCard, UsbDisk };

// "SDMMC DISK" or "USB DISK", the name of the slot's mount point in the root folder.
const char* MountPointName(CardSlot slot);
// The slot whose mount point has this name (compared without regard to case).
std::optional<CardSlot> CardSlotForName(std::string_view name);

}  // namespace unit
