/*
 * Plays the Windows CE kernel for tests on a host: the system functions the core calls are defined
 * here as free functions working on the one KernelStandIn object that Get() returns. Windows,
 * registry, mutexes and processes are containers in that object, while device files are real files
 * below m_root. Calls with an effect record a line of text, and tests compare those lines. The
 * state outlives a single test, so Reset has to run before the next one.
 */
#include "support/KernelStandIn.h"

#include <ce/tlhelp32.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Bytes outside a to z stay as they are, whatever the locale. Registry paths, message names, class
// names and file names are compared in this form; window titles are compared exactly.
std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return Upper(a) == Upper(b);
}

// A path without a backslash is returned whole. The result is also the key looked up in
// failingStarts, which therefore holds bare file names.
std::string ExeFileName(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    const std::size_t slash = text.find_last_of('\\');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string Hex(const void* data, DWORD size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (DWORD i = 0; i < size; ++i) {
        hex.push_back(digits[bytes[i] >> 4]);
        hex.push_back(digits[bytes[i] & 0xF]);
    }
    return hex;
}

// Names come out in table order, so an event text does not depend on how the caller combined the
// flags. Bits missing from the table are left out, and "0" means that no listed bit was set.
std::string PlacementFlags(UINT flags)
{
    static const std::pair<UINT, const char*> names[] = {
        {SWP_NOSIZE, "NOSIZE"},         {SWP_NOMOVE, "NOMOVE"},           {SWP_NOZORDER, "NOZORDER"},
        {SWP_NOACTIVATE, "NOACTIVATE"}, {SWP_SHOWWINDOW, "SHOWWINDOW"},   {SWP_HIDEWINDOW, "HIDEWINDOW"},
        {SWP_NOOWNERZORDER, "NOOWNERZORDER"},
    };
    std::string text;
    for (const auto& [bit, name] : names) {
        if ((flags & bit) != 0)
            text += (text.empty() ? "" : "|") + std::string(name);
    }
    return text.empty() ? "0" : text;
}

// One value per thread, as in Windows, so a call on another thread cannot overwrite the error a
// caller is about to read.
thread_local DWORD t_lastError = 0;

// names is a copy of the process list from the moment of the snapshot, so later changes do not
// disturb a running walk; next is the index of the entry to hand out.
struct Snapshot {
    std::vector<std::string> names;
    std::size_t next = 0;
};
// Lives outside KernelStandIn, so assigning a fresh object does not empty it and Reset clears it
// separately.
std::map<HANDLE, Snapshot> g_snapshots;

}  // namespace

// ---- the stand-in itself ----

KernelStandIn& KernelStandIn::Get()
{
    // Created on first use and kept until the process ends. Reset assigns into this object instead
    // of replacing it, so references held by fixtures stay valid.
    static KernelStandIn unit;
    return unit;
}

void KernelStandIn::Reset(const fs::path& root)
{
    *this = KernelStandIn();
    // Set only after the assignment above, which would otherwise wipe it out.
    m_root = root;
    g_snapshots.clear();
}

HANDLE KernelStandIn::NewHandle()
{
    return reinterpret_cast<HANDLE>(m_nextHandle++);
}

HWND KernelStandIn::AddWindow(const std::string& title, const std::string& className)
{
    HWND handle = reinterpret_cast<HWND>(m_nextWindow++);
    m_windows.push_back({handle, title, className});
    return handle;
}

void KernelStandIn::RemoveWindow(const std::string& title)
{
    // Removes every window with this title, while a search returns only the one added first.
    std::erase_if(m_windows, [&](const Window& w) { return w.title == title; });
}

HWND KernelStandIn::WindowOf(const std::string& title) const
{
    return FindWindowByName(nullptr, title.c_str());
}

// A null title or class name fits anything, and among several fitting windows the one added first
// wins.
HWND KernelStandIn::FindWindowByName(const char* className, const char* title) const
{
    for (const Window& w : m_windows) {
        if (title != nullptr && w.title != title)
            continue;
        if (className != nullptr && !SameIgnoringCase(w.className, className))
            continue;
        return w.handle;
    }
    return nullptr;
}

// The special handles are constants, not entries of the list, and are checked first. HWND_TOP is
// zero in Windows, so a null window is named "TOP" as well; an unknown handle gives "?".
std::string KernelStandIn::NameOf(HWND window) const
{
    if (window == HWND_BROADCAST)
        return "*";
    if (window == HWND_TOP)
        return "TOP";
    if (window == HWND_TOPMOST)
        return "TOPMOST";
    if (window == HWND_NOTOPMOST)
        return "NOTOPMOST";
    if (window == HWND_BOTTOM)
        return "BOTTOM";
    for (const Window& w : m_windows) {
        if (w.handle == window)
            return w.title;
    }
    return "?";
}

