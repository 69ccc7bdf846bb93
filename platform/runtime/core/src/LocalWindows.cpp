/*
 * Keeps a process-wide map from window handle to procedure, owning thread, user data and extra
 * bytes, guarded by one mutex. find hands out a copy, so changing its result does not change the
 * window. getLong and setLong share one index rule: the two GWL values pick a field, and an index
 * from 0 up is a byte offset into extra.
 */
#include "LocalWindows.h"

#include "ThreadConnection.h"

#include <cstring>

namespace ceruntime {

LocalWindows& LocalWindows::get()
{
    static LocalWindows* windows = new LocalWindows;
    return *windows;
}

void LocalWindows::add(HWND hwnd, const LocalWindow& w)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_windows[hwnd] = w;
}

void LocalWindows::remove(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_windows.erase(hwnd);
}

std::optional<LocalWindow> LocalWindows::find(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return std::nullopt;
    return it->second;
}

bool LocalWindows::ownedByCurrentThread(HWND hwnd, WNDPROC* proc)
{
    ThreadConnection* conn = ThreadConnection::current();
    // Ownership is decided by the id in the thread's connection, so a thread without one owns no
    // window.
    if (conn == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end() || it->second.thread != conn->threadId)
        return false;
    if (proc)
        *proc = it->second.proc;
    return true;
}

bool LocalWindows::getLong(HWND hwnd, int index, std::size_t size, LONG_PTR& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return false;
    LocalWindow& w = it->second;
    if (index == GWL_WNDPROC) {
        value = reinterpret_cast<LONG_PTR>(w.proc);
    } else if (index == GWL_USERDATA) {
        value = w.userData;
    } else if (index >= 0 && static_cast<std::size_t>(index) + size <= w.extra.size()) {
        // Reached only if the whole value fits: with 8 extra bytes and size 4, offset 4 passes and
        // 5 does not. On a little-endian machine the copy fills the low bytes of v, and a 4-byte
        // 0xFFFFFFFF is then sign-extended to -1.
        std::int64_t v = 0;
        std::memcpy(&v, w.extra.data() + index, size);
        value = size == 4 ? static_cast<LONG_PTR>(static_cast<std::int32_t>(v)) : static_cast<LONG_PTR>(v);
    } else {
        return false;
    }
    return true;
}

bool LocalWindows::setLong(HWND hwnd, int index, std::size_t size, LONG_PTR value, LONG_PTR& previous)
{
    // Validates the index for the write below. It must run before the lock is taken, because
    // getLong locks the same non-recursive mutex; the window may be removed in between, hence the
    // second find.
    if (!getLong(hwnd, index, size, previous))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return false;
    LocalWindow& w = it->second;
    if (index == GWL_WNDPROC) {
        w.proc = reinterpret_cast<WNDPROC>(value);
    } else if (index == GWL_USERDATA) {
        w.userData = value;
    } else {
        std::int64_t v = value;
        std::memcpy(w.extra.data() + index, &v, size);
    }
    return true;
}

}  // namespace ceruntime
