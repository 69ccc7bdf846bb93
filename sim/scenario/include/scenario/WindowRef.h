// A window named in a scenario: a top-level window by its exact title, or `*` for all of them.
#pragma once

#include <string>

namespace sim {

struct WindowRef {
    bool all = false;   // `*`: every top-level window (a broadcast)
    std::string title;  // the window title, when `all` is false

    bool operator==(const WindowRef&) const = default;
};

}  // namespace sim
