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

    std::optional<DeviceFileState> state(std::string_view devicePath, std::string& error) const;
    std::optional<std::string> read(std::string_view devicePath, std::string& error) const;

private:
    // The host path, or nothing with `error` when the path cannot name a file of the unit.
    std::optional<std::filesystem::path> hostPath(std::string_view devicePath, std::string& error) const;

    std::filesystem::path deviceTree_;
};

}  // namespace sim
