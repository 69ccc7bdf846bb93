#include "support/StandInObjects.h"

#include "support/KernelStandIn.h"

#include <algorithm>
#include <cstring>

namespace {

KernelStandIn& Unit() { return KernelStandIn::Get(); }
StandInObjects& Objects() { return StandInObjects::Get(); }

// Changes only ASCII letters, so "com7:" and "COM7:" compare equal whatever the locale; other
// bytes stay as they are.
std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

constexpr DWORD kIoctlGroundSpeed = 0x1B2050;
constexpr DWORD kIoctlReceiverStatus = 0x1B2068;

}  // namespace

StandInObjects& StandInObjects::Get()
{
    static StandInObjects objects;
    return objects;
}

void StandInObjects::Reset()
{
    // The threads are moved out under the lock and joined without it: a worker takes m_mutex to
    // mark itself done, so joining with the lock held would never end.
    std::map<HANDLE, std::shared_ptr<Thread>> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        threads.swap(m_threads);
        m_events.clear();
    }
    for (auto& [handle, thread] : threads) {
        if (thread->worker.joinable())
            thread->worker.join();  // a test that left a thread running hangs here, visibly
    }
    m_gpsHandles.clear();
    gps = GpsPort{};
    queue.clear();
    eventCreationFails = threadCreationFails = registryCreateFails = false;
    Unit().closeOtherObject = [](HANDLE handle, BOOL& result) { return Objects().Close(handle, result); };
    Unit().openDevice = [](const std::string& name, HANDLE& result) { return Objects().OpenDevice(name, result); };
}

// ---- events ----

StandInObjects::Event* StandInObjects::EventOf(HANDLE handle)
{
    // Takes no lock itself: the caller must hold m_mutex and keep it for as long as it uses the
    // returned pointer, since closing the last handle can free the event. Null means the handle is
    // not an event.
    auto found = m_events.find(handle);
    return found != m_events.end() ? found->second.get() : nullptr;
}

