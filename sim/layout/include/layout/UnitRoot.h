// Where the parts of a unit lie inside its root folder, as `unit init` lays them out:
//
//     ROOT/unit.conf      the unit configuration (UnitConfigFile); its presence marks a unit root
//     ROOT/registry.reg   the unit's registry (REGEDIT4 text)
//     ROOT/device/        the device tree: "\" of the unit's file system
//     ROOT/cards/sd/      the SD card image; "\SDMMC DISK" is a link to it while the card is in
//     ROOT/cards/usb/     the USB disk image; "\USB DISK" is a link to it while the disk is in
//     ROOT/unit.lock      held (flock) by the command that uses the unit, see RootLock
//
// The card images lie outside the device tree, so removing a card removes its files from the
// unit's view without touching them. The mount links are relative ("../cards/sd"), so a copied or
// moved root keeps its cards.
#pragma once

#include "devices/MountPoints.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct RootCheck {
    std::vector<std::string> errors;    // the unit cannot run as it is
    std::vector<std::string> warnings;  // it can, but something was skipped or looks odd
    bool ok() const { return errors.empty(); }
};

class UnitRoot {
public:
    static constexpr std::string_view bootProgramDefault = "\\ResidentFlash\\Homedeck.exe";

    explicit UnitRoot(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path deviceTree() const { return root_ / "device"; }
    std::filesystem::path cardImage(unit::CardSlot slot) const;
    std::filesystem::path configFile() const { return root_ / "unit.conf"; }
    std::filesystem::path registryFile() const { return root_ / "registry.reg"; }
    std::filesystem::path lockFile() const { return root_ / "unit.lock"; }

    // The host path that `unit init` uses for a device path of its layout: a path under
    // "\SDMMC DISK" or "\USB DISK" lies in that card's image, whether or not the card is in.
    // The path is taken as written (init only uses its own, well-formed paths).
    std::filesystem::path layoutPath(std::string_view devicePath) const;

    bool isCardIn(unit::CardSlot slot) const;
    // Inserts the card: the mount point becomes a relative link to the card image. Fails (and
    // changes nothing) when a plain folder or file of the mount point's name is in the way.
    bool insertCard(unit::CardSlot slot, std::string& error) const;
    bool removeCard(unit::CardSlot slot, std::string& error) const;

    // What keeps `unit run`, `script` and `shot` from using this root, in words for the user.
    RootCheck check() const;

private:
    void checkPrograms(RootCheck& check) const;
    void checkCards(RootCheck& check) const;

    std::filesystem::path root_;
};

}  // namespace sim
