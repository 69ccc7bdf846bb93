// For the runtime core: the file API's handles are the runtime's own (kernel handles never have
// these values), so the core's CloseHandle forwards them here; stream devices such as the GPS
// port "COM7:" belong to the kernel, so the core tells the file API how to open them.
//
// Handle values: 0x40000000 | n with n in 1 .. 0x00FFFFFF (bit 30 set, bit 31 and the upper half
// clear). File handles (CreateFile) and search handles (FindFirstFile) share that range; the
// kernel must not hand out values with bit 30 set.
#pragma once

#include <ce/winbase.h>

// True for a handle returned by CreateFile on a file (not a stream device) that is still open.
bool IsFileHandle(HANDLE handle);
// Closes such a handle; FALSE with ERROR_INVALID_HANDLE for any other value.
BOOL CloseFileHandle(HANDLE handle);

// Opens a stream device for CreateFile ("COM7:", with the CreateFile arguments); returns
// INVALID_HANDLE_VALUE and sets the last error when it cannot. Until one is installed,
// CreateFile on a stream device fails with ERROR_FILE_NOT_FOUND.
using StreamDeviceOpener = HANDLE (*)(LPCSTR deviceName, DWORD desiredAccess, DWORD shareMode,
                                      DWORD creationDisposition, DWORD flagsAndAttributes);
void SetStreamDeviceOpener(StreamDeviceOpener opener);
