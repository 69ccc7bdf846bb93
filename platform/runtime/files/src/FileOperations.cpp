// Whole-file and folder operations by device path.
#include "UnitFileSystem.h"

#include <devices/DeviceEntry.h>
#include <devices/LeftoverFiles.h>
#include <devices/RegularFile.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::optional<unit::DeviceEntryInfo> Describe(const unit::ResolvedPath& path)
{
    return unit::DescribeEntry(path.host, path.mountPoint.has_value());
}

bool IsFolder(const unit::ResolvedPath& path)
{
    const auto info = Describe(path);
    return info && (info->attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsReadOnly(const unit::ResolvedPath& path)
{
    const auto info = Describe(path);
    return info && (info->attributes & FILE_ATTRIBUTE_READONLY);
}

// A name for a temporary file next to `target`, unique within this process and across processes,
// that the next boot recognises should a cut leave the file behind (LeftoverFiles).
fs::path TemporaryBeside(const fs::path& target)
{
    static std::atomic<unsigned> counter{0};
    return unit::LeftoverFiles::CopyTemporary(target, ::getpid(), ++counter);
}

// rename(2) that never replaces an existing target: 0 or an errno value. Falls back to a check
// and a plain rename where the host file system does not know RENAME_NOREPLACE.
int RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Copies `source` (a file) to `target`, atomically: the target is either untouched or complete.
// With `noReplace` an existing target is never overwritten, even one that appears meanwhile.
BOOL CopyContents(const fs::path& source, const fs::path& target, bool noReplace)
{
    const fs::path temporary = TemporaryBeside(target);
    std::error_code ec;
    if (!fs::copy_file(source, temporary, fs::copy_options::none, ec)) {
        fs::remove(temporary, ec);
        return UnitFileSystem::Fail(ec.value() ? UnitFileSystem::ErrorFromErrno(ec.value()) : ERROR_GEN_FAILURE);
    }
    const int error = noReplace ? RenameNoReplace(temporary, target)
                                : (::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno);
    if (error != 0) {
        ::unlink(temporary.c_str());
        return UnitFileSystem::Fail(error == EEXIST ? ERROR_FILE_EXISTS : UnitFileSystem::ErrorFromErrno(error));
    }
    return TRUE;
}

// The last component of a device path as the caller wrote it.
std::string LastComponent(std::string_view devicePath)
{
    while (!devicePath.empty() && devicePath.back() == '\\')
        devicePath.remove_suffix(1);
    const std::size_t slash = devicePath.rfind('\\');
    return std::string(slash == std::string_view::npos ? devicePath : devicePath.substr(slash + 1));
}

// Moves `from` to `to`; with `replace` an existing file at `to` is replaced in one step.
BOOL Rename(const fs::path& from, const fs::path& to, bool isFolder, bool replace)
{
    const int error = replace ? (::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno) : RenameNoReplace(from, to);
    if (error == 0)
        return TRUE;
    if (error == EEXIST)
        return UnitFileSystem::Fail(ERROR_ALREADY_EXISTS);
    if (error == EINVAL)
        return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);  // a folder into itself
    if (error != EXDEV || isFolder)
        return UnitFileSystem::Fail(UnitFileSystem::ErrorFromErrno(error));
    // To or from a storage card on another host file system: copy, then remove the original.
    if (!CopyContents(from, to, !replace))
        return FALSE;
    if (::unlink(from.c_str()) != 0)
        return UnitFileSystem::FailFromErrno();
    return TRUE;
}

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

DWORD GetFileAttributes(LPCSTR devicePath)
{
    const std::optional<unit::ResolvedPath> path = UnitFileSystem::Resolve(devicePath);
    if (!path)
        return INVALID_FILE_ATTRIBUTES;
    const auto info = path->exists ? Describe(*path) : std::nullopt;
    if (!info) {
        UnitFileSystem::SetMissingError(*path);
        return INVALID_FILE_ATTRIBUTES;
    }
    return info->attributes;
}

BOOL DeleteFile(LPCSTR devicePath)
{
    const std::optional<unit::ResolvedPath> path = UnitFileSystem::Resolve(devicePath);
    if (!path)
        return FALSE;
    if (!path->exists) {
        UnitFileSystem::SetMissingError(*path);
        return FALSE;
    }
    if (path->isRoot || path->mountPoint || IsFolder(*path) || IsReadOnly(*path))
        return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);
    return ::unlink(path->entry.c_str()) == 0 ? TRUE : UnitFileSystem::FailFromErrno();
}