HANDLE StandInObjects::CreateEventObject(bool manualReset, bool initialState, const char* name)
{
    if (eventCreationFails) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string key = name != nullptr ? name : "";
    HANDLE handle = Unit().NewHandle();
    if (!key.empty()) {
        // A second handle to a named event shares its state, and the manualReset and initialState
        // passed now are ignored: creating "A" as signalled while "A" exists unsignalled leaves it
        // unsignalled. Names are compared with case.
        for (auto& [other, event] : m_events) {
            if (event->name == key) {
                m_events[handle] = event;  // as on the unit: the existing event, opened
                SetLastError(ERROR_ALREADY_EXISTS);
                return handle;
            }
        }
    }
    auto event = std::make_shared<Event>();
    event->name = key;
    event->manualReset = manualReset;
    event->signalled = initialState;
    m_events[handle] = event;
    SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE StandInObjects::OpenEventObject(const char* name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string key = name != nullptr ? name : "";
    for (auto& [other, event] : m_events) {
        if (!key.empty() && event->name == key) {
            HANDLE handle = Unit().NewHandle();
            m_events[handle] = event;
            return handle;
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

BOOL StandInObjects::Set(HANDLE handle)
{
    std::string name;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Event* event = EventOf(handle);
        if (event == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        event->signalled = true;
        name = event->name.empty() ? "(unnamed)" : event->name;
    }
    m_changed.notify_all();
    Unit().Record("set event " + name);
    return TRUE;
}

BOOL StandInObjects::ResetObject(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Event* event = EventOf(handle);
    if (event == nullptr)
        return FALSE;
    event->signalled = false;
    return TRUE;
}

DWORD StandInObjects::Wait(DWORD count, const HANDLE* handles, DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Resolves every handle before looking at any signal, so one unknown handle fails the whole
    // wait even when another event is set. The shared pointers keep the events alive if a handle
    // is closed during the wait.
    std::vector<std::shared_ptr<Event>> events;
    for (DWORD i = 0; i < count; ++i) {
        auto found = m_events.find(handles[i]);
        if (found == m_events.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        events.push_back(found->second);
    }
    DWORD signalled = WAIT_TIMEOUT;
    // Picks the lowest signalled index: with events 0 and 2 both set, the wait returns
    // WAIT_OBJECT_0 and event 2 stays set for a later wait.
    auto ready = [&] {
        for (DWORD i = 0; i < count; ++i) {
            if (events[i]->signalled) {
                signalled = WAIT_OBJECT_0 + i;
                return true;
            }
        }
        return false;
    };
    if (milliseconds == INFINITE)
        m_changed.wait(lock, ready);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
        return WAIT_TIMEOUT;
    // An auto-reset event is cleared under the same lock that saw it set, so only one waiter gets
    // each signal. A manual-reset event stays set until ResetObject.
    Event& taken = *events[signalled - WAIT_OBJECT_0];
    if (!taken.manualReset)
        taken.signalled = false;
    lock.unlock();
    // Wakes WaitUntilTaken, which waits on the same condition variable for the signal to be
    // cleared.
    m_changed.notify_all();
    return signalled;
}

bool StandInObjects::SameEvent(HANDLE a, HANDLE b)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto first = m_events.find(a);
    auto second = m_events.find(b);
    // Compares the shared events rather than the handles, so two handles to one named event are
    // the same. A closed or unknown handle gives false, even against itself.
    return first != m_events.end() && second != m_events.end() && first->second == second->second;
}

bool StandInObjects::IsSignalled(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Event* event = EventOf(handle);
    return event != nullptr && event->signalled;
}

bool StandInObjects::IsManualReset(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Event* event = EventOf(handle);
    return event != nullptr && event->manualReset;
}

bool StandInObjects::WaitUntilTaken(HANDLE handle, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto found = m_events.find(handle);
    if (found == m_events.end())
        return false;
    std::shared_ptr<Event> event = found->second;
    // Returns true at once when the event is not set. A manual-reset event is not cleared by a
    // wait, so it needs a reset within the timeout.
    return m_changed.wait_for(lock, timeout, [&] { return !event->signalled; });
}

int StandInObjects::OpenEventCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts handles, not events: one named event opened twice counts 2.
    return static_cast<int>(m_events.size());
}

// ---- threads ----

HANDLE StandInObjects::StartThread(LPTHREAD_START_ROUTINE routine, LPVOID parameter)
{
    if (threadCreationFails) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto thread = std::make_shared<Thread>();
    HANDLE handle = Unit().NewHandle();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads[handle] = thread;
    }
    // The lambda's own copy of the pointer keeps the Thread alive while the routine runs. The done
    // flag is set under the lock and then announced, which is what JoinThread waits for; the
    // routine's return value is dropped.
    thread->worker = std::thread([this, thread, routine, parameter] {
        routine(parameter);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            thread->done = true;
        }
        m_changed.notify_all();
    });
    Unit().Record("thread started");
    return handle;
}

DWORD StandInObjects::JoinThread(HANDLE handle, DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto found = m_threads.find(handle);
    if (found == m_threads.end())
        return WAIT_FAILED;
    std::shared_ptr<Thread> thread = found->second;
    auto done = [&] { return thread->done; };
    if (milliseconds == INFINITE)
        m_changed.wait(lock, done);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done))
        return WAIT_TIMEOUT;
    lock.unlock();
    if (thread->worker.joinable())
        thread->worker.join();
    return WAIT_OBJECT_0;
}

int StandInObjects::RunningThreads()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Threads whose handle was closed still count until their routine ends, since Close keeps
    // their entry.
    return static_cast<int>(std::count_if(m_threads.begin(), m_threads.end(),
                                          [](const auto& entry) { return !entry.second->done; }));
}

// ---- closing ----

bool StandInObjects::Close(HANDLE handle, BOOL& result)
{
    if (m_gpsHandles.count(handle) != 0) {
        // A failing close still returns true, because the handle is one of these; only result is
        // FALSE, and the handle stays open.
        if (gps.closeFails) {
            SetLastError(ERROR_GEN_FAILURE);
            result = FALSE;
            return true;
        }
        m_gpsHandles.erase(handle);
        Unit().Record("close " + gps.deviceName);
        result = TRUE;
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_events.erase(handle) != 0) {
        result = TRUE;
        return true;
    }
    auto thread = m_threads.find(handle);
    if (thread != m_threads.end()) {
        // The thread goes on without its handle; Reset joins it.
        result = TRUE;
        return true;
    }
    return false;
}

HANDLE StandInObjects::OpenGps()
{
    HANDLE handle = Unit().NewHandle();
    m_gpsHandles[handle] = true;
    return handle;
}

void StandInObjects::Queue(UINT message, WPARAM wParam, LPARAM lParam, HWND hwnd)
{
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    queue.push_back(msg);
}

