// Window classes, creation and destruction, and what can be asked about a window.
#include "LocalWindows.h"
#include "MessageLoop.h"
#include "ThreadConnection.h"
#include "WindowClasses.h"
#include "runtime/KernelLink.h"

#include <ce/winbase.h>
#include <ce/winuser.h>

#include <cstring>
#include <string>

namespace p = protocol;
using ceruntime::LocalWindows;
using ceruntime::WindowClasses;

namespace {

// Window state is split in two: the kernel holds what every process may ask about (title, styles,
// position, parent), while this process keeps its classes, window procedures and extra bytes.
// Creation joins the halves: the kernel makes the window, a local record is added, and then the
// procedure gets its first messages. Most queries fetch a fresh WindowInfoReply and pick a field
// from it, so two calls in a row may see different states. Reads and writes of window longs try
// the local record first and the kernel second.
HWND toHwnd(std::uint64_t h) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(h)); }

std::uint64_t fromHwnd(HWND h) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)); }

// False means either that the call failed or that the window does not exist. `setError` governs
// the second case only; callers for which a missing window is an ordinary answer pass false, so
// the last error is left alone.
bool windowInfo(HWND hwnd, p::WindowInfoReply& reply, bool setError = true)
{
    p::WindowInfoRequest request;
    request.hwnd = fromHwnd(hwnd);
    if (!ceruntime::call(request, reply))
        return false;
    if (!reply.exists) {
        if (setError)
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

// `max` counts the NUL: "Hello" with a max of 4 stores "Hel" and returns 3, and a max of 1 stores
// just the NUL. With no buffer or no room nothing is written and the result is 0.
int copyText(const std::string& text, LPSTR out, int max)
{
    if (out == nullptr || max <= 0)
        return 0;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(max) - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace

ATOM RegisterClass(const WNDCLASS* wndClass)
{
    if (wndClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WindowClasses::get().add(*wndClass);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    if (className == nullptr || !WindowClasses::get().remove(className)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, LPWNDCLASS wndClass)
{
    auto entry = className ? WindowClasses::get().find(className) : std::nullopt;
    if (!entry || wndClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wndClass = entry->wc;
    // The name is the caller's own pointer, so the result refers to no string of the class table
    // and is good for as long as the caller keeps that string.
    wndClass->lpszClassName = className;
    wndClass->lpszMenuName = nullptr;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR className, int maxCount)
{
    p::WindowInfoReply info;
    if (!windowInfo(hwnd, info))
        return 0;
    return copyText(info.className, className, maxCount);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto entry = className ? WindowClasses::get().find(className) : std::nullopt;
    if (!entry) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // The cut applies to the kernel's copy only: the CREATESTRUCT below still shows the procedure
    // the caller's full `windowName`.
    std::string title = windowName ? windowName : "";
    if (title.size() > p::kMaxTitle)
        title.resize(p::kMaxTitle);
    p::CreateWindowRequest request;
    request.exStyle = exStyle;
    request.className = entry->name;
    request.title = title;
    request.style = style;
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
    request.parent = fromHwnd(parent);
    request.menu = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(menu));
    p::CreateWindowReply reply;
    if (!ceruntime::call(request, reply))
        return nullptr;
    if (reply.hwnd == 0) {
        SetLastError(reply.error);
        return nullptr;
    }
    HWND hwnd = toHwnd(reply.hwnd);
    // The record must exist before the first message, since a procedure may already store a
    // pointer with SetWindowLongPtr during WM_NCCREATE, and that looks here first.
    ceruntime::LocalWindow local;
    local.proc = entry->wc.lpfnWndProc;
    local.thread = GetCurrentThreadId();
    // The class's extra bytes start as zeros, one block for each window.
    local.extra.assign(static_cast<std::size_t>(entry->wc.cbWndExtra), 0);
    LocalWindows::get().add(hwnd, local);

    // This record lives on the stack for the creation messages only, so a procedure must copy what
    // it wants to keep from it.
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    // Position and size come from the kernel's answer, not from the arguments, so the procedure
    // sees where the window really is.
    cs.x = reply.x;
    cs.y = reply.y;
    cs.cx = reply.width;
    cs.cy = reply.height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    auto lp = reinterpret_cast<LPARAM>(&cs);
    // The two messages refuse differently: WM_NCCREATE by returning 0, in which case WM_CREATE is
    // not sent, and WM_CREATE by returning -1, while a 0 from it lets creation go on.
    if (!ceruntime::callWindowProcedure(hwnd, WM_NCCREATE, 0, lp) ||
        ceruntime::callWindowProcedure(hwnd, WM_CREATE, 0, lp) == -1) {
        DestroyWindow(hwnd);
        LocalWindows::get().remove(hwnd);
        // Set last, so that an error left by DestroyWindow does not hide this one.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Width goes in the low word and height in the high one: 240 by 320 gives 0x014000F0.
    ceruntime::callWindowProcedure(hwnd, WM_SIZE, 0, MAKELPARAM(reply.width, reply.height));
    ceruntime::callWindowProcedure(hwnd, WM_MOVE, 0, MAKELPARAM(reply.x, reply.y));
    // Showing waits until the procedure has handled creation, size and position.
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Success needs both a completed call and a nonzero result in the delivery that ends it.
BOOL DestroyWindow(HWND hwnd)
{
    p::DestroyWindowRequest request;
    request.hwnd = fromHwnd(hwnd);
    bool ok = false;
    p::Delivery d = ceruntime::completeCall(request, ok);
    return ok && d.result ? TRUE : FALSE;
}

// A null handle is answered without a round trip to the kernel.
BOOL IsWindow(HWND hwnd)
{
    p::WindowInfoReply info;
    return hwnd != nullptr && windowInfo(hwnd, info, false) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd)
{
    p::WindowInfoReply info;
    return windowInfo(hwnd, info) ? toHwnd(info.parent) : nullptr;
}

namespace {

// A null result without an error means that there is no such window, and the last error then keeps
// its earlier value.
HWND related(HWND hwnd, std::uint32_t relation)
{
    p::RelatedWindowRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.relation = relation;
    p::RelatedWindowReply reply;
    if (!ceruntime::call(request, reply))
        return nullptr;
    if (reply.error)
        SetLastError(reply.error);
    return toHwnd(reply.hwnd);
}

}  // namespace

HWND GetWindow(HWND hwnd, UINT relation)
{
    // GW_CHILD is 5, so this bound also keeps callers away from the numbers 6 to 10, which the
    // functions below send for their own questions.
    if (relation > GW_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return related(hwnd, relation);
}

HWND GetDesktopWindow() { return related(nullptr, 10); }

HWND GetForegroundWindow() { return related(nullptr, 6); }

HWND GetActiveWindow() { return related(nullptr, 7); }

HWND GetFocus() { return related(nullptr, 8); }

HWND GetCapture() { return related(nullptr, 9); }

// On failure `processId` is left unwritten.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId)
{
    p::WindowInfoReply info;
    if (!windowInfo(hwnd, info))
        return 0;
    if (processId)
        *processId = info.processId;
    return info.threadId;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    p::FindWindowRequest request;
    // The flags tell a null argument, which sets no condition, from an empty string, which is a
    // text to match.
    request.hasClass = className != nullptr;
    request.className = className ? className : "";
    request.hasTitle = windowName != nullptr;
    request.title = windowName ? windowName : "";
    // CreateWindowEx and SetWindowText cut titles to kMaxTitle, so a longer one could not match a
    // window they named.
    if (request.className.size() > p::kMaxName || request.title.size() > p::kMaxTitle)
        return nullptr;
    p::FindWindowReply reply;
    if (!ceruntime::call(request, reply))
        return nullptr;
    if (reply.hwnd == 0)
        SetLastError(reply.error);
    return toHwnd(reply.hwnd);
}

// A null text clears the title, and a long one is cut to the same bound as at creation.
BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    p::SetWindowTextRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.text = text ? text : "";
    if (request.text.size() > p::kMaxTitle)
        request.text.resize(p::kMaxTitle);
    p::SetWindowTextReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR text, int maxCount)
{
    p::WindowInfoReply info;
    if (!windowInfo(hwnd, info)) {
        // Leaves an empty string in the buffer, so a caller that ignores the result does not read
        // stale text.
        copyText("", text, maxCount);
        return 0;
    }
    // The text is the title the kernel holds; no WM_GETTEXT is sent to the window's procedure.
    return copyText(info.title, text, maxCount);
}

int GetWindowTextLength(HWND hwnd)
{
    p::WindowInfoReply info;
    return windowInfo(hwnd, info) ? static_cast<int>(info.title.size()) : 0;
}

namespace {

// `size` is the width of the value in bytes: 4 for the plain functions, sizeof(LONG_PTR) for the
// Ptr ones. The local record answers first; what it cannot answer goes to the kernel if it is one
// of the few indexes accepted below.
LONG_PTR getLong(HWND hwnd, int index, std::size_t size)
{
    LONG_PTR value = 0;
    if (LocalWindows::get().getLong(hwnd, index, size, value))
        return value;
    if (index != GWL_STYLE && index != GWL_EXSTYLE && index != GWL_ID && index != GWL_HINSTANCE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    p::WindowInfoReply info;
    if (!windowInfo(hwnd, info))
        return 0;
    // Going through LONG extends the sign: where LONG_PTR has 64 bits, a style of 0x80000000 comes
    // back as 0xFFFFFFFF80000000.
    if (index == GWL_STYLE)
        return static_cast<LONG>(info.style);
    if (index == GWL_EXSTYLE)
        return static_cast<LONG>(info.exStyle);
    if (index == GWL_ID)
        return static_cast<LONG_PTR>(info.id);
    // GWL_HINSTANCE ends here: 0 without an error, once the window is known to exist.
    return 0;
}

// Returns the previous value, which may itself be 0, so a 0 alone does not prove a failure.
LONG_PTR setLong(HWND hwnd, int index, std::size_t size, LONG_PTR value)
{
    LONG_PTR previous = 0;
    if (LocalWindows::get().setLong(hwnd, index, size, value, previous))
        return previous;
    if (index != GWL_STYLE && index != GWL_EXSTYLE && index != GWL_ID) {
        // With a local record the index or size must be at fault. Without one the window is not
        // this process's, and its procedure and extra bytes are out of reach.
        SetLastError(LocalWindows::get().find(hwnd) ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return 0;
    }
    p::SetWindowLongRequest request;
    request.hwnd = fromHwnd(hwnd);
    request.index = index;
    // An id keeps its full width, as it may hold a pointer-sized value; styles are narrowed to a
    // LONG, matching how getLong returns them.
    request.value = index == GWL_ID ? value : static_cast<LONG>(value);
    p::SetWindowLongReply reply;
    if (!ceruntime::call(request, reply))
        return 0;
    if (!reply.ok)
        SetLastError(reply.error);
    return static_cast<LONG_PTR>(reply.previous);
}

}  // namespace

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(getLong(hwnd, index, 4)); }

LONG SetWindowLong(HWND hwnd, int index, LONG value) { return static_cast<LONG>(setLong(hwnd, index, 4, value)); }

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) { return getLong(hwnd, index, sizeof(LONG_PTR)); }

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) { return setLong(hwnd, index, sizeof(LONG_PTR), value); }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (proc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    p::EnumWindowsReply reply;
    if (!ceruntime::call(p::EnumWindowsRequest{}, reply))
        return FALSE;
    // The handles were all collected before the first callback, so a callback may create or
    // destroy windows without upsetting the loop. A handle may thus name a window that is gone by
    // its turn.
    for (std::uint64_t h : reply.hwnds) {
        if (!proc(toHwnd(h), lParam))
            break;
    }
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    p::WindowInfoReply info;
    if (rect == nullptr || !windowInfo(hwnd, info))
        return FALSE;
    *rect = RECT{info.left, info.top, info.right, info.bottom};
    return TRUE;
}

// The client area is taken to be the whole window rectangle, without a frame: a window from (10,
// 20) to (110, 70) gives (0, 0, 100, 50). ClientToScreen and ScreenToClient rest on the same
// assumption, so the three must change together.
BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    p::WindowInfoReply info;
    if (rect == nullptr || !windowInfo(hwnd, info))
        return FALSE;
    *rect = RECT{0, 0, info.right - info.left, info.bottom - info.top};
    return TRUE;
}

// Adds the window's top left corner: in a window at (10, 20) the point (5, 5) becomes (15, 25). On
// failure the point is unchanged.
BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    p::WindowInfoReply info;
    if (point == nullptr || !windowInfo(hwnd, info))
        return FALSE;
    point->x += info.left;
    point->y += info.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    p::WindowInfoReply info;
    if (point == nullptr || !windowInfo(hwnd, info))
        return FALSE;
    point->x -= info.left;
    point->y -= info.top;
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    p::WindowInfoReply info;
    return windowInfo(hwnd, info, false) && info.visible ? TRUE : FALSE;
}

// A window that does not exist counts as not enabled, and the last error is not set for it.
BOOL IsWindowEnabled(HWND hwnd)
{
    p::WindowInfoReply info;
    return windowInfo(hwnd, info, false) && (info.style & WS_DISABLED) == 0 ? TRUE : FALSE;
}
