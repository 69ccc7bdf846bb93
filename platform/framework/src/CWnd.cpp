/*
 * Ties window objects to native windows. CreateEx notes the object being created, and
 * FrameworkWndProc attaches it to the handle on the first message and later finds it through
 * WindowRegistry. Each message then goes to WindowProc, which tries the message map and falls back
 * to DefWindowProc. WM_NCDESTROY breaks the tie and calls PostNcDestroy, after which the object
 * may no longer exist. Many of the remaining methods simply forward to the Win32 call for m_hWnd.
 */
#include "fw/CWnd.h"

#include "fw/CWinApp.h"
#include "fw/WindowRegistry.h"

#include <cstdio>
#include <vector>

// Z-order markers in the form of window objects, to be passed as insertAfter to SetWindowPos.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {
// The message being handled on this thread, innermost first, for Default().
struct CurrentMessage {
    CWnd* wnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// The innermost message is at the back. A handler that sends a message re-enters the window
// procedure, and the stack brings the outer message back when the inner one returns.
thread_local std::vector<CurrentMessage> t_messages;
// The object whose window is being created on this thread: it receives the window's first
// message (WM_CREATE arrives before CreateWindowEx returns).
thread_local CWnd* t_creating = nullptr;

struct MessageScope {
    MessageScope(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        t_messages.push_back({wnd, message, wParam, lParam});
    }
    ~MessageScope() { t_messages.pop_back(); }
    // A copy would pop the stack a second time.
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;
};
}  // namespace

CWnd* FrameworkWindowFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }
CDC* FrameworkDCFromHandle(HDC hdc) { return CDC::FromHandle(hdc); }

CWnd::~CWnd()
{
    // Only the registered object destroys the window; a temporary wrapper is not what Find
    // returns, so deleting one leaves its window alone. Messages sent during the destruction reach
    // CWnd's own virtual methods, as the derived part is already gone, so an override of
    // PostNcDestroy that deletes the object does not run here.
    if (m_hWnd != nullptr && WindowRegistry::Instance().Find(m_hWnd) == this) {
        // The object goes before its window: the window must not outlive the object it calls.
        ::DestroyWindow(m_hWnd);
        // For a window using FrameworkWndProc, WM_NCDESTROY has already done this and m_hWnd is
        // null. It matters for a class with its own procedure, which never calls
        // DetachAfterLastMessage.
        WindowRegistry::Instance().Remove(m_hWnd);
        m_hWnd = nullptr;
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return WindowRegistry::Instance().Find(hwnd); }

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd))
        return wnd;
    // The registry owns the wrapper, so callers must neither delete it nor keep it beyond the life
    // of the window.
    CWnd* wrapper = WindowRegistry::Instance().Temporary(hwnd, [hwnd] {
        auto* w = new CWnd();
        w->m_hWnd = hwnd;
        return w;
    });
    return wrapper;
}

void CWnd::Attach(HWND hwnd)
{
    m_hWnd = hwnd;
    WindowRegistry::Instance().Add(hwnd, this);
}

void CWnd::DetachAfterLastMessage()
{
    WindowRegistry::Instance().Remove(m_hWnd);
    m_hWnd = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        // Destroying the main window ends the program's message loop.
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // This must stay last, because an override may delete the object, as CFrameWnd does.
    PostNcDestroy();
}

LRESULT CALLBACK CWnd::FrameworkWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hwnd);
    // An unknown handle during creation belongs to the object CreateEx noted. Clearing the note at
    // once keeps other windows, such as children made in the WM_CREATE handler, from being
    // attached to the same object.
    if (wnd == nullptr && t_creating != nullptr) {
        wnd = t_creating;
        t_creating = nullptr;
        wnd->Attach(hwnd);
    }
    if (wnd == nullptr)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result;
    {
        MessageScope scope(wnd, message, wParam, lParam);
        result = wnd->WindowProc(message, wParam, lParam);
    }
    // The message scope has closed by now and the result is in a local, because this step may
    // delete wnd.
    if (message == WM_NCDESTROY)
        wnd->DetachAfterLastMessage();
    return result;
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    char name[96];
    // The name is built from the arguments, so equal requests share one class: style 0 with null
    // handles gives "Afx:0:0:0:0". Callers get a pointer to the registry's copy of the name, not
    // to this local buffer.
    std::snprintf(name, sizeof name, "Afx:%x:%lx:%lx:%lx", classStyle,
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(cursor)),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(background)),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(icon)));
    return WindowRegistry::Instance().EnsureClass(name, classStyle, background);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param)
{
    // Edges become a position and a size: (10, 20, 110, 70) gives x 10, y 20, width 100, height
    // 50. For a child window the menu argument carries the control id.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    CREATESTRUCT cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.lpCreateParams = param;
    // PreCreateWindow may change the fields gathered above, or cancel the creation by returning
    // FALSE.
    if (!PreCreateWindow(cs))
        return FALSE;
    // A class named by the caller that nobody registered becomes a plain framework class.
    LPCSTR cls = WindowRegistry::Instance().EnsureClass(cs.lpszClass, 0, nullptr);
    CWnd* outer = t_creating;
    t_creating = this;
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cls, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
    // Also still set when the class has its own procedure. Left in place, it would attach this
    // object to the next unknown window.
    if (t_creating == this)
        t_creating = outer;  // the window never reached the framework (creation failed early)
    // If WM_CREATE was refused, PostNcDestroy may already have deleted this object, so no member
    // is touched on this path.
    if (hwnd == nullptr)
        return FALSE;
    if (m_hWnd == nullptr)
        Attach(hwnd);  // a class with a procedure of its own: the object still tracks the window
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    // The object itself may be gone when this returns, if its PostNcDestroy deletes it.
    return ::DestroyWindow(m_hWnd);
}

const MessageMap* CWnd::GetMessageMap() const
{
    // The empty map without a base ends the chain that Dispatch walks.
    static const MessageMap map(nullptr, {});
    return &map;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (GetMessageMap()->Dispatch(*this, message, wParam, lParam, result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::Default()
{
    if (t_messages.empty())
        return 0;
    // Repeats the message as it arrived, so changes a handler made to its own arguments have no
    // effect. The window is the one recorded with the message, whichever object Default is called
    // on.
    const CurrentMessage& current = t_messages.back();
    return current.wnd->DefWindowProc(current.message, current.wParam, current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd == nullptr)
        return 0;
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

void CWnd::PostNcDestroy() {}

// These base handlers pass the message on to the system, so an override that calls its base keeps
// the default behaviour; for OnClose that is destroying the window.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::SetWindowText(const std::string& text) { ::SetWindowText(m_hWnd, text.c_str()); }

std::string CWnd::GetWindowText() const
{
    const int length = ::GetWindowTextLength(m_hWnd);
    if (length <= 0)
        return {};
    // One extra character leaves room for the terminator. The reported length can exceed the real
    // one, so the string is cut to what was copied: "Stop" needs a buffer of 5 and ends with size
    // 4.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = ::GetWindowText(m_hWnd, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
// Pair each call with ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
// The result is the window that held the capture before, or null if there was none.
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
