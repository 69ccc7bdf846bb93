// The file API's view of the unit: finds the unit root (UNIT_ROOT), resolves device paths and
// turns refusals and host errors into CE error codes and debug-log lines.
#pragma once

#include <devices/DevicePath.h>

#include <ce/winbase.h>

#include <optional>
#include <string>

class UnitFileSystem {
public:
    // The resolved path, or empty with the last error set (and, for an escape, a debug-log line).
    static std::optional<unit::ResolvedPath> Resolve(LPCSTR devicePath);
    // The last error for a path that does not exist: file or path not found.
    static void SetMissingError(const unit::ResolvedPath& path);
    // The CE error code for a host errno value.
    static DWORD ErrorFromErrno(int error);
    // Sets the last error from errno and returns FALSE, for one-line failure exits.
    static BOOL FailFromErrno();
    static BOOL Fail(DWORD error);
    // A named pipe, socket or device node at a path: refused with ERROR_ACCESS_DENIED (as CE
    // refuses a device name) and a debug-log line; `special` says what it is ("a named pipe").
    static DWORD RefuseSpecial(LPCSTR devicePath, const std::string& special);
};
