// Processes and threads.
//
// GetCommandLine: on CE it holds what the starter passed as the command line, never the
// program's own path. Desktop Windows gives the command line as the starter wrote it, and a
// program started without one (from a shell, or with a null command line) sees its own path
// first. The layer drops a first word that names this program's file.
//
// CeSetThreadPriority / CeGetThreadPriority: CE's 256 levels (251 normal) are mapped onto the
// desktop's few: above 251 below normal, under 251 above normal, under 248 highest.
#include <ce/windows.h>

#include <cctype>
#include <string>
#include <string_view>

namespace {

constexpr int kCeNormalPriority = 251;

std::string FoldAscii(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// The last part of a path: what follows its last backslash, slash or colon.
std::string LastPart(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Whether a word of the command line names this program: its full path, or any path or name
// that ends in its file name ("Dmb.exe", "U:\Apps\Dmb.exe", "\Apps\Dmb").
bool NamesThisProgram(std::string_view word)
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || word.empty())
        return false;
    const std::string file = LastPart(FoldAscii(std::string_view(path, length)));
    const std::string stem = file.ends_with(".exe") ? file.substr(0, file.size() - 4) : file;
    const std::string named = LastPart(FoldAscii(word));
    return named == file || named == stem;
}

std::string ArgumentsOnly(std::string_view line)
{
    size_t start = 0;
    size_t end = 0;
    if (!line.empty() && line.front() == '"') {
        end = line.find('"', 1);
        if (end == std::string_view::npos)
            return std::string(line);
        start = 1;
    } else {
        end = line.find_first_of(" \t");
        if (end == std::string_view::npos)
            end = line.size();
    }
    if (!NamesThisProgram(line.substr(start, end - start)))
        return std::string(line);
    size_t rest = line.front() == '"' ? end + 1 : end;
    while (rest < line.size() && (line[rest] == ' ' || line[rest] == '\t'))
        ++rest;
    return std::string(line.substr(rest));
}

int DesktopPriority(int cePriority)
{
    if (cePriority < 248)
        return THREAD_PRIORITY_HIGHEST;
    if (cePriority < kCeNormalPriority)
        return THREAD_PRIORITY_ABOVE_NORMAL;
    if (cePriority > kCeNormalPriority)
        return THREAD_PRIORITY_BELOW_NORMAL;
    return THREAD_PRIORITY_NORMAL;
}

}  // namespace

LPSTR GetCommandLine()
{
    static std::string arguments = ArgumentsOnly(::GetCommandLineA());
    return arguments.data();
}

BOOL CeSetThreadPriority(HANDLE thread, int priority)
{
    if (priority < 0 || priority > 255) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ::SetThreadPriority(thread, DesktopPriority(priority));
}

int CeGetThreadPriority(HANDLE thread)
{
    switch (::GetThreadPriority(thread)) {
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
        return 247;
    case THREAD_PRIORITY_ABOVE_NORMAL:
        return 250;
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_IDLE:
        return 252;
    default:
        return kCeNormalPriority;
    }
}

BOOL CloseToolhelp32Snapshot(HANDLE snapshot) { return ::CloseHandle(snapshot); }
