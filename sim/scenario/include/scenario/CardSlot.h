// The two removable storage slots of the unit.
#pragma once

namespace sim {

enum class CardSlot {
    Sd,   // mounted at "\SDMMC DISK"
    Usb,  // mounted at "\USB DISK"
};

}  // namespace sim
