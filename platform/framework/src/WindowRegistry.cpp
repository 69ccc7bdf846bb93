/*
 * Maps window handles to objects and registers window classes, with one mutex guarding the tables
 * of the single instance. Permanent entries point to objects owned elsewhere, while temporary
 * wrappers belong to the registry, and PruneTemporaries drops those whose window is gone.
 */
#include "fw/WindowRegistry.h"

#include "fw/CWnd.h"

#include <vector>

WindowRegistry& WindowRegistry::Instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::Add(HWND hwnd, CWnd* wnd)
{
    std::lock_guard lock(m_mutex);
    m_permanent[hwnd] = wnd;
    m_temporary.erase(hwnd);
}

void WindowRegistry::Remove(HWND hwnd)
{
    std::lock_guard lock(m_mutex);
    m_permanent.erase(hwnd);
}

CWnd* WindowRegistry::Find(HWND hwnd) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_permanent.find(hwnd);
    return it == m_permanent.end() ? nullptr : it->second;
}

CWnd* WindowRegistry::Temporary(HWND hwnd, const std::function<CWnd*()>& make)
{
    std::lock_guard lock(m_mutex);
    auto& slot = m_temporary[hwnd];
    if (!slot)
        slot.reset(make());
    return slot.get();
}

void WindowRegistry::PruneTemporaries()
{
    // Declared outside the locked block so that the wrappers are destroyed after the mutex is
    // released; the CWnd destructor can call back into the registry.
    std::vector<std::unique_ptr<CWnd>> dead;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_temporary.begin(); it != m_temporary.end();) {
            if (!::IsWindow(it->first)) {
                it->second->m_hWnd = nullptr;  // a wrapper never destroys the window it names
                dead.push_back(std::move(it->second));
                it = m_temporary.erase(it);
            } else {
                ++it;
            }
        }
    }
}

LPCSTR WindowRegistry::EnsureClass(LPCSTR name, UINT classStyle, HBRUSH background)
{
    std::lock_guard lock(m_mutex);
    auto [it, inserted] = m_classes.insert(name ? name : "");
    if (inserted) {
        WNDCLASS existing{};
        // Runs once for each name. A class that already exists, such as the system's "BUTTON",
        // keeps its own procedure; a new one gets FrameworkWndProc.
        if (!::GetClassInfo(nullptr, it->c_str(), &existing)) {
            WNDCLASS wc{};
            wc.style = classStyle;
            wc.lpfnWndProc = &CWnd::FrameworkWndProc;
            wc.hbrBackground = background;
            wc.lpszClassName = it->c_str();
            ::RegisterClass(&wc);
        }
    }
    return it->c_str();
}
