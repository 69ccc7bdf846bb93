#include "runner/DeviceFiles.h"

#include "devices/DevicePath.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

DeviceFiles::DeviceFiles(fs::path deviceTree) : deviceTree_(std::move(deviceTree)) {}

std::optional<fs::path> DeviceFiles::hostPath(std::string_view devicePath, std::string& error) const
{
    const unit::PathResolution resolution = unit::DevicePath(deviceTree_).Resolve(devicePath);
    if (!resolution.ok()) {
        error = std::string(devicePath) + " is no file of the unit (" + resolution.reason + ")";
        return std::nullopt;
    }
    if (resolution.path.isRoot) {
        error = std::string(devicePath) + " is the root folder";
        return std::nullopt;
    }
    return resolution.path.host;
}

bool DeviceFiles::write(std::string_view devicePath, std::string_view bytes, std::string& error) const
{
    const std::optional<fs::path> host = hostPath(devicePath, error);
    if (!host) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(host->parent_path(), ec);
    if (ec) {
        error = "cannot make the folder of " + std::string(devicePath) + ": " + ec.message();
        return false;
    }
    if (fs::is_directory(*host, ec)) {
        error = std::string(devicePath) + " is a folder";
        return false;
    }
    std::ofstream out(*host, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + std::string(devicePath) + " (" + host->string() + ")";
        return false;
    }
    return true;
}

bool DeviceFiles::remove(std::string_view devicePath, std::string& error) const
{
    const std::optional<fs::path> host = hostPath(devicePath, error);
    if (!host) {
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(*host, ec))) {
        error = std::string(devicePath) + " is a folder, not a file";
        return false;
    }
    fs::remove(*host, ec);
    if (ec) {
        error = "cannot remove " + std::string(devicePath) + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<DeviceFileState> DeviceFiles::state(std::string_view devicePath, std::string& error) const
{
    const std::optional<fs::path> host = hostPath(devicePath, error);
    if (!host) {
        return std::nullopt;
    }
    DeviceFileState state;
    std::error_code ec;
    const fs::file_status status = fs::status(*host, ec);
    state.exists = fs::exists(status);
    state.folder = fs::is_directory(status);
    if (state.exists && !state.folder) {
        state.size = fs::file_size(*host, ec);
    }
    return state;
}

std::optional<std::string> DeviceFiles::read(std::string_view devicePath, std::string& error) const
{
    const std::optional<DeviceFileState> found = state(devicePath, error);
    if (!found) {
        return std::nullopt;
    }
    if (!found->exists || found->folder) {
        error = std::string(devicePath) + (found->folder ? " is a folder" : " does not exist");
        return std::nullopt;
    }
    if (found->size > maxReadSize) {
        error = std::string(devicePath) + " is too large to compare (" + std::to_string(found->size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(*hostPath(devicePath, error), std::ios::binary);
    std::string bytes(static_cast<std::size_t>(found->size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        error = "cannot read " + std::string(devicePath);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace sim