// Registering a name again, in whatever letter case, returns the first id and keeps the first
// spelling. Ids count up from 0xC000, where Windows begins its registered messages, so the third
// new name gets 0xC002.
UINT KernelStandIn::RegisterName(const char* name)
{
    const std::string key = Upper(name);
    auto found = m_registered.find(key);
    if (found != m_registered.end())
        return found->second.first;
    const UINT id = 0xC000 + static_cast<UINT>(m_registered.size());
    m_registered[key] = {id, name};
    return id;
}

std::string KernelStandIn::MessageName(UINT message) const
{
    if (message == WM_CLOSE)
        return "WM_CLOSE";
    for (const auto& [key, registered] : m_registered) {
        if (registered.first == message)
            return registered.second;
    }
    return std::to_string(message);
}

// A test's onSend takes over completely, the Wardkeep answers included. Without it, only
// GET_Wardkeep_INFO sent to HX_Wardkeep is looked up, by wParam; everything else gives 0.
LRESULT KernelStandIn::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (onSend)
        return onSend(window, message, wParam, lParam);
    if (NameOf(window) == "HX_Wardkeep" && MessageName(message) == "GET_Wardkeep_INFO") {
        auto answer = wardkeepAnswers.find(wParam);
        return answer != wardkeepAnswers.end() ? answer->second : 0;
    }
    return 0;
}

void KernelStandIn::AddRegistryKey(const std::string& path)
{
    // Indexing alone creates the key without values, and leaves the values of an existing key
    // untouched.
    registry[Upper(path)];
}

void KernelStandIn::SetRegistryValue(const std::string& path, const std::string& name, DWORD type,
                                     std::vector<std::uint8_t> data)
{
    // Path and name are stored in upper case because the lookups convert theirs the same way.
    // Setting a value again replaces both type and data.
    registry[Upper(path)][Upper(name)] = RegistryValue{type, std::move(data)};
}

void KernelStandIn::SetRegistryString(const std::string& path, const std::string& name, const std::string& text)
{
    std::vector<std::uint8_t> data(text.begin(), text.end());
    // The terminator counts as part of the data, so "AB" is stored as 3 bytes. For text without
    // one, SetRegistryValue takes the raw bytes.
    data.push_back(0);
    SetRegistryValue(path, name, REG_SZ, std::move(data));
}

// Maps a device path to a host path by walking its parts down from m_root. Empty parts are
// skipped, so a leading or doubled backslash changes nothing, and a null or empty path gives the
// root. Parts that do not exist are appended as spelled, so the result can name a file still to be
// created.
fs::path KernelStandIn::HostPath(const char* devicePath) const
{
    fs::path host = m_root;
    std::string text = devicePath != nullptr ? devicePath : "";
    std::size_t start = 0;
    // After the last part end equals text.size(), so start moves one past it and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        // The unit's file system ignores case: reuse the existing spelling when there is one.
        fs::path next = host / part;
        std::error_code error;
        // Only an existing folder can be listed; below a missing one the remaining parts are
        // simply appended.
        if (fs::is_directory(host, error)) {
            for (const auto& entry : fs::directory_iterator(host, error)) {
                if (SameIgnoringCase(entry.path().filename().string(), part)) {
                    next = entry.path();
                    break;
                }
            }
        }
        host = next;
    }
    return host;
}

void KernelStandIn::MakeFolder(const std::string& devicePath)
{
    fs::create_directories(HostPath(devicePath.c_str()));
}

