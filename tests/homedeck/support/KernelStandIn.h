// A recording stand-in for the unit kernel, linked into Homedeck's core tests in place of the
// runtime. It defines the Win32-style functions the core calls: windows are a list of titles,
// messages, process starts, sleeps and folder changes are recorded as readable event lines,
// device files are real files below a temporary folder (names matched without regard to case,
// as on the unit), the registry is a map and the clock only moves when the code sleeps.
#pragma once

#include <ce/windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class KernelStandIn {
public:
    static KernelStandIn& Get();

    // Forgets everything and puts device files below `root` (which must exist).
    void Reset(const std::filesystem::path& root);

    // ---- windows ----
    HWND AddWindow(const std::string& title, const std::string& className = "");
    void RemoveWindow(const std::string& title);
    HWND WindowOf(const std::string& title) const;
    HWND FindWindowByName(const char* className, const char* title) const;
    // "*" for HWND_BROADCAST, "TOP" etc. for the placement handles, "?" for an unknown one.
    std::string NameOf(HWND window) const;
    HWND foreground = nullptr;

    // ---- messages ----
    UINT RegisterName(const char* name);
    std::string MessageName(UINT message) const;
    // Result of a waiting send; by default GET_Wardkeep_INFO answers from `wardkeepAnswers`
    // (when Wardkeep's window exists) and every other send answers 0.
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> onSend;
    std::map<WPARAM, LRESULT> wardkeepAnswers;
    LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- processes ----
    std::vector<std::string> processes;  // executable file names a snapshot lists
    bool snapshotFails = false;
    int openSnapshots = 0;
    std::set<std::string> failingStarts;  // executable file names whose start fails
    int openProcessHandles = 0;

    // ---- time ----
    DWORD tick = 0;
    SYSTEMTIME localTime{2026, 1, 4, 1, 10, 0, 0, 0};
    std::function<void(DWORD)> onSleep;  // called after the clock moved
    // Thread timers (SetTimer without a window) with their procedures; FireThreadTimers moves
    // the clock by `ms` and calls each procedure once, as the message loop would.
    std::map<UINT_PTR, std::pair<UINT, TIMERPROC>> threadTimers;
    void FireThreadTimers();

    // Objects of other parts of the stand-in (events, threads, devices) close here first: true
    // when the handle was one of theirs, with CloseHandle's result in `result`.
    std::function<bool(HANDLE, BOOL& result)> closeOtherObject;
    // Stream devices ("COM7:") open here: true when the name was one of theirs, with
    // CreateFile's result in `result`. Names of other devices fail.
    std::function<bool(const std::string& name, HANDLE& result)> openDevice;

    // ---- named mutexes (names with their open handles) ----
    std::map<std::string, int> mutexes;
    std::map<HANDLE, std::string> mutexHandles;

    // ---- registry (HKEY_LOCAL_MACHINE) ----
    void AddRegistryKey(const std::string& path);
    void SetRegistryValue(const std::string& path, const std::string& name, DWORD type, std::vector<std::uint8_t> data);
    void SetRegistryString(const std::string& path, const std::string& name, const std::string& text);
    struct RegistryValue {
        DWORD type;
        std::vector<std::uint8_t> data;
    };
    std::map<std::string, std::map<std::string, RegistryValue>> registry;  // keys upper-cased
    std::map<HKEY, std::string> openKeys;

    // ---- device files ----
    std::filesystem::path HostPath(const char* devicePath) const;
    void MakeFolder(const std::string& devicePath);
    void PutFile(const std::string& devicePath, const std::vector<std::uint8_t>& bytes);
    void PutTextFile(const std::string& devicePath, const std::string& text);
    std::vector<std::uint8_t> FileBytes(const std::string& devicePath) const;
    bool FileThere(const std::string& devicePath) const;
    int openFinds = 0;
    // Files opened with CreateFile (host streams with their device paths) and the device paths
    // flushed to storage with FlushFileBuffers, in order.
    struct OpenFile {
        std::FILE* stream;
        std::string devicePath;
    };
    std::map<HANDLE, OpenFile> openFiles;
    std::vector<std::string> flushedFiles;

    // ---- what happened ----
    std::vector<std::string> events;  // messages, starts, sleeps, placement, folder changes
    std::vector<std::string> debug;   // the debug output, one entry per call
    void Record(std::string event) { events.push_back(std::move(event)); }
    bool DebugContains(const std::string& text) const;

    HANDLE NewHandle();

private:
    KernelStandIn() = default;

    struct Window {
        HWND handle;
        std::string title;
        std::string className;
    };
    std::vector<Window> m_windows;
    std::uintptr_t m_nextWindow = 0x10000;
    std::uintptr_t m_nextHandle = 0x50000;
    std::map<std::string, std::pair<UINT, std::string>> m_registered;  // upper-cased name -> id, name
    std::filesystem::path m_root;
};
