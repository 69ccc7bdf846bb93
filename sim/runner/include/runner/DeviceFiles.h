// Files of the unit by their device paths ("\DataStorage\SConfig.cfg", "\SDMMC DISK\TRIP\x"),
// looked up the way the unit's programs see them: names without regard to case, the card
// mount points followed while a card is in (a path under "\SDMMC DISK" is then on the card's
// image, otherwise in the device tree itself), nothing outside the unit reachable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct DeviceFileState {
    bool exists = false;
    bool folder = false;
    bool special = false;    // a named pipe, socket or device: never opened
    std::uint64_t size = 0;  // of a file
};

class DeviceFiles {
public:
    // Files larger than this are not read whole (for `expect file ... hex`).
    static constexpr std::uint64_t maxReadSize = 64u << 20;

    explicit DeviceFiles(std::filesystem::path deviceTree);

    // Writes the file with exactly `bytes`, creating its folders. False with `error` on failure.
    bool write(std::string_view devicePath, std::string_view bytes, std::string& error) const;
    // Removes the file (a missing one is fine; a folder is refused).
    bool remove(std::string_view devicePath, std::string& error) const;
    // The shapes a damaged or hostile device tree may take, for scenarios that try them: a named
    // pipe, an empty folder (kept when one is there), no folder (removed with all it holds; a
    // card's mount point is refused), an entry without write permission, a symbolic link to
    // `target` (a host path as written, which the unit's programs may well refuse to follow).
    // Whatever file, pipe or link is at the path is replaced; a folder is refused.
    bool makeFifo(std::string_view devicePath, std::string& error) const;
    bool makeFolder(std::string_view devicePath, std::string& error) const;
    bool removeFolder(std::string_view devicePath, std::string& error) const;
    bool makeReadOnly(std::string_view devicePath, std::string& error) const;
    bool makeLink(std::string_view devicePath, const std::string& target, std::string& error) const;

    std::optional<DeviceFileState> state(std::string_view devicePath, std::string& error) const;
    std::optional<std::string> read(std::string_view devicePath, std::string& error) const;

private:
    // The host path, or nothing with `error` when the path cannot name a file of the unit.
    std::optional<std::filesystem::path> hostPath(std::string_view devicePath, std::string& error) const;
    // The entry itself (a link, not what it leads to), emptied for a new entry of another kind:
    // its folder exists, whatever file, pipe or link was there is gone. Nothing for a folder.
    std::optional<std::filesystem::path> clearedEntry(std::string_view devicePath, std::string& error) const;

    std::filesystem::path deviceTree_;
};

}  // namespace sim
