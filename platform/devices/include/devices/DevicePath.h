// Maps the device paths that the unit's programs use ("\DataStorage\SConfig.cfg") to host paths
// inside the unit's root folder.
//
// Rules:
// - Components are separated by backslashes and counted from the root; a leading backslash is
//   optional (CE has no current folder) and repeated or trailing backslashes are ignored.
// - Each component is looked up without regard to case (ASCII letters folded, other bytes
//   compared as they are); an exact match wins, otherwise the byte-wise smallest of the names
//   that match. A component that does not exist keeps the case it was given.
// - Refused: "." and ".." components, a drive ("C:"), a host-absolute path or any '/', NUL bytes,
//   characters CE does not allow in names (control characters and < > : " | ? *), components
//   longer than 255 bytes, and every symbolic link whose target lies outside the tree it is in.
//   The mount points "\SDMMC DISK" and "\USB DISK" are the only links followed out of the root;
//   inside a card, links must stay inside that card.
// - Stream device names such as "COM7:" are not files; they are recognised separately.
#pragma once

#include "devices/MountPoints.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unit {

struct ResolvedPath {
    // The real host path (links followed). For a new entry: its folder's real path plus the
    // remaining components as given.
    std::filesystem::path host;
    // The entry itself: its folder's real path and its on-disk name, the link itself when the
    // last component is a link (deleting, renaming and removing act on this one).
    std::filesystem::path entry;
    // The last component as stored on disk, or as given when it does not exist; empty for the root.
    std::string name;
    bool exists = false;
    // Every component before the last one exists and is a folder.
    bool parentExists = false;
    bool isRoot = false;
    // The path names a mount point that holds a mounted card (the link itself).
    std::optional<CardSlot> mountPoint;
    // The card the path lies on (or is the mount point of), if any.
    std::optional<CardSlot> card;
};

enum class PathRefusal {
    None,
    Escape,        // the path would leave the unit (or its card): access denied, logged
    InvalidName,   // a character or length CE does not allow in names
    BrokenLink,    // a link whose target is missing or loops
    StreamDevice,  // "COM7:" and the like: a device, not a file
    NoRoot,        // the unit root folder itself is missing
};

struct PathResolution {
    PathRefusal refusal = PathRefusal::None;
    std::string reason;  // for the debug log, when refused
    ResolvedPath path;
    bool ok() const { return refusal == PathRefusal::None; }
};

struct StreamDeviceName {
    std::string prefix;  // three letters as written, e.g. "COM"
    int index = 0;       // e.g. 7
};

class DevicePath {
public:
    explicit DevicePath(const std::filesystem::path& unitRoot);

    // The canonical unit root; empty when it does not exist.
    const std::filesystem::path& Root() const { return root_; }
    PathResolution Resolve(std::string_view devicePath) const;

    // "COM7:" -> {"COM", 7}: three letters, one to three digits, a colon (nothing else).
    static std::optional<StreamDeviceName> ParseStreamDevice(std::string_view devicePath);

private:
    PathResolution Walk(const std::vector<std::string>& parts) const;

    std::filesystem::path root_;
};

}  // namespace unit
