/*
 * Appends one line of text to the trace file for each recorded call. The program name and file
 * path are worked out once, when Instance() first runs, and stay fixed after that. Record() opens
 * and closes the file itself, so no handle is held between calls.
 */
#include "IoTraceFile.h"

#include <ce/windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// With no separator, npos + 1 wraps to 0 and the whole path is returned.
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ModulePath(HMODULE module)
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, length);
}

// Looks the module up by the address of a function inside it, since a null handle would give the
// program's path. The reference count is unchanged, so nothing needs freeing.
HMODULE ThisLibrary()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&FileNameOf), &module);
    return module;
}

}  // namespace

IoTraceFile& IoTraceFile::Instance()
{
    static IoTraceFile file;
    return file;
}

IoTraceFile::IoTraceFile() : m_program(FileNameOf(ModulePath(nullptr)))
{
    const char* chosen = std::getenv("UNIT_IO_TRACE");
    m_path = chosen != nullptr && *chosen != '\0' ? chosen : FolderOf(ModulePath(ThisLibrary())) + "IOControl.trace";
}

void IoTraceFile::Record(const char* function, const std::string& arguments)
{
    std::string line = "io " + m_program + " " + function;
    if (!arguments.empty())
        line += " " + arguments;
    // The largest tick count, 4294967295, needs 12 bytes with the space and terminator.
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%8lu ", static_cast<unsigned long>(::GetTickCount()));
    line = stamp + line + "\n";
    // One write of the whole line to a file opened for appending: lines of several programs
    // never interleave.
    HANDLE file = ::CreateFileA(m_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
}
