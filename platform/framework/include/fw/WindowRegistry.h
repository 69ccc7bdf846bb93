#pragma once

#include <ce/windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

class CWnd;

// The process's table of framework windows: which object owns which window handle, wrappers
// for foreign windows, and the window classes the framework registered.
class WindowRegistry {
public:
    static WindowRegistry& Instance();

    void Add(HWND hwnd, CWnd* wnd);
    void Remove(HWND hwnd);
    CWnd* Find(HWND hwnd) const;
    // A wrapper object for a window that no framework object owns (made once per handle).
    CWnd* Temporary(HWND hwnd, const std::function<CWnd*()>& make);
    // Drops wrappers whose windows are gone; run when the message loop is idle.
    void PruneTemporaries();
    // Registers a framework class of this name once (FrameworkWndProc) and returns a name pointer
    // that stays valid for the process's life.
    LPCSTR EnsureClass(LPCSTR name, UINT classStyle, HBRUSH background);

private:
    WindowRegistry() = default;

    mutable std::mutex m_mutex;
    std::unordered_map<HWND, CWnd*> m_permanent;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> m_temporary;
    std::set<std::string> m_classes;
};
