/*
 * Reads the settings files from the host and sorts each into missing, present but not loadable, or
 * loadable with its state. Device paths are first turned into host paths, and one that does not
 * resolve counts as a missing file. The state is filled in only for a loadable file, so callers
 * check that flag before they compare states.
 */
#include "SettingsFiles.h"

#include "devices/DevicePath.h"
#include "wardkeep/settings/SharedInfoCheck.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

std::string SettingsFile::text() const
{
    if (!exists) {
        return "missing";
    }
    if (!loadable) {
        return std::to_string(size) + " bytes that Wardkeep would replace by the defaults";
    }
    return state.text();
}

SettingsFiles::SettingsFiles(fs::path deviceTree) : deviceTree_(std::move(deviceTree)) {}

std::optional<fs::path> SettingsFiles::hostPath(const std::string& devicePath) const
{
    const unit::PathResolution resolution = unit::DevicePath(deviceTree_).Resolve(devicePath);
    if (!resolution.ok()) {
        return std::nullopt;
    }
    return resolution.path.host;
}

SettingsFile SettingsFiles::read(const char* devicePath) const
{
    SettingsFile file;
    const std::optional<fs::path> host = hostPath(devicePath);
    std::error_code ec;
    if (!host || !fs::is_regular_file(*host, ec)) {
        return file;
    }
    std::ifstream in(*host, std::ios::binary);
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    file.exists = true;
    file.size = file.bytes.size();
    // The size is compared before the copy, since memcpy would read past the end of a shorter
    // file. The raw bytes and size stay in the result even when the file is refused.
    if (file.size != sizeof(CSharedInfo)) {
        return file;
    }
    CSharedInfo record{};
    // Copied rather than cast, because the string's buffer need not be aligned for the record.
    std::memcpy(&record, file.bytes.data(), sizeof record);
    file.loadable = CheckSharedInfo(record);
    if (file.loadable) {
        file.state = SettingsState::fromRecord(record);
    }
    return file;
}

std::optional<fs::file_time_type> SettingsFiles::newestTemporary() const
{
    std::optional<fs::file_time_type> newest;
    for (const char* target : {mainPath, backupPath}) {
        const std::optional<fs::path> host = hostPath(std::string(target) + ".tmp");
        std::error_code ec;
        if (!host || !fs::is_regular_file(*host, ec)) {
            continue;
        }
        const fs::file_time_type written = fs::last_write_time(*host, ec);
        // The file can vanish between the check and this query; the error then skips it instead of
        // entering a false time.
        if (!ec && (!newest || written > *newest)) {
            newest = written;
        }
    }
    return newest;
}
