// What this process keeps about its own windows: the window procedure, user data and extra
// bytes (the kernel keeps everything else), and the thread that owns each one.
#pragma once

#include <ce/winuser.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ceruntime {

struct LocalWindow {
    WNDPROC proc = nullptr;
    DWORD thread = 0;
    LONG_PTR userData = 0;
    std::vector<std::uint8_t> extra;
};

class LocalWindows {
public:
    static LocalWindows& get();

    void add(HWND hwnd, const LocalWindow& w);
    void remove(HWND hwnd);
    std::optional<LocalWindow> find(HWND hwnd);
    // True when the window belongs to the calling thread; its procedure in *proc.
    bool ownedByCurrentThread(HWND hwnd, WNDPROC* proc = nullptr);
    // GWL_WNDPROC, GWL_USERDATA or an extra-bytes offset; false when not a local window or
    // not a valid index.
    bool getLong(HWND hwnd, int index, std::size_t size, LONG_PTR& value);
    bool setLong(HWND hwnd, int index, std::size_t size, LONG_PTR value, LONG_PTR& previous);

private:
    std::mutex m_mutex;
    std::map<HWND, LocalWindow> m_windows;
};

}  // namespace ceruntime
