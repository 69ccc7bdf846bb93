/*
 * Lets a scenario set up and inspect files in a unit's device tree by their device paths. Each
 * operation has DevicePath translate the path to a host path first, and reports a failure as a
 * text in `error` that names the device path. Plain file operations go through hostPath(); those
 * that put a new kind of entry in place go through clearedEntry(), which empties the spot first.
 * Nothing is cached, so each call sees the tree as it is then.
 */
#include "runner/DeviceFiles.h"

#include "devices/DevicePath.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

DeviceFiles::DeviceFiles(fs::path deviceTree) : deviceTree_(std::move(deviceTree)) {}

// Refuses the root folder as well as paths that do not resolve, so callers have a path below the
// root. The file itself need not exist.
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

// Creates missing parent folders and replaces the old content whole. A failure after the file was
// opened can leave it cut short, since it is emptied on opening.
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
    // A pipe there would hold the writer up until something reads it: it is replaced.
    if (const fs::file_status status = fs::symlink_status(*host, ec); fs::exists(status) && !fs::is_regular_file(status)) {
        fs::remove(*host, ec);
    }
    std::ofstream out(*host, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may reach the disk only now and a full disk
    // would show up only here.
    out.close();
    if (!out) {
        error = "cannot write " + std::string(devicePath) + " (" + host->string() + ")";
        return false;
    }
    return true;
}

// A file that is already absent counts as removed: fs::remove reports that without an error code.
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

// Gives a host path with nothing at it and its parent folder in place, ready for a pipe, folder or
// link. An existing file, pipe or link is removed, but a folder is refused so that its contents
// are not lost; the root and a card's mount point are refused too.
std::optional<fs::path> DeviceFiles::clearedEntry(std::string_view devicePath, std::string& error) const
{
    const unit::PathResolution resolution = unit::DevicePath(deviceTree_).Resolve(devicePath);
    if (!resolution.ok() || resolution.path.isRoot || resolution.path.mountPoint) {
        error = std::string(devicePath) + " is no entry a scenario may set (" +
                (resolution.ok() ? std::string("the root or a card's mount point") : resolution.reason) + ")";
        return std::nullopt;
    }
    const fs::path entry = resolution.path.exists ? resolution.path.entry : resolution.path.host;
    std::error_code ec;
    fs::create_directories(entry.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder of " + std::string(devicePath) + ": " + ec.message();
        return std::nullopt;
    }
    // Looks at the entry without following links, so a link to a folder is not taken for a folder:
    // the link is removed and its target stays.
    const fs::file_status status = fs::symlink_status(entry, ec);
    if (fs::is_directory(status)) {
        error = std::string(devicePath) + " is a folder";
        return std::nullopt;
    }
    if (fs::exists(status) && !fs::remove(entry, ec)) {
        error = "cannot remove " + std::string(devicePath) + ": " + ec.message();
        return std::nullopt;
    }
    return entry;
}

