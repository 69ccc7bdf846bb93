// Broadcasts. On CE a message sent or posted to HWND_BROADCAST reaches every top-level window,
// whatever its number. Desktop Windows drops broadcasts of the numbered application messages
// (WM_USER..0xBFFF) because their meaning differs from program to program; the unit's programs
// rely on them (WM_SYSTEM_READY, the hard keys, the media notices), so the layer delivers such
// a broadcast to each top-level window itself. System and registered messages are broadcast by
// Windows as they are.
#include <ce/windows.h>

#include <vector>

namespace {

bool IsNumberedBroadcast(HWND hwnd, UINT message)
{
    return hwnd == HWND_BROADCAST && message >= WM_USER && message < 0xC000;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsNumberedBroadcast(hwnd, message))
        return ::PostMessageA(hwnd, message, wParam, lParam);
    for (HWND window : TopLevelWindows())
        ::PostMessageA(window, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsNumberedBroadcast(hwnd, message))
        return ::SendMessageA(hwnd, message, wParam, lParam);
    // One window after the other, each answering before the next is sent to, as CE does; a
    // window that went away meanwhile is skipped.
    for (HWND window : TopLevelWindows()) {
        if (::IsWindow(window))
            ::SendMessageA(window, message, wParam, lParam);
    }
    return 0;
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsNumberedBroadcast(hwnd, message))
        return ::SendNotifyMessageA(hwnd, message, wParam, lParam);
    for (HWND window : TopLevelWindows())
        ::SendNotifyMessageA(window, message, wParam, lParam);
    return TRUE;
}
