// Where the device module finds the unit's files on the host. Each place comes from the kernel
// configuration; an empty field takes the place that the unit layout gives it:
//
//     ROOT/device/        the device tree (KernelConfig::unitRoot)
//     ROOT/registry.reg   the registry
//     ROOT/cards/sd/      the SD card image, ROOT/cards/usb/ the USB disk image
//
// and the host programs named by manifests lie next to the running executable (every program
// of the unit is built into one folder).
#pragma once

#include "kernel/KernelConfig.h"

#include <devices/MountPoints.h>

#include <filesystem>

namespace unitkernel {

struct DevicePlaces {
    std::filesystem::path deviceTree;
    std::filesystem::path programDir;
    std::filesystem::path registryFile;
    std::filesystem::path sdCardImage;
    std::filesystem::path usbDiskImage;

    static DevicePlaces from(const KernelConfig& config);
    const std::filesystem::path& cardImage(unit::CardSlot slot) const;
};

}  // namespace unitkernel
