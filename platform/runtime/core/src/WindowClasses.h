// The window classes this process registered (classes belong to a process). Names are
// compared without regard to case.
#pragma once

#include <ce/winuser.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace ceruntime {

class WindowClasses {
public:
    struct Entry {
        WNDCLASS wc{};
        ATOM atom = 0;
        std::string name;
        std::string menuName;
    };

    static WindowClasses& get();

    ATOM add(const WNDCLASS& wc);  // 0 and the last error set on failure
    bool remove(const std::string& name);
    std::optional<Entry> find(const std::string& name);

private:
    static std::string fold(const std::string& name);

    std::mutex m_mutex;
    std::map<std::string, Entry> m_classes;  // by folded name
    ATOM m_nextAtom = 0xC000;
};

}  // namespace ceruntime
