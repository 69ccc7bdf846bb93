// The part of the recording kernel stand-in that the device control needs: GDI objects (each
// copy is recorded with readable names for its two sides), window placement, the message
// queue that hard keys purge, the tick count, processes, threads and events, file searches,
// change notifications and named mutexes. Effects on windows go to FakeUnit's trace; block
// copies go to `blits`, so drawing and messaging can be checked apart.
#pragma once

#include <ce/windows.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class FakeDevices {
public:
    static FakeDevices& Get();
    void Reset();

    // ---- GDI ----
    // "<dest> x y w h <- <source> sx sy": a window DC is "window", the screen "screen", a
    // paint DC "paint", a memory DC the name of its bitmap ("key11", "buf330x39", "none").
    std::vector<std::string> blits;
    std::set<unsigned> missingResources;  // LoadBitmap fails for these ids
    HDC MakePaintDC();
    HDC NewDC(const std::string& kind, HWND wnd);
    bool ReleaseWindowDC(HDC dc);
    bool DeleteMemoryDC(HDC dc);
    HGDIOBJ Select(HDC dc, HGDIOBJ object);
    HBITMAP NewBitmap(const std::string& name, int width, int height);
    bool DeleteBitmap(HGDIOBJ object);
    bool BitmapSize(HGDIOBJ object, int& width, int& height) const;
    std::string DcName(HDC dc) const;
    bool IsDC(HDC dc) const { return m_dcs.count(dc) != 0; }
    int LiveWindowDCs() const;
    int LiveMemoryDCs() const;
    int LiveBitmaps() const { return static_cast<int>(m_bitmaps.size()); }
    // The bitmap a DC holds is also held in another DC (a GDI error).
    bool doubleSelection = false;

    // ---- messages and time ----
    std::deque<MSG> queue;  // Wardkeep's pending messages, for PeekMessage
    DWORD tick = 100000;

    // ---- processes, threads, events ----
    std::set<std::string> failingPrograms;
    std::vector<std::string> started;  // "<path> '<command line>'"
    int openProcessHandles = 0;
    LPTHREAD_START_ROUTINE threadStart = nullptr;
    LPVOID threadParameter = nullptr;
    int threadsCreated = 0;
    bool eventCreationFails = false;
    std::map<HANDLE, bool> events;  // handle -> signalled
    // Results WaitForMultipleObjects returns in turn; once used up it answers the stop event
    // when that is signalled, else WAIT_FAILED.
    std::deque<DWORD> waitResults;
    std::vector<std::string> waits;  // "multiple" or "single <ms>"
    // Called on every WaitForSingleObject, before it answers.
    std::function<void()> onSingleWait;
    // A loop that never ends in a test: after this many waits every event is signalled.
    static constexpr std::size_t RUNAWAY_WAITS = 1000;
    void SignalAllEvents();
    HANDLE NewHandle();
    HANDLE NewProcessHandle();
    HANDLE threadHandle = nullptr;
    bool threadHandleClosed = false;
    bool CloseKnownHandle(HANDLE handle);
    DWORD RunThread();

    // ---- files ----
    struct FoundEntry {
        std::string name;
        DWORD attributes;
    };
    std::map<std::string, FoundEntry> entries;  // by upper-case device path
    int openSearches = 0;
    std::vector<std::string> searches;
    void AddEntry(const std::string& path, const std::string& name, DWORD attributes);
    void RemoveEntry(const std::string& path);
    const FoundEntry* Lookup(const std::string& path) const;
    bool notificationFails = false;
    int openNotifications = 0;
    std::vector<std::string> notifications;  // "open \ 0 2", "rearm", "close"
    HANDLE notificationHandle = nullptr;

    // ---- named mutexes ----
    HANDLE OpenMutex(const std::string& name, bool& existed);

    // Called by Sleep, e.g. to change the world in the middle of a pass.
    std::function<void(DWORD)> onSleep;

private:
    FakeDevices() = default;

    struct Dc {
        std::string kind;
        HWND wnd = nullptr;
        HGDIOBJ selected = nullptr;
    };
    struct Bitmap {
        std::string name;
        int width = 0;
        int height = 0;
    };
    std::map<HDC, Dc> m_dcs;
    std::map<HGDIOBJ, Bitmap> m_bitmaps;
    std::map<HANDLE, std::string> m_mutexHandles;
    std::map<std::string, int> m_mutexCounts;
    std::set<HANDLE> m_processHandles;
    std::intptr_t m_next = 0x50000;
};
