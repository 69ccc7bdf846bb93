/*
 * Maps a card slot to its mount point name and back, ignoring ASCII case; an unknown name gives no
 * slot.
 */
#include "devices/MountPoints.h"

#include "devices/NameCase.h"

namespace unit {

const char* MountPointName(CardSlot slot)
{
    return slot == CardSlot::SdCard ? "SDMMC DISK" : "USB DISK";
}

std::optional<CardSlot> CardSlotForName(std::string_view name)
{
    for (CardSlot slot : {CardSlot::SdCard, CardSlot::UsbDisk}) {
        if (EqualsNoCase(name, MountPointName(slot)))
            return slot;
    }
    return std::nullopt;
}

}  // namespace unit
