// Stream devices of the unit (the GPS port driver "COM7:"): CreateFile hands their names to the
// opener installed here, which asks the kernel; the handle is a kernel handle, so CloseHandle
// and the waits treat it like any other. DeviceIoControl sends the request to the kernel's
// driver.
#include "runtime/KernelLink.h"

#include <cefiles/FileHandles.h>

#include <ce/winbase.h>

#include <cstring>

namespace p = protocol;

namespace {

HANDLE toHandle(std::uint64_t h) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(h)); }

std::uint64_t fromHandle(HANDLE h) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)); }

HANDLE openStreamDevice(LPCSTR name, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    p::StreamOpenRequest request;
    request.name = name ? name : "";
    if (request.name.size() > p::kMaxName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    request.access = access;
    request.share = share;
    request.disposition = disposition;
    request.flags = flags;
    p::StreamOpenReply reply;
    if (!ceruntime::call(request, reply))
        return INVALID_HANDLE_VALUE;
    if (reply.handle == 0) {
        SetLastError(reply.error);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return toHandle(reply.handle);
}

}  // namespace

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID inBuffer, DWORD inSize, LPVOID outBuffer, DWORD outSize,
                     LPDWORD bytesReturned, LPVOID)
{
    if (bytesReturned)
        *bytesReturned = 0;
    if (device == nullptr || device == INVALID_HANDLE_VALUE || IsFileHandle(device)) {
        SetLastError(IsFileHandle(device) ? ERROR_INVALID_FUNCTION : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if ((inBuffer == nullptr && inSize != 0) || inSize > p::kMaxIoControlData || outSize > p::kMaxIoControlData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    p::StreamControlRequest request;
    request.handle = fromHandle(device);
    request.code = code;
    if (inBuffer != nullptr)
        request.input.assign(static_cast<const std::uint8_t*>(inBuffer), static_cast<const std::uint8_t*>(inBuffer) + inSize);
    request.outSize = outSize;
    request.hasOutput = outBuffer != nullptr;
    p::StreamControlReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok) {
        SetLastError(reply.error);
        return FALSE;
    }
    const std::size_t copied = std::min<std::size_t>(reply.output.size(), outSize);
    if (outBuffer != nullptr && copied != 0)
        std::memcpy(outBuffer, reply.output.data(), copied);
    if (bytesReturned)
        *bytesReturned = static_cast<DWORD>(copied);
    return TRUE;
}

// Installed after the runtime core has connected the process (priority 101), before the
// program's own static constructors, which may already open the GPS port.
extern "C" {
__attribute__((constructor(102))) void unit_devices_install() { SetStreamDeviceOpener(openStreamDevice); }
int unit_devices_anchor = 0;
}
