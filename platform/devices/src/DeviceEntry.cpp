/*
 * Describes a host file or folder in the attribute, time and size terms of Win32. It uses stat,
 * which follows links, so a mounted card's link is described as the folder it leads to and a
 * dangling link gives no result.
 */
#include "devices/DeviceEntry.h"

#include <sys/stat.h>

namespace unit {
namespace {

constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600ULL;

FILETIME ToFileTime(const timespec& time)
{
    // FILETIME counts 100 ns steps from 1601: 1 s and 250 ns after 1970 give 116444736010000002.
    // Times before 1970 also work, since the unsigned sum wraps back into range.
    const std::uint64_t ticks = (static_cast<std::uint64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000ULL +
                                static_cast<std::uint64_t>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

std::optional<DeviceEntryInfo> DescribeEntry(const std::filesystem::path& host, bool mountPoint)
{
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0)
        return std::nullopt;
    DeviceEntryInfo info;
    info.lastWrite = ToFileTime(st.st_mtim);
    if (S_ISDIR(st.st_mode)) {
        info.attributes = FILE_ATTRIBUTE_DIRECTORY | (mountPoint ? FILE_ATTRIBUTE_TEMPORARY : 0u);
        return info;
    }
    info.attributes = FILE_ATTRIBUTE_ARCHIVE | ((st.st_mode & S_IWUSR) ? 0u : FILE_ATTRIBUTE_READONLY);
    info.size = static_cast<std::uint64_t>(st.st_size);
    return info;
}

}  // namespace unit
