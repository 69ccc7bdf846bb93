/*
 * Turns device paths into host paths under the folder named by UNIT_ROOT, and host failures into
 * Win32 last-error codes. Resolve reports a refused path through the last error and an empty
 * result, but a path that is merely missing still resolves, with its exists flag unset; callers
 * then pick the error through SetMissingError. Failed system calls go through ErrorFromErrno, and
 * the Fail helpers set the code and return FALSE in one step.
 */
#include "UnitFileSystem.h"

#include <ce/unit_paths.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// A refused path is quoted in the log; control characters in it must not break the log line.
std::string Printable(LPCSTR text)
{
    std::string out;
    // Stops at 300 bytes to bound the log line. The unsigned cast keeps bytes from 0x80 up, which
    // a signed char would make negative and turn into '?'.
    for (const char* c = text; *c && out.size() < 300; ++c)
        out += static_cast<unsigned char>(*c) < 0x20 ? '?' : *c;
    return out;
}

void LogRefusal(LPCSTR devicePath, const std::string& reason)
{
    const std::string line = "files: refused device path \"" + Printable(devicePath) + "\": " + reason;
    UnitDebugLog(line.c_str());
}

DWORD ErrorForRefusal(unit::PathRefusal refusal)
{
    switch (refusal) {
    case unit::PathRefusal::Escape:
    case unit::PathRefusal::StreamDevice:
        return ERROR_ACCESS_DENIED;
    case unit::PathRefusal::InvalidName:
        return ERROR_INVALID_NAME;
    case unit::PathRefusal::BrokenLink:
    case unit::PathRefusal::NoRoot:
    case unit::PathRefusal::None:
        break;
    }
    return ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::optional<unit::ResolvedPath> UnitFileSystem::Resolve(LPCSTR devicePath)
{
    if (!devicePath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    // Read on each call, so a changed UNIT_ROOT applies from the next path on.
    const char* root = std::getenv("UNIT_ROOT");
    if (!root || !*root) {
        UnitDebugLog("files: UNIT_ROOT is not set, so there is no device tree");
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    unit::PathResolution resolution = unit::DevicePath(root).Resolve(devicePath);
    if (resolution.ok())
        return std::move(resolution.path);
    // Invalid names and stream devices are refused without a log line; they only set the last
    // error.
    if (resolution.refusal == unit::PathRefusal::Escape || resolution.refusal == unit::PathRefusal::BrokenLink ||
        resolution.refusal == unit::PathRefusal::NoRoot)
        LogRefusal(devicePath, resolution.reason);
    // Set after the logging, so that nothing done there can replace the code the caller reads.
    SetLastError(ErrorForRefusal(resolution.refusal));
    return std::nullopt;
}

void UnitFileSystem::SetMissingError(const unit::ResolvedPath& path)
{
    // Tells a missing last component from a missing folder above it.
    SetLastError(path.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

// A pure mapping that leaves the last error alone; errno values not listed become
// ERROR_GEN_FAILURE.
DWORD UnitFileSystem::ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Both sets and returns the code, so a caller may pass it on to Fail or just return its own
// failure value.
DWORD UnitFileSystem::RefuseSpecial(LPCSTR devicePath, const std::string& special)
{
    LogRefusal(devicePath, special + ", not a file (only files and folders are opened)");
    SetLastError(ERROR_ACCESS_DENIED);
    return ERROR_ACCESS_DENIED;
}

// Call straight after the failing system call, before another call can overwrite errno.
BOOL UnitFileSystem::FailFromErrno() { return Fail(ErrorFromErrno(errno)); }

BOOL UnitFileSystem::Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}
