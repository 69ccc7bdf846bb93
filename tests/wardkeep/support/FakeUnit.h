// A recording stand-in for the unit kernel, for the tests of wardkeep_core: it defines the
// runtime API functions that Wardkeep's core calls (windows, messages, timers, sleeps, files,
// device I/O), records every effect in order, and keeps files in a temporary host folder.
// A "power cut" after a given number of file-changing steps lets the save path be tested at
// every step.
#pragma once

#include <ce/windows.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

class FakeUnit {
public:
    static FakeUnit& Get();

    // A fresh unit: new empty root with \DataStorage, no windows, no timers, empty traces.
    void Reset();
    ~FakeUnit();

    // ---- the world Wardkeep sees ----
    HWND AddWindow(const std::string& title);
    void RemoveWindow(const std::string& title);
    void RenameWindow(HWND hwnd, const std::string& title);
    HWND FindByTitle(const std::string& title) const;
    bool IsKnownWindow(HWND hwnd) const;
    std::string TitleOf(HWND hwnd) const;
    std::string MessageName(UINT message) const;

    int rearCamStatus = 0;
    int sdWriteProtect = 0;
    std::string bootVersionText = "3";
    SYSTEMTIME localTime{};
    std::set<std::string> existingMutexes;

    // ---- what Wardkeep did ----
    // Messages, device calls, timers and sleeps, in order, e.g.
    //   "io SetBrightness 10", "io waveOutSetVolume 0xCCCCCCCC",
    //   "sendnotify BROADCAST Wardkeep_BROADCAST 100 65544", "post WAVE_SOUND 1254 1 0",
    //   "copydata NAVI_MAIN 1069 04000000", "settimer 40 500", "killtimer 40", "sleep 200"
    std::vector<std::string> trace;
    // File-changing steps, e.g. "create \DataStorage\SConfig.cfg.tmp", "rename A -> B".
    std::vector<std::string> fileTrace;
    // Debug output, one entry per call.
    std::vector<std::string> log;
    std::map<UINT_PTR, UINT> activeTimers;  // id -> period
    DWORD lastError = 0;

    void Record(const std::string& line) { trace.push_back(line); }

    // ---- files ----
    std::filesystem::path HostPath(const char* devicePath) const;
    bool FileExists(const char* devicePath) const;
    std::vector<unsigned char> ReadFile(const char* devicePath) const;
    void WriteFile(const char* devicePath, const void* data, std::size_t size);

    // The power fails at the given file-changing step (1 = the first): that step is torn
    // (a write or copy leaves half its bytes) and every later step does nothing.
    void CutPowerAtStep(int step) { m_cutAtStep = step; }
    void PowerOn() { m_cutAtStep = 0; m_powerOff = false; m_steps = 0; }
    int FileSteps() const { return m_steps; }
    // Returns false when the step must not take effect; sets torn for the step that fails.
    bool BeginFileStep(const std::string& what, bool& torn);

    // ---- open file handles ----
    HANDLE OpenHandle(int fd);
    int FdOf(HANDLE handle) const;
    bool CloseFd(HANDLE handle);

private:
    FakeUnit() = default;

    std::filesystem::path m_root;
    std::map<std::string, HWND> m_windows;
    std::map<HANDLE, int> m_files;
    mutable std::map<std::string, UINT> m_registered;
    std::intptr_t m_nextHandle = 0x1000;
    int m_cutAtStep = 0;
    int m_steps = 0;
    bool m_powerOff = false;

    friend UINT RegisterWindowMessage(LPCSTR name);
};