bool DeviceFiles::makeFifo(std::string_view devicePath, std::string& error) const
{
    const std::optional<fs::path> entry = clearedEntry(devicePath, error);
    if (!entry) {
        return false;
    }
    // mkfifo fails on an existing name, hence the cleared entry. The process's umask takes its
    // bits off the 0666.
    if (::mkfifo(entry->c_str(), 0666) != 0) {
        error = "cannot make a named pipe at " + std::string(devicePath) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool DeviceFiles::makeFolder(std::string_view devicePath, std::string& error) const
{
    // This look only asks whether the folder is already there, so its message goes to a text of
    // its own and not to the caller's `error`. An existing folder is a success and keeps its
    // contents; without this step clearedEntry() would refuse it.
    std::string notFolder;
    if (const std::optional<DeviceFileState> found = state(devicePath, notFolder); found && found->folder) {
        return true;
    }
    const std::optional<fs::path> entry = clearedEntry(devicePath, error);
    std::error_code ec;
    if (!entry || !fs::create_directory(*entry, ec)) {
        // Without an entry, clearedEntry() has already written the reason, which must not be
        // overwritten.
        if (entry) {
            error = "cannot make the folder " + std::string(devicePath) + ": " + ec.message();
        }
        return false;
    }
    return true;
}

// Removes the folder with all it holds; one that does not exist counts as removed. The root and
// mount points are refused.
bool DeviceFiles::removeFolder(std::string_view devicePath, std::string& error) const
{
    const unit::PathResolution resolution = unit::DevicePath(deviceTree_).Resolve(devicePath);
    if (!resolution.ok() || resolution.path.isRoot || resolution.path.mountPoint) {
        error = std::string(devicePath) + " is no folder a scenario may remove (" +
                (resolution.ok() ? std::string("the root or a card's mount point") : resolution.reason) + ")";
        return false;
    }
    std::error_code ec;
    if (!resolution.path.exists) {
        return true;
    }
    // A link to a folder is refused here, as the link itself is looked at and not its target.
    if (!fs::is_directory(fs::symlink_status(resolution.path.entry, ec))) {
        error = std::string(devicePath) + " is not a folder";
        return false;
    }
    // remove_all does not follow links, so nothing outside the folder goes with it.
    fs::remove_all(resolution.path.entry, ec);
    if (ec) {
        error = "cannot remove the folder " + std::string(devicePath) + ": " + ec.message();
        return false;
    }
    return true;
}

bool DeviceFiles::makeReadOnly(std::string_view devicePath, std::string& error) const
{
    const std::optional<fs::path> host = hostPath(devicePath, error);
    if (!host) {
        return false;
    }
    std::error_code ec;
    // Takes away the three write permissions and leaves the rest, so 0644 becomes 0444. A missing
    // file is an error.
    fs::permissions(*host, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
    if (ec) {
        error = "cannot make " + std::string(devicePath) + " read-only: " + ec.message();
        return false;
    }
    return true;
}

bool DeviceFiles::makeLink(std::string_view devicePath, const std::string& target, std::string& error) const
{
    const std::optional<fs::path> entry = clearedEntry(devicePath, error);
    if (!entry) {
        return false;
    }
    std::error_code ec;
    // The target is stored as given and need not exist, so a scenario can set up a link that leads
    // nowhere.
    fs::create_symlink(target, *entry, ec);
    if (ec) {
        error = "cannot make the link " + std::string(devicePath) + ": " + ec.message();
        return false;
    }
    return true;
}

// A missing file is a valid answer with `exists` false; nothing is returned only when the path
// itself is refused. Links are followed, so a link leading nowhere counts as missing.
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
    // Anything there that is neither folder nor regular file, such as a named pipe. Its size is
    // not asked for, since only a regular file has a meaningful one.
    state.special = state.exists && !state.folder && !fs::is_regular_file(status);
    if (state.exists && !state.folder && !state.special) {
        state.size = fs::file_size(*host, ec);
    }
    return state;
}

// Gives the whole content, or nothing with `error`. The kind is checked before opening because
// opening a pipe would block until something writes to it, and the size before the buffer is made,
// so a huge file is not loaded.
std::optional<std::string> DeviceFiles::read(std::string_view devicePath, std::string& error) const
{
    const std::optional<DeviceFileState> found = state(devicePath, error);
    if (!found) {
        return std::nullopt;
    }
    if (!found->exists || found->folder || found->special) {
        error = std::string(devicePath) + (found->folder    ? " is a folder"
                                           : found->special ? " is no file (a named pipe or the like)"
                                                            : " does not exist");
        return std::nullopt;
    }
    if (found->size > maxReadSize) {
        error = std::string(devicePath) + " is too large to compare (" + std::to_string(found->size) + " bytes)";
        return std::nullopt;
    }
    // The path can be used unchecked here, as state() above has just resolved the same one.
    std::ifstream in(*hostPath(devicePath, error), std::ios::binary);
    std::string bytes(static_cast<std::size_t>(found->size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Fails when the file could not be opened or has become shorter than the size found above. An
    // empty file passes: reading 0 bytes succeeds and gives an empty string.
    if (!in) {
        error = "cannot read " + std::string(devicePath);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace sim
