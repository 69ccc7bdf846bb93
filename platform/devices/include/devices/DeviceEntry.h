// What the file API reports about one entry of the device tree: CE attributes, size and time.
// Attributes: 0x10 for a folder, 0x110 (folder | temporary) for a mounted storage card's mount
// point, 0x20 (archive) for a file, plus 0x01 (read-only) when the host file is not writable by
// its owner.
#pragma once

#include <ce/winbase.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace unit {

struct DeviceEntryInfo {
    DWORD attributes = 0;
    std::uint64_t size = 0;  // 0 for folders
    FILETIME lastWrite{};    // 100 ns units since 1601-01-01 UTC, as on CE
};

// `host` is the real (link-free) host path; `mountPoint` tells that it is reached through a
// mounted card's mount point and is that mount point itself. Empty when the entry is gone.
std::optional<DeviceEntryInfo> DescribeEntry(const std::filesystem::path& host, bool mountPoint);

}  // namespace unit
