// CreateFile and the calls on its handles for the recording stand-in: a device path
// ("\DataStorage\Homedeck.cfg") opens the real file below the stand-in's folder; any other name
// is a stream device, opened by the part of the stand-in that has it (the GPS port) or failing
// as "open NAME (failed)".
#include "support/KernelStandIn.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

KernelStandIn& Unit() { return KernelStandIn::Get(); }

const char* ModeFor(DWORD access, DWORD disposition)
{
    const bool writes = (access & GENERIC_WRITE) != 0;
    if (disposition == CREATE_ALWAYS)
        return writes && (access & GENERIC_READ) != 0 ? "w+b" : "wb";
    if (disposition == OPEN_EXISTING)
        return writes ? "r+b" : "rb";
    return nullptr;  // the shell creates files with CREATE_ALWAYS and opens them with OPEN_EXISTING
}

HANDLE Failed(const std::string& name, DWORD error)
{
    Unit().Record("open " + name + " (failed)");
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFile(LPCSTR devicePath, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE)
{
    const std::string name = devicePath != nullptr ? devicePath : "";
    if (name.empty() || name[0] != '\\') {
        HANDLE device = INVALID_HANDLE_VALUE;
        if (Unit().openDevice && Unit().openDevice(name, device))
            return device;
        return Failed(name, ERROR_FILE_NOT_FOUND);
    }
    const char* mode = ModeFor(access, disposition);
    if (mode == nullptr)
        return Failed(name, ERROR_INVALID_PARAMETER);
    std::FILE* file = std::fopen(Unit().HostPath(name.c_str()).c_str(), mode);
    if (file == nullptr)
        return Failed(name, ERROR_ACCESS_DENIED);
    HANDLE handle = Unit().NewHandle();
    Unit().openFiles[handle] = {file, name};
    return handle;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID)
{
    auto file = Unit().openFiles.find(handle);
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (file == Unit().openFiles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const std::size_t written = std::fwrite(buffer, 1, bytesToWrite, file->second.stream);
    if (bytesWritten != nullptr)
        *bytesWritten = static_cast<DWORD>(written);
    return written == bytesToWrite;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    auto file = Unit().openFiles.find(handle);
    if (file == Unit().openFiles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::FILE* stream = file->second.stream;
    if (std::fflush(stream) != 0 || fsync(fileno(stream)) != 0)
        return FALSE;
    Unit().flushedFiles.push_back(file->second.devicePath);
    return TRUE;
}
