// Debug output (OutputDebugString and NKDbgPrintf, the CE kernel's debug print): each text to
// the debugger and, when UNIT_DEBUG_LOG names a file, appended to it after the tick count and
// the program's file name, so that a run under Wine leaves a debug log as the unit does.
#include <ce/windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::string ProgramName()
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length);
    return name.substr(name.find_last_of("\\/") + 1);
}

void AppendToLog(const std::string& text)
{
    static std::mutex lock;
    const char* log = std::getenv("UNIT_DEBUG_LOG");
    if (log == nullptr || *log == '\0')
        return;
    const std::lock_guard guard(lock);
    if (FILE* file = std::fopen(log, "ab")) {
        std::fprintf(file, "%8lu %s %s", static_cast<unsigned long>(::GetTickCount()), ProgramName().c_str(),
                     text.c_str());
        if (text.empty() || text.back() != '\n')
            std::fputc('\n', file);
        std::fclose(file);
    }
}

}  // namespace

void NKDbgPrintf(LPCSTR format, ...)
{
    if (format == nullptr)
        return;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    OutputDebugString(buffer);
}

void OutputDebugString(LPCSTR text)
{
    if (text == nullptr)
        return;
    ::OutputDebugStringA(text);
    AppendToLog(text);
}
