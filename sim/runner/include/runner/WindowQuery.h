// Windows of a running unit by title, as checks name them: top-level windows front to back,
// then child windows (e.g. Homedeck's "BrowserWnd") in the order of their parents. Titles are
// compared without regard to case, as FindWindow does.
#pragma once

#include <kernel/Kernel.h>

#include <optional>
#include <string>
#include <vector>

namespace sim {

class WindowQuery {
public:
    explicit WindowQuery(const unitkernel::Kernel& kernel) : kernel_(kernel) {}

    // The first window with the title, top-level ones first.
    std::optional<unitkernel::WindowInfo> find(const std::string& title) const;
    // Every window: top-level windows front to back, each followed by its descendants.
    std::vector<unitkernel::WindowInfo> all() const;
    // Shown on the screen as far as styles go: the window and all its ancestors are visible.
    bool isShown(const unitkernel::WindowInfo& window) const;

    static bool sameTitle(const std::string& a, const std::string& b);

private:
    void addTree(unitkernel::WindowHandle handle, std::vector<unitkernel::WindowInfo>& out, int depth) const;

    const unitkernel::Kernel& kernel_;
};

}  // namespace sim