void KernelStandIn::PutFile(const std::string& devicePath, const std::vector<std::uint8_t>& bytes)
{
    const fs::path host = HostPath(devicePath.c_str());
    // Missing parent folders are created, so a test need not call MakeFolder first. An existing
    // file is overwritten.
    fs::create_directories(host.parent_path());
    FILE* file = std::fopen(host.c_str(), "wb");
    if (file == nullptr)
        return;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void KernelStandIn::PutTextFile(const std::string& devicePath, const std::string& text)
{
    PutFile(devicePath, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A missing file and an empty one both give an empty vector; FileThere tells them apart.
std::vector<std::uint8_t> KernelStandIn::FileBytes(const std::string& devicePath) const
{
    std::vector<std::uint8_t> bytes;
    FILE* file = std::fopen(HostPath(devicePath.c_str()).c_str(), "rb");
    if (file == nullptr)
        return bytes;
    std::uint8_t buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}

bool KernelStandIn::FileThere(const std::string& devicePath) const
{
    std::error_code error;
    return fs::exists(HostPath(devicePath.c_str()), error);
}

bool KernelStandIn::DebugContains(const std::string& text) const
{
    return std::any_of(debug.begin(), debug.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

// ---- the runtime's functions, as far as Homedeck's core calls them ----

namespace {
KernelStandIn& Unit() { return KernelStandIn::Get(); }

// Gives lines such as "post HX_HOMEDECK WM_CLOSE 0 0", with both parameters in decimal.
// CoreTest::Closes cuts them apart by position.
std::string MessageEvent(const char* kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return std::string(kind) + " " + Unit().NameOf(window) + " " + Unit().MessageName(message) + " " +
           std::to_string(wParam) + " " + std::to_string(lParam);
}
}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

void Sleep(DWORD milliseconds)
{
    // No real time passes. The tick moves on before onSleep runs, so the callback already sees the
    // time after the sleep.
    Unit().Record("sleep " + std::to_string(milliseconds));
    Unit().tick += milliseconds;
    if (Unit().onSleep)
        Unit().onSleep(milliseconds);
}

DWORD GetTickCount() { return Unit().tick; }

// Runs each timer present at the start at most once, adding its period to the tick in turn:
// periods of 100 and then 50, starting at tick 0, fire at 100 and 150. A timer killed by an
// earlier procedure is skipped although its period still counts, and a newly added id waits for
// the next call.
void KernelStandIn::FireThreadTimers()
{
    const auto timers = threadTimers;  // a procedure may kill its timer
    for (const auto& [id, timer] : timers) {
        tick += timer.first;
        if (threadTimers.count(id) != 0)
            timer.second(nullptr, WM_TIMER, id, tick);
    }
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd != nullptr || proc == nullptr)
        return 0;  // the core sets only thread timers with a procedure
    // An id of 0 asks for a new one, derived from the number of timers now set: 0x7000 when there
    // is none.
    if (id == 0)
        id = 0x7000 + Unit().threadTimers.size();
    Unit().threadTimers[id] = {elapse, proc};
    Unit().Record("timer " + std::to_string(elapse));
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    // The erase in this condition does the actual removal; an unknown id returns FALSE and leaves
    // no event.
    if (hwnd != nullptr || Unit().threadTimers.erase(id) == 0)
        return FALSE;
    Unit().Record("timer killed");
    return TRUE;
}
void GetLocalTime(LPSYSTEMTIME time) { *time = Unit().localTime; }

void OutputDebugString(LPCSTR text) { Unit().debug.emplace_back(text != nullptr ? text : ""); }

void NKDbgPrintf(LPCSTR format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // Output beyond 2047 characters is cut off, since the last byte is kept for the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Unit().debug.emplace_back(buffer);
}

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name)
{
    const std::string key = name != nullptr ? name : "";
    // Callers learn from the last error whether the name was already taken, so it is looked up
    // before the count goes up. Success is set explicitly to clear an older error.
    SetLastError(Unit().mutexes.count(key) != 0 ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    ++Unit().mutexes[key];
    HANDLE handle = Unit().NewHandle();
    Unit().mutexHandles[handle] = key;
    Unit().Record("mutex " + key);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    Unit().Record("release " + Unit().mutexHandles[mutex]);
    return TRUE;
}

// Finds the kind of handle by trying mutexes, open files and then closeOtherObject, which returns
// true for a handle of its own and puts the result in closed. A handle that none of them claims is
// counted as a process or thread handle from CreateProcess.
BOOL CloseHandle(HANDLE handle)
{
    auto mutex = Unit().mutexHandles.find(handle);
    if (mutex != Unit().mutexHandles.end()) {
        // The name disappears with its last handle, so a later CreateMutex reports it as new
        // again.
        if (--Unit().mutexes[mutex->second] == 0)
            Unit().mutexes.erase(mutex->second);
        Unit().mutexHandles.erase(mutex);
        return TRUE;
    }
    auto file = Unit().openFiles.find(handle);
    if (file != Unit().openFiles.end()) {
        const bool closed = std::fclose(file->second.stream) == 0;
        Unit().openFiles.erase(file);
        return closed;
    }
    BOOL closed = FALSE;
    if (Unit().closeOtherObject && Unit().closeOtherObject(handle, closed))
        return closed;
    --Unit().openProcessHandles;
    return TRUE;
}

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                   DWORD, LPVOID, LPCSTR, LPSTARTUPINFO, LPPROCESS_INFORMATION processInformation)
{
    const std::string exe = ExeFileName(applicationName);
    const std::string args = commandLine != nullptr ? commandLine : "";
    Unit().Record("start " + exe + (args.empty() ? "" : " " + args));
    // The attempt is already recorded at this point, so a failing start still shows among the
    // events; processInformation stays untouched.
    if (Unit().failingStarts.count(exe) != 0)
        return FALSE;
    processInformation->hProcess = Unit().NewHandle();
    processInformation->hThread = Unit().NewHandle();
    // The process and thread handles count separately, so the caller has to close both to bring
    // the count back down.
    Unit().openProcessHandles += 2;
    return TRUE;
}

HANDLE CreateToolhelp32Snapshot(DWORD, DWORD)
{
    if (Unit().snapshotFails)
        return INVALID_HANDLE_VALUE;
    HANDLE handle = Unit().NewHandle();
    g_snapshots[handle] = Snapshot{Unit().processes, 0};
    ++Unit().openSnapshots;
    return handle;
}

static BOOL NextProcess(HANDLE snapshot, LPPROCESSENTRY32 entry)
{
    Snapshot& walk = g_snapshots[snapshot];
    if (walk.next >= walk.names.size())
        return FALSE;
    // strncpy adds no terminator when a name fills the space it is given; the cleared last byte
    // provides it.
    std::memset(entry->szExeFile, 0, sizeof entry->szExeFile);
    std::strncpy(entry->szExeFile, walk.names[walk.next++].c_str(), sizeof entry->szExeFile - 1);
    return TRUE;
}

BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry)
{
    // Rewinds the walk, so the same snapshot can be read more than once.
    g_snapshots[snapshot].next = 0;
    return NextProcess(snapshot, entry);
}

BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) { return NextProcess(snapshot, entry); }

// Windows CE closes snapshots with this call instead of CloseHandle, hence the separate count of
// open ones.
BOOL CloseToolhelp32Snapshot(HANDLE snapshot)
{
    g_snapshots.erase(snapshot);
    --Unit().openSnapshots;
    return TRUE;
}

// ---- windows and messages ----

HWND FindWindow(LPCSTR className, LPCSTR windowName) { return Unit().FindWindowByName(className, windowName); }

UINT RegisterWindowMessage(LPCSTR name) { return Unit().RegisterName(name); }

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A post to a null window is recorded too, although the call then returns FALSE.
    Unit().Record(MessageEvent("post", hwnd, message, wParam, lParam));
    return hwnd != nullptr;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Here lParam is a pointer, whose value would differ from run to run, so the event shows
    // dwData and the payload in hex instead. It is recorded before Send, and so precedes the
    // events an onSend callback causes.
    if (message == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        Unit().Record("copydata " + Unit().NameOf(hwnd) + " " + std::to_string(record->dwData) +
                      (record->cbData != 0 ? " " + Hex(record->lpData, record->cbData) : ""));
    } else {
        Unit().Record(MessageEvent("send", hwnd, message, wParam, lParam));
    }
    return Unit().Send(hwnd, message, wParam, lParam);
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Unit().Record(MessageEvent("notify", hwnd, message, wParam, lParam));
    return hwnd != nullptr;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    std::string event = "pos " + Unit().NameOf(hwnd) + " " + Unit().NameOf(insertAfter) + " " + PlacementFlags(flags);
    // The numbers are left out only when both position and size are to be ignored; with just one
    // of the flags set, all four are written.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        event += " " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(cx) + "," + std::to_string(cy);
    Unit().Record(event);
    return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    Unit().Record("foreground " + Unit().NameOf(hwnd));
    Unit().foreground = hwnd;
    return TRUE;
}