BOOL CopyFile(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists)
{
    const std::optional<unit::ResolvedPath> source = UnitFileSystem::Resolve(existingPath);
    if (!source)
        return FALSE;
    const std::optional<unit::ResolvedPath> target = UnitFileSystem::Resolve(newPath);
    if (!target)
        return FALSE;
    if (!source->exists) {
        UnitFileSystem::SetMissingError(*source);
        return FALSE;
    }
    if (IsFolder(*source))
        return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);
    // Reading a pipe would wait for its writer (a special target is only renamed over, never opened).
    if (const std::string special = unit::RegularFile::SpecialKind(source->host, false); !special.empty())
        return UnitFileSystem::Fail(UnitFileSystem::RefuseSpecial(existingPath, special));
    if (!target->parentExists)
        return UnitFileSystem::Fail(ERROR_PATH_NOT_FOUND);
    if (target->exists) {
        if (failIfExists)
            return UnitFileSystem::Fail(ERROR_FILE_EXISTS);
        std::error_code ec;
        if (fs::equivalent(source->host, target->host, ec))
            return UnitFileSystem::Fail(ERROR_SHARING_VIOLATION);  // a file onto itself would be emptied
        if (target->mountPoint || IsFolder(*target) || IsReadOnly(*target))
            return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);
    }
    return CopyContents(source->host, target->exists ? target->entry : target->host, failIfExists);
}

BOOL MoveFile(LPCSTR existingPath, LPCSTR newPath) { return MoveFileEx(existingPath, newPath, 0); }

BOOL MoveFileEx(LPCSTR existingPath, LPCSTR newPath, DWORD flags)
{
    constexpr DWORD kCopyAllowed = 0x2;  // moving across host file systems is always allowed here
    if (flags & ~(MOVEFILE_REPLACE_EXISTING | kCopyAllowed | MOVEFILE_WRITE_THROUGH))
        return UnitFileSystem::Fail(ERROR_INVALID_PARAMETER);
    const std::optional<unit::ResolvedPath> source = UnitFileSystem::Resolve(existingPath);
    if (!source)
        return FALSE;
    const std::optional<unit::ResolvedPath> target = UnitFileSystem::Resolve(newPath);
    if (!target)
        return FALSE;
    if (!source->exists) {
        UnitFileSystem::SetMissingError(*source);
        return FALSE;
    }
    if (source->isRoot || source->mountPoint)
        return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);  // mount points are the simulator's
    if (!target->parentExists)
        return UnitFileSystem::Fail(ERROR_PATH_NOT_FOUND);
    const bool sourceIsFolder = IsFolder(*source);
    fs::path destination = target->host;
    bool replace = false;
    if (target->exists && target->entry == source->entry) {
        // The same entry under another case: a rename that changes only the case.
        const std::string wanted = LastComponent(newPath);
        if (wanted == source->name)
            return TRUE;
        destination = source->entry.parent_path() / wanted;
    } else if (target->exists) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
            return UnitFileSystem::Fail(ERROR_ALREADY_EXISTS);
        // Only a file replaces a file; folders, mount points and read-only files stay.
        if (sourceIsFolder || target->mountPoint || IsFolder(*target) || IsReadOnly(*target))
            return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);
        destination = target->entry;
        replace = true;
    }
    if (!Rename(source->entry, destination, sourceIsFolder, replace))
        return FALSE;
    if (flags & MOVEFILE_WRITE_THROUGH) {
        SyncFolder(destination.parent_path());
        SyncFolder(source->entry.parent_path());
    }
    return TRUE;
}

BOOL CreateDirectory(LPCSTR devicePath, LPSECURITY_ATTRIBUTES)
{
    const std::optional<unit::ResolvedPath> path = UnitFileSystem::Resolve(devicePath);
    if (!path)
        return FALSE;
    if (path->exists)
        return UnitFileSystem::Fail(ERROR_ALREADY_EXISTS);
    if (!path->parentExists)
        return UnitFileSystem::Fail(ERROR_PATH_NOT_FOUND);
    return ::mkdir(path->host.c_str(), 0777) == 0 ? TRUE : UnitFileSystem::FailFromErrno();
}

BOOL RemoveDirectory(LPCSTR devicePath)
{
    const std::optional<unit::ResolvedPath> path = UnitFileSystem::Resolve(devicePath);
    if (!path)
        return FALSE;
    if (!path->exists) {
        UnitFileSystem::SetMissingError(*path);
        return FALSE;
    }
    // A mounted card's mount point is not a folder that programs may remove (that would unmount it).
    if (path->isRoot || path->mountPoint)
        return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);
    if (!IsFolder(*path))
        return UnitFileSystem::Fail(ERROR_DIRECTORY);
    if (::rmdir(path->entry.c_str()) == 0)
        return TRUE;
    return UnitFileSystem::Fail(errno == ENOTDIR ? ERROR_DIRECTORY
                                : errno == EEXIST ? ERROR_DIR_NOT_EMPTY
                                                  : UnitFileSystem::ErrorFromErrno(errno));
}
