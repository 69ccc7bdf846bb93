/*
 * Keeps the simulated unit: windows by title, open files by handle, and device files mapped into a
 * temporary host folder. Reset has to run before files are used, because it creates that folder.
 * Each file-changing step is meant to ask BeginFileStep for permission, which is where the
 * simulated power cut takes hold. Traces collect in public members for tests to compare.
 */
#include "support/FakeUnit.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

FakeUnit& FakeUnit::Get()
{
    static FakeUnit unit;
    return unit;
}

FakeUnit::~FakeUnit()
{
    if (!m_root.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
}

void FakeUnit::Reset()
{
    // The descriptors are closed before the map is cleared, since it holds the only record of them
    // here.
    for (auto& [handle, fd] : m_files) {
        ::close(fd);
    }
    m_files.clear();
    if (!m_root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "wardkeep-unit-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and it picks a
    // new folder name on every call.
    char* made = ::mkdtemp(pattern.data());
    m_root = made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
    std::filesystem::create_directories(m_root / "DataStorage");

    // Registered messages and the handle counter are not reset, so message ids stay stable and a
    // handle from an earlier test does not match a new window.
    m_windows.clear();
    rearCamStatus = 0;
    sdWriteProtect = 0;
    bootVersionText = std::string(1, '3');  // not a literal assignment: g++ 12 warns falsely (-Wrestrict)
    // The weekday comes third, before the day: 3 is Wednesday, 1 the day of the month and 10 the
    // hour.
    localTime = SYSTEMTIME{2024, 5, 3, 1, 10, 0, 0, 0};
    existingMutexes.clear();
    trace.clear();
    fileTrace.clear();
    log.clear();
    activeTimers.clear();
    lastError = 0;
    PowerOn();
}

HWND FakeUnit::AddWindow(const std::string& title)
{
    HWND hwnd = reinterpret_cast<HWND>(m_nextHandle++);
    m_windows[title] = hwnd;
    return hwnd;
}

void FakeUnit::RemoveWindow(const std::string& title)
{
    m_windows.erase(title);
}

void FakeUnit::RenameWindow(HWND hwnd, const std::string& title)
{
    // Titles are the keys, so the old entry has to go or the window would be found under both
    // names. An unknown handle is simply added.
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it->second == hwnd) {
            m_windows.erase(it);
            break;
        }
    }
    m_windows[title] = hwnd;
}

HWND FakeUnit::FindByTitle(const std::string& title) const
{
    auto found = m_windows.find(title);
    return found == m_windows.end() ? nullptr : found->second;
}

bool FakeUnit::IsKnownWindow(HWND hwnd) const
{
    for (const auto& [title, handle] : m_windows) {
        if (handle == hwnd) {
            return true;
        }
    }
    return false;
}

std::string FakeUnit::TitleOf(HWND hwnd) const
{
    if (hwnd == HWND_BROADCAST) {
        return "BROADCAST";
    }
    for (const auto& [title, handle] : m_windows) {
        if (handle == hwnd) {
            return title;
        }
    }
    return "?";
}

std::string FakeUnit::MessageName(UINT message) const
{
    for (const auto& [name, id] : m_registered) {
        if (id == message) {
            return name;
        }
    }
    return std::to_string(message);
}

std::filesystem::path FakeUnit::HostPath(const char* devicePath) const
{
    std::string relative(devicePath);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // Leading slashes must go, because joining an absolute path would discard m_root.
    // "\DataStorage\SConfig.cfg.tmp" ends up as DataStorage/SConfig.cfg.tmp below the root.
    while (!relative.empty() && relative.front() == '/') {
        relative.erase(relative.begin());
    }
    return m_root / relative;
}

bool FakeUnit::FileExists(const char* devicePath) const
{
    return std::filesystem::is_regular_file(HostPath(devicePath));
}

std::vector<unsigned char> FakeUnit::ReadFile(const char* devicePath) const
{
    // A missing file reads as an empty vector, just like an empty file; FileExists tells them
    // apart.
    std::ifstream in(HostPath(devicePath), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bypasses BeginFileStep, so it is neither counted nor traced and works even after a power cut.
void FakeUnit::WriteFile(const char* devicePath, const void* data, std::size_t size)
{
    std::filesystem::path path = HostPath(devicePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool FakeUnit::BeginFileStep(const std::string& what, bool& torn)
{
    torn = false;
    if (m_powerOff) {
        return false;
    }
    ++m_steps;
    fileTrace.push_back(what);
    // With the cut at step 3, steps 1 and 2 succeed, step 3 is traced but returns false with torn
    // set, and step 4 returns false untraced with torn clear. The count then stays at 3. A cut of
    // 0 means none.
    if (m_cutAtStep != 0 && m_steps == m_cutAtStep) {
        m_powerOff = true;
        torn = true;
        return false;
    }
    return true;
}

HANDLE FakeUnit::OpenHandle(int fd)
{
    HANDLE handle = reinterpret_cast<HANDLE>(m_nextHandle++);
    m_files[handle] = fd;
    return handle;
}

int FakeUnit::FdOf(HANDLE handle) const
{
    auto found = m_files.find(handle);
    // -1 is never a valid descriptor, so it marks an unknown or closed handle.
    return found == m_files.end() ? -1 : found->second;
}

bool FakeUnit::CloseFd(HANDLE handle)
{
    auto found = m_files.find(handle);
    if (found == m_files.end()) {
        return false;
    }
    ::close(found->second);
    m_files.erase(found);
    return true;
}
