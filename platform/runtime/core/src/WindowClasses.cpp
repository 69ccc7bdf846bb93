/*
 * Keeps one mutex-guarded table of registered window classes, keyed by the lower-cased name.
 * Adding validates the caller's WNDCLASS, copies it with its strings and hands out the next atom;
 * finding returns a copy made under the lock, so the result stays usable after another thread
 * removes the class.
 */
#include "WindowClasses.h"

#include <ce/winbase.h>

#include <cctype>

namespace ceruntime {

WindowClasses& WindowClasses::get()
{
    // Allocated on first use and never deleted, so the table still works while static destructors
    // run at exit.
    static WindowClasses* classes = new WindowClasses;
    return *classes;
}

std::string WindowClasses::fold(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

ATOM WindowClasses::add(const WNDCLASS& wc)
{
    if (wc.lpszClassName == nullptr || wc.lpszClassName[0] == '\0' || wc.lpfnWndProc == nullptr ||
        wc.cbWndExtra < 0 || wc.cbWndExtra > 40960 || wc.cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = wc.lpszClassName;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string key = fold(name);
    if (m_classes.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    Entry e;
    e.wc = wc;
    e.name = name;
    e.menuName = wc.lpszMenuName ? wc.lpszMenuName : "";
    e.atom = m_nextAtom++;
    // The string pointers are set only after this move: moving a short std::string changes where
    // its characters live. Map nodes stay put, so the pointers then hold until the entry is
    // erased.
    Entry& stored = m_classes[key] = std::move(e);
    // The stored copy points at its own strings, not at the caller's.
    stored.wc.lpszClassName = stored.name.c_str();
    stored.wc.lpszMenuName = wc.lpszMenuName ? stored.menuName.c_str() : nullptr;
    return stored.atom;
}

bool WindowClasses::remove(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_classes.erase(fold(name)) != 0;
}

std::optional<WindowClasses::Entry> WindowClasses::find(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_classes.find(fold(name));
    if (it == m_classes.end())
        return std::nullopt;
    Entry e = it->second;
    e.wc.lpszClassName = nullptr;  // the copy's strings belong to the copy
    e.wc.lpszMenuName = nullptr;
    return e;
}

}  // namespace ceruntime
