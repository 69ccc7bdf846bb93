// The runtime API of the device control, answered by FakeDevices (and FakeUnit for windows).
#include "support/FakeDevices.h"
#include "support/FakeUnit.h"

#include <ce/windows.h>

#include <cstring>

namespace {

// Free functions with the Windows API names turn each call into a change or a text record on two
// shared recorders that a test sets up beforehand and inspects afterwards. Window calls go to
// FakeUnit's trace, while blits, waits, searches and notifications go to lists in FakeDevices.
// Handles are made by FakeDevices, so most calls that take one look it up there and report failure
// when it is unknown. Nothing here blocks or runs concurrently: a created thread is only noted
// until RunThread calls it, and waits answer at once from the recorded state.
FakeDevices& Devices() { return FakeDevices::Get(); }
FakeUnit& Unit() { return FakeUnit::Get(); }

// Sizes of the volume-bar resources 130..143.
bool ResourceSize(unsigned id, int& width, int& height)
{
    struct Size {
        int width, height;
    };
    // Indexed by id - 130, so the 14 entries and the range check below must change together. Id
    // 141 gives index 11, which is 330 x 39.
    static const Size sizes[] = {{680, 83}, {68, 39}, {68, 39}, {68, 39}, {68, 39}, {68, 39}, {68, 39},
                                 {68, 39},  {68, 39}, {28, 39}, {28, 39}, {330, 39}, {330, 39}, {649, 39}};
    if (id < 130 || id > 143) {
        return false;
    }
    width = sizes[id - 130].width;
    height = sizes[id - 130].height;
    return true;
}

std::string InsertAfterName(HWND after)
{
    // HWND_TOPMOST and HWND_TOP are special values rather than windows, so they are tested before
    // the title lookup, which would answer "?" for them.
    if (after == HWND_TOPMOST) {
        return "TOPMOST";
    }
    if (after == HWND_TOP) {
        return "TOP";
    }
    return Unit().TitleOf(after);
}

}  // namespace

// ---- GDI ----
HDC GetDC(HWND hwnd)
{
    return Devices().NewDC(hwnd == nullptr ? "screen" : "window", hwnd);
}

int ReleaseDC(HWND, HDC hdc) { return Devices().ReleaseWindowDC(hdc) ? 1 : 0; }

HDC CreateCompatibleDC(HDC hdc)
{
    // Null is accepted, as in GDI, where it means a DC compatible with the screen. A handle that
    // was already released is no longer known and yields null.
    if (hdc != nullptr && !Devices().IsDC(hdc)) {
        return nullptr;
    }
    return Devices().NewDC("memory", nullptr);
}

BOOL DeleteDC(HDC hdc) { return Devices().DeleteMemoryDC(hdc) ? TRUE : FALSE; }

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    // The name encodes the size, for example "buf330x39", and is what BitBlt later records for a
    // DC holding this bitmap.
    return Devices().NewBitmap("buf" + std::to_string(width) + "x" + std::to_string(height), width, height);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) { return Devices().Select(hdc, object); }

BOOL DeleteObject(HGDIOBJ object) { return Devices().DeleteBitmap(object) ? TRUE : FALSE; }

HMODULE GetModuleHandle(LPCSTR) { return reinterpret_cast<HMODULE>(static_cast<std::intptr_t>(0x400000)); }

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name)
{
    // The name is an integer resource id carried in the pointer value, so it is converted back to
    // a number and must not be read as a string.
    const unsigned id = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name));
    int width = 0;
    int height = 0;
    if (Devices().missingResources.count(id) != 0 || !ResourceSize(id, width, height)) {
        return nullptr;
    }
    // Id 141 becomes "key11". Each load makes a new bitmap that stays in the LiveBitmaps count
    // until DeleteObject.
    return Devices().NewBitmap("key" + std::to_string(id - 130), width, height);
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    int width = 0;
    int height = 0;
    // On a short buffer or an unknown bitmap the caller's buffer is left untouched and the result
    // is 0.
    if (size < static_cast<int>(sizeof(BITMAP)) || !Devices().BitmapSize(object, width, height)) {
        return 0;
    }
    BITMAP info{};
    info.bmWidth = width;
    info.bmHeight = height;
    info.bmBitsPixel = 32;
    std::memcpy(buffer, &info, sizeof info);
    return sizeof info;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD)
{
    // Copying a 330 x 39 bitmap "key11" to a window at 10, 20 gives "window 10 20 330 39 <- key11
    // 0 0". An unknown DC appears as "?" and the call still succeeds, so a wrong handle shows up
    // in the record and not in the result. The raster operation is not recorded.
    Devices().blits.push_back(Devices().DcName(dest) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                              std::to_string(width) + " " + std::to_string(height) + " <- " + Devices().DcName(src) +
                              " " + std::to_string(srcX) + " " + std::to_string(srcY));
    return TRUE;
}

// ---- windows ----
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // The flags are written as a decimal number, so SWP_NOACTIVATE (0x0010) appears as 16.
    Unit().Record("pos " + Unit().TitleOf(hwnd) + " " + InsertAfterName(insertAfter) + " " + std::to_string(x) + " " +
                  std::to_string(y) + " " + std::to_string(cx) + " " + std::to_string(cy) + " " +
                  std::to_string(flags));
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    Unit().Record("show " + Unit().TitleOf(hwnd) + " " + std::to_string(command));
    return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    Unit().Record("foreground " + Unit().TitleOf(hwnd));
    return TRUE;
}

HWND SetCapture(HWND hwnd)
{
    Unit().Record("capture " + Unit().TitleOf(hwnd));
    return nullptr;
}

BOOL ReleaseCapture()
{
    Unit().Record("releasecapture");
    return TRUE;
}

