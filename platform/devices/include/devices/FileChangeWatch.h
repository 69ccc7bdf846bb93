// Watches one host folder with inotify and tells, when polled, whether something the filter
// asks for has changed since the last poll. The kernel backs change-notification objects with it
// and polls every watch at each scheduling point, which keeps runs on the virtual clock
// deterministic (nothing arrives on its own).
//
// Filter bits (FILE_NOTIFY_CHANGE_*):
//   FILE_NAME   - a file (anything that is not a folder) was created, deleted or renamed
//   DIR_NAME    - a folder was created, deleted or renamed; a symbolic link to a folder counts
//                 as a folder, so mounting and unmounting a storage card wake a root watcher
//   ATTRIBUTES  - permissions or other metadata changed
//   SIZE, LAST_WRITE - a file was written
// Only the folder's own entries are watched (no sub-folders).
#pragma once

#include <ce/winbase.h>

#include <filesystem>
#include <set>
#include <string>

namespace unit {

class FileChangeWatch {
public:
    FileChangeWatch(const std::filesystem::path& folder, DWORD filter);
    ~FileChangeWatch();
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    // The inotify descriptor (readable when events wait), for the kernel's poll set; -1 if closed.
    int Descriptor() const { return fd_; }
    // Reads every waiting event; true when one of them matches the filter. Never blocks.
    bool Poll();

private:
    bool Matches(std::uint32_t mask, const std::string& name);
    bool IsFolderLike(const std::string& name) const;

    std::filesystem::path folder_;
    DWORD filter_ = 0;
    int fd_ = -1;
    std::string error_;
    // Names in the folder that are folders or links to folders, so that a deleted link (which
    // inotify does not mark as a folder) is still recognised as a folder change.
    std::set<std::string> folders_;
};

}  // namespace unit
