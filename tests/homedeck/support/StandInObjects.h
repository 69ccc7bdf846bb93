// The part of the kernel stand-in that Homedeck's coordination needs besides the core's: events
// (auto-reset or manual, named or not) and threads that really run, the GPS port driver as a
// stream device, registry writes, and the main thread's message queue that the key handlers
// flush. Linked beside KernelStandIn.cpp; Attach() hooks it into the stand-in's CloseHandle.
//
// Threads only wait on events here; everything that records events runs on the test's thread.
#pragma once

#include <ce/windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class StandInObjects {
public:
    static StandInObjects& Get();

    // Forgets every object and setting (every thread must have ended), then hooks the objects
    // into the kernel stand-in, which must have been reset first.
    void Reset();

    // ---- events ----
    HANDLE CreateEventObject(bool manualReset, bool initialState, const char* name);
    HANDLE OpenEventObject(const char* name);
    BOOL Set(HANDLE event);
    BOOL ResetObject(HANDLE event);
    DWORD Wait(DWORD count, const HANDLE* handles, DWORD milliseconds);
    // Both handles name the same event.
    bool SameEvent(HANDLE a, HANDLE b);
    bool IsSignalled(HANDLE event);
    bool IsManualReset(HANDLE event);
    // True once a waiter has taken the signalled event (false after `timeout`).
    bool WaitUntilTaken(HANDLE event, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    int OpenEventCount();
    bool eventCreationFails = false;

    // ---- threads ----
    HANDLE StartThread(LPTHREAD_START_ROUTINE routine, LPVOID parameter);
    DWORD JoinThread(HANDLE thread, DWORD milliseconds);
    int RunningThreads();
    bool threadCreationFails = false;

    // ---- the GPS port driver ----
    struct GpsPort {
        std::string deviceName = "COM7:";  // the one name the driver answers to
        double knots = 0.0;
        DWORD status = 0;
        bool speedFails = false;
        bool statusFails = false;
        DWORD speedBytes = 8;  // what the driver returns for the speed request
        bool closeFails = false;
    } gps;
    HANDLE OpenGps();
    // CreateFile of a stream device: the GPS port by its name (recorded as "open NAME").
    bool OpenDevice(const std::string& name, HANDLE& result);
    bool IsGpsHandle(HANDLE handle) const { return m_gpsHandles.count(handle) != 0; }
    int OpenGpsHandles() const { return static_cast<int>(m_gpsHandles.size()); }

    // ---- registry ----
    bool registryCreateFails = false;

    // ---- the main thread's message queue ----
    std::deque<MSG> queue;
    void Queue(UINT message, WPARAM wParam, LPARAM lParam, HWND hwnd = nullptr);

    // CloseHandle of the objects above; false when the handle is none of them.
    bool Close(HANDLE handle, BOOL& result);

private:
    StandInObjects() = default;

    struct Event {
        std::string name;
        bool manualReset = false;
        bool signalled = false;
    };
    struct Thread {
        std::thread worker;
        bool done = false;
    };
    Event* EventOf(HANDLE handle);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<HANDLE, std::shared_ptr<Event>> m_events;
    std::map<HANDLE, std::shared_ptr<Thread>> m_threads;
    std::map<HANDLE, bool> m_gpsHandles;
};