// ---- the runtime's functions ----

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    return Objects().CreateEventObject(manualReset != FALSE, initialState != FALSE, name);
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name)
{
    return Objects().OpenEventObject(name);
}

BOOL SetEvent(HANDLE event) { return Objects().Set(event); }
BOOL ResetEvent(HANDLE event) { return Objects().ResetObject(event); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (waitAll || count == 0 || handles == nullptr)
        return WAIT_FAILED;  // the coordination never waits for all
    return Objects().Wait(count, handles, milliseconds);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // Threads are tried first. JoinThread gives WAIT_FAILED only for a handle that is no thread,
    // which then goes on to the events; a timeout on a thread is returned as it is.
    const DWORD joined = Objects().JoinThread(handle, milliseconds);
    if (joined != WAIT_FAILED)
        return joined;
    return Objects().Wait(1, &handle, milliseconds);
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    LPDWORD threadId)
{
    if (threadId != nullptr)
        *threadId = 0;
    return Objects().StartThread(start, parameter);
}

bool StandInObjects::OpenDevice(const std::string& name, HANDLE& result)
{
    if (Upper(name) != Upper(gps.deviceName))
        return false;
    Unit().Record("open " + name);
    result = OpenGps();
    return true;
}

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID, DWORD, LPVOID outBuffer, DWORD outSize,
                     LPDWORD bytesReturned, LPVOID)
{
    StandInObjects& objects = Objects();
    if (bytesReturned != nullptr)
        *bytesReturned = 0;
    if (!objects.IsGpsHandle(device)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const StandInObjects::GpsPort& gps = objects.gps;
    if (code == kIoctlGroundSpeed && !gps.speedFails && outSize >= sizeof(double)) {
        std::memcpy(outBuffer, &gps.knots, sizeof(double));
        // A test can report a short answer through speedBytes: with 4 the caller is told 4 bytes
        // although all 8 were copied, and with 20 it is told 8.
        if (bytesReturned != nullptr)
            *bytesReturned = std::min<DWORD>(gps.speedBytes, sizeof(double));
        return TRUE;
    }
    if (code == kIoctlReceiverStatus && !gps.statusFails && outSize >= sizeof(DWORD)) {
        std::memcpy(outBuffer, &gps.status, sizeof(DWORD));
        if (bytesReturned != nullptr)
            *bytesReturned = sizeof(DWORD);
        return TRUE;
    }
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
}

LONG RegCreateKeyEx(HKEY, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                    LPDWORD disposition)
{
    if (Objects().registryCreateFails)
        return ERROR_ACCESS_DENIED;
    const std::string key = Upper(subKey != nullptr ? subKey : "");
    // Looked up before the next line, where operator[] adds the key when it is not there;
    // afterwards every key would seem to have existed.
    const bool existed = Unit().registry.count(key) != 0;
    Unit().registry[key];
    *result = reinterpret_cast<HKEY>(Unit().NewHandle());
    Unit().openKeys[*result] = key;
    if (disposition != nullptr)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    Unit().Record("reg create " + key);
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    auto open = Unit().openKeys.find(key);
    if (open == Unit().openKeys.end())
        return ERROR_INVALID_HANDLE;
    const std::string name = valueName != nullptr ? valueName : "";
    Unit().SetRegistryValue(open->second, name, type, std::vector<std::uint8_t>(data, data + dataSize));
    std::string shown = std::to_string(dataSize) + " bytes";
    // A DWORD is shown by value, other data by size: 5 as REG_DWORD ends the line with "5", a
    // three-byte block with "3 bytes".
    if (type == REG_DWORD && dataSize == sizeof(DWORD)) {
        DWORD value = 0;
        std::memcpy(&value, data, sizeof value);
        shown = std::to_string(value);
    }
    Unit().Record("reg set " + open->second + " " + name + " " + shown);
    return ERROR_SUCCESS;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    std::deque<MSG>& queue = Objects().queue;
    const bool anyMessage = filterMin == 0 && filterMax == 0;
    // Takes the oldest match and leaves the others in order: with messages 0x401 and 0x500 queued,
    // a filter of 0x500 to 0x5FF returns the second and keeps the first. A null hwnd matches every
    // window.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (hwnd != nullptr && it->hwnd != hwnd)
            continue;
        if (!anyMessage && (it->message < filterMin || it->message > filterMax))
            continue;
        if (msg != nullptr)
            *msg = *it;
        if ((removeFlags & PM_REMOVE) != 0)
            queue.erase(it);
        return TRUE;
    }
    return FALSE;
}
