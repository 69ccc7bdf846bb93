// The storage watcher: which storage devices are mounted (the SD card "\SDMMC DISK" and the USB
// disk "\USB DISK") and whether three programs of the SD card are there. A worker thread waits
// for folder changes in the root and reports the storage mask to every program as code 10 of
// Wardkeep_BROADCAST. When the SD card leaves while the navigation program runs, the unit is
// restarted by Homedeck; the watcher reports that change and then stays silent.
//
// The main thread asks for the mask and the program presence through the settings protocol.
// Fields both threads touch are atomic words and bytes; the only hand-over is the posted
// broadcast. Each thread has its own file-search scratch record, so a request on the main
// thread and a change on the watcher thread cannot mix their results.
#pragma once

#include "wardkeep/settings/CStorageWatch.h"

#include <ce/windows.h>

#include <atomic>
#include <cstdint>

class CCheckDevice : public CStorageWatch {
public:
    CCheckDevice() = default;
    CCheckDevice(const CCheckDevice&) = delete;
    CCheckDevice& operator=(const CCheckDevice&) = delete;
    virtual ~CCheckDevice() = default;

    void StartWatch() override;
    void StopWatch() override;
    UINT CurrentMask() const override { return uiCurrentMask.load(); }
    UINT PreviousMask() const override { return uiPreviousMask.load(); }
    BOOL CheckDevice() override;
    int CheckPrograms(LPARAM program) override;

    // 1 when the path is there (a plain folder named "SDMMC DISK" is no card); main thread.
    BOOL IsPathPresent(LPCSTR path);

    // The thread's procedure; the parameter is the watcher.
    static DWORD WINAPI DeviceChangeThread(LPVOID watcher);

    // What the watcher found (for the program presence report and the tests).
    std::atomic<std::uint32_t> uiCurrentMask{0};
    std::atomic<std::uint32_t> uiPreviousMask{0};
    std::atomic<std::uint8_t> bCheckDone{0};
    std::atomic<std::uint8_t> bTripPresent{0};
    std::atomic<std::uint8_t> bVoicePresent{0};
    std::atomic<std::uint8_t> bPhoneLinkPresent{0};
    std::atomic<std::uint8_t> bTripRunning{0};
    std::atomic<std::uint8_t> bVoiceRunning{0};
    std::atomic<std::uint8_t> bPhoneLinkRunning{0};
    // Set once the SD card left under a running navigation; never cleared.
    std::atomic<std::uint8_t> bRebootPending{0};
    HANDLE hThread = nullptr;

private:
    struct FindScratch {
        WIN32_FIND_DATA data{};
        HANDLE hSearch = nullptr;
    };

    DWORD RunWatcher();
    // One change of the root: the mask measured twice, reported, the programs looked for.
    void ProcessChange();
    bool WaitForRetry();
    void CloseChangeNotification();

    unsigned MeasureMask(FindScratch& scratch);
    void RecordMask(unsigned mask);
    void RefreshPresence(FindScratch& scratch);
    static bool IsPathPresentWith(LPCSTR path, FindScratch& scratch);

    HANDLE m_hChange = nullptr;  // null or INVALID_HANDLE_VALUE: not open
    HANDLE m_hStopEvent = nullptr;
    FindScratch m_mainScratch;
    FindScratch m_watchScratch;
};

extern CCheckDevice g_CCheckDevice;