HWND GetForegroundWindow() { return Unit().foreground; }

HWND SetFocus(HWND hwnd)
{
    Unit().Record("focus " + Unit().NameOf(hwnd));
    return nullptr;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    Unit().Record("show " + Unit().NameOf(hwnd) + " " + std::to_string(command));
    return TRUE;
}

// ---- registry ----

LONG RegOpenKeyEx(HKEY, LPCSTR subKey, DWORD, REGSAM, PHKEY result)
{
    // The root key is not looked at, so the same subkey under two roots is one key here.
    const std::string key = Upper(subKey != nullptr ? subKey : "");
    if (Unit().registry.count(key) == 0)
        return ERROR_FILE_NOT_FOUND;
    *result = reinterpret_cast<HKEY>(Unit().NewHandle());
    Unit().openKeys[*result] = key;
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    auto& values = Unit().registry[Unit().openKeys[key]];
    auto value = values.find(Upper(valueName != nullptr ? valueName : ""));
    if (value == values.end())
        return ERROR_FILE_NOT_FOUND;
    if (type != nullptr)
        *type = value->second.type;
    // A 9-byte value read into a 4-byte buffer copies nothing, sets *dataSize to 9 and returns
    // ERROR_MORE_DATA. With null data only type and size are reported.
    const auto size = static_cast<DWORD>(value->second.data.size());
    // As on the unit: exactly the stored bytes, with no terminator added.
    if (data != nullptr && *dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr)
        std::memcpy(data, value->second.data.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    // Closing the same key twice returns ERROR_INVALID_HANDLE the second time, because its entry
    // is gone.
    return Unit().openKeys.erase(key) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// ---- device files ----

FILE* _tfopen(LPCSTR devicePath, LPCSTR mode)
{
    return std::fopen(Unit().HostPath(devicePath).c_str(), mode);
}

HANDLE FindFirstFile(LPCSTR devicePattern, LPWIN32_FIND_DATA findData)
{
    std::error_code error;
    // The pattern is taken as one plain path, with no wildcard expanded. The name returned has the
    // spelling found on the host.
    const fs::path host = Unit().HostPath(devicePattern);
    if (!fs::exists(host, error))
        return INVALID_HANDLE_VALUE;
    *findData = WIN32_FIND_DATA{};
    findData->dwFileAttributes = fs::is_directory(host, error) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    std::strncpy(findData->cFileName, host.filename().c_str(), MAX_PATH - 1);
    ++Unit().openFinds;
    return Unit().NewHandle();
}

BOOL FindClose(HANDLE)
{
    --Unit().openFinds;
    return TRUE;
}

BOOL DeleteFile(LPCSTR devicePath)
{
    std::error_code error;
    const fs::path host = Unit().HostPath(devicePath);
    // The file check is needed because fs::remove would also delete an empty folder.
    const bool removed = fs::is_regular_file(host, error) && fs::remove(host, error);
    Unit().Record(std::string("delete ") + devicePath + (removed ? "" : " (failed)"));
    return removed;
}

BOOL MoveFileEx(LPCSTR existingPath, LPCSTR newPath, DWORD flags)
{
    std::error_code error;
    const fs::path to = Unit().HostPath(newPath);
    bool moved = false;
    // fs::rename replaces an existing target by itself, so the flag has to be checked beforehand.
    if ((flags & MOVEFILE_REPLACE_EXISTING) != 0 || !fs::exists(to, error)) {
        fs::rename(Unit().HostPath(existingPath), to, error);
        moved = !error;
    }
    Unit().Record(std::string("move ") + existingPath + " " + newPath + (moved ? "" : " (failed)"));
    return moved;
}

BOOL CopyFile(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists)
{
    std::error_code error;
    // With none, copy_file treats an existing target as an error, which is what failIfExists asks
    // for.
    const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    const bool copied = fs::copy_file(Unit().HostPath(existingPath), Unit().HostPath(newPath), options, error);
    Unit().Record(std::string("copy ") + existingPath + " " + newPath + (copied ? "" : " (failed)"));
    return copied;
}

BOOL CreateDirectory(LPCSTR devicePath, LPSECURITY_ATTRIBUTES)
{
    std::error_code error;
    const fs::path host = Unit().HostPath(devicePath);
    // Only one level is created, so the parent must exist. An existing folder also gives false,
    // and the check below then picks the matching last error.
    const bool created = fs::is_directory(host.parent_path(), error) && fs::create_directory(host, error);
    Unit().Record(std::string("mkdir ") + devicePath + (created ? "" : " (failed)"));
    if (!created)
        SetLastError(fs::exists(host, error) ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
    return created;
}

BOOL RemoveDirectory(LPCSTR devicePath)
{
    std::error_code error;
    const fs::path host = Unit().HostPath(devicePath);
    // Only an empty folder is removed; without the folder check fs::remove would delete a plain
    // file as well.
    const bool removed = fs::is_directory(host, error) && fs::is_empty(host, error) && fs::remove(host, error);
    Unit().Record(std::string("rmdir ") + devicePath + (removed ? "" : " (failed)"));
    return removed;
}

// ---- bitmaps (the launcher is the home screen's image list; the core tests load no image) ----

HBITMAP SHLoadDIBitmap(LPCSTR devicePath)
{
    Unit().Record(std::string("load bitmap ") + (devicePath != nullptr ? devicePath : ""));
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) { return object != nullptr ? TRUE : FALSE; }