// ---- messages and time ----
BOOL PeekMessage(LPMSG msg, HWND, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    auto& queue = Devices().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        // Both bounds are inclusive and taken literally, and the oldest match wins.
        if (it->message >= filterMin && it->message <= filterMax) {
            *msg = *it;
            // Erasing invalidates the iterator, so the message is copied out first and the
            // function returns straight after.
            if (removeFlags & PM_REMOVE) {
                queue.erase(it);
            }
            return TRUE;
        }
    }
    return FALSE;
}

DWORD GetTickCount() { return Devices().tick; }

// ---- processes, threads, events ----
BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                   DWORD, LPVOID, LPCSTR, LPSTARTUPINFO, LPPROCESS_INFORMATION info)
{
    const std::string path = applicationName != nullptr ? applicationName : "";
    // The attempt is recorded before the failure check, so programs that fail to start are listed
    // too.
    Devices().started.push_back(path + " '" + (commandLine != nullptr ? commandLine : "") + "'");
    if (Devices().failingPrograms.count(path) != 0) {
        return FALSE;
    }
    // Both handles count in openProcessHandles, so the caller has to close the two of them to
    // bring the count back.
    info->hProcess = Devices().NewProcessHandle();
    info->hThread = Devices().NewProcessHandle();
    info->dwProcessId = 77;
    info->dwThreadId = 78;
    return TRUE;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD, LPDWORD id)
{
    // The routine is stored, not run. There is one slot, so a later thread replaces the earlier
    // one.
    Devices().threadStart = start;
    Devices().threadParameter = parameter;
    ++Devices().threadsCreated;
    Devices().threadHandle = Devices().NewHandle();
    if (id != nullptr) {
        *id = 99;
    }
    Unit().Record("createthread");
    return Devices().threadHandle;
}

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    // The reset mode appears only in this record; the waits below never clear an event, whichever
    // mode was asked for.
    Unit().Record("createevent " + std::to_string(manualReset) + " " + std::to_string(initialState) + " " +
                  (name != nullptr ? name : "-"));
    if (Devices().eventCreationFails) {
        return nullptr;
    }
    HANDLE event = Devices().NewHandle();
    Devices().events[event] = initialState != FALSE;
    return event;
}

BOOL SetEvent(HANDLE event)
{
    Unit().Record("setevent");
    auto found = Devices().events.find(event);
    if (found == Devices().events.end()) {
        return FALSE;
    }
    found->second = true;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    Devices().waits.push_back("single " + std::to_string(milliseconds));
    // The hook runs before the state is read, so an event it sets is seen by this same wait.
    if (Devices().onSingleWait) {
        Devices().onSingleWait();
    }
    // Both kinds of wait share this list, so the limit applies to their sum: from the 1001st entry
    // on, every event is signalled to let a loop reach its stop condition.
    if (Devices().waits.size() > FakeDevices::RUNAWAY_WAITS) {
        Devices().SignalAllEvents();
    }
    if (handle == Devices().threadHandle) {
        Unit().Record("waitthread");
        return WAIT_OBJECT_0;
    }
    auto event = Devices().events.find(handle);
    if (event != Devices().events.end()) {
        // An unsignalled event times out immediately, whatever the requested time.
        return event->second ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    return WAIT_FAILED;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL, DWORD)
{
    Devices().waits.push_back("multiple");
    if (Devices().waits.size() > FakeDevices::RUNAWAY_WAITS) {
        Devices().SignalAllEvents();
        // Scripted results would otherwise be returned ahead of the events just signalled and
        // could keep the loop going.
        Devices().waitResults.clear();
    }
    auto& results = Devices().waitResults;
    if (!results.empty()) {
        const DWORD result = results.front();
        results.pop_front();
        return result;
    }
    // The lowest signalled index wins. Handles that are not events are skipped, so a signalled
    // event in second place gives WAIT_OBJECT_0 + 1.
    for (DWORD i = 0; i < count; ++i) {
        auto event = Devices().events.find(handles[i]);
        if (event != Devices().events.end() && event->second) {
            return WAIT_OBJECT_0 + i;
        }
    }
    return WAIT_FAILED;
}

// ---- file searches and change notifications ----
HANDLE FindFirstFile(LPCSTR path, LPWIN32_FIND_DATA data)
{
    Devices().searches.push_back(path);
    const FakeDevices::FoundEntry* entry = Devices().Lookup(path);
    if (entry == nullptr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = WIN32_FIND_DATA{};
    data->dwFileAttributes = entry->attributes;
    // The structure was zeroed and at most MAX_PATH - 1 characters are copied, so the name stays
    // terminated even when it is cut.
    std::strncpy(data->cFileName, entry->name.c_str(), MAX_PATH - 1);
    ++Devices().openSearches;
    return Devices().NewHandle();
}

BOOL FindClose(HANDLE)
{
    // The handle is not checked; openSearches is a plain balance that returns to 0 when each
    // successful search is closed once.
    --Devices().openSearches;
    return TRUE;
}

HANDLE FindFirstChangeNotification(LPCSTR path, BOOL subtree, DWORD filter)
{
    // Recorded before the failure check, so a refused request is still listed, but it does not
    // raise openNotifications.
    Devices().notifications.push_back(std::string("open ") + path + " " + std::to_string(subtree) + " " +
                                      std::to_string(filter));
    if (Devices().notificationFails) {
        return INVALID_HANDLE_VALUE;
    }
    ++Devices().openNotifications;
    Devices().notificationHandle = Devices().NewHandle();
    return Devices().notificationHandle;
}

BOOL FindNextChangeNotification(HANDLE)
{
    Devices().notifications.push_back("rearm");
    return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE)
{
    Devices().notifications.push_back("close");
    --Devices().openNotifications;
    return TRUE;
}
