// Which browser may touch the unit's screen. The touch screen reports one finger: two viewers
// touching at once would merge into one stream (two buttons pressed, nothing launched), so one
// viewer holds the touch at a time. The first to connect holds it; when it leaves, the next
// viewer to put a finger down takes it; any viewer may take it over on purpose. A finger left
// down by a viewer that loses the touch is lifted where it was, so no press is left hanging.
// Thread-safe.
#pragma once

#include "console/ConsoleListener.h"

#include <mutex>
#include <optional>

namespace unitconsole {

class TouchOwner {
public:
    // A finger that must be lifted at (x, y) for the unit.
    struct Lift {
        int x = 0;
        int y = 0;
    };

    // A viewer connected: it holds the touch when nobody does.
    void join(const void* viewer);
    // A viewer left; a finger it left down must be lifted.
    std::optional<Lift> leave(const void* viewer);
    // The viewer takes the touch over; the previous holder's finger must be lifted.
    std::optional<Lift> take(const void* viewer);
    // A touch from the viewer: true when it goes to the unit. A viewer without the touch is
    // refused, except a finger going down while nobody holds the touch, which takes it.
    bool accept(const void* viewer, TouchKind kind, int x, int y);

    bool holds(const void* viewer) const;
    bool held() const;

private:
    std::optional<Lift> release();

    mutable std::mutex m_mutex;
    const void* m_holder = nullptr;
    bool m_down = false;
    int m_x = 0;
    int m_y = 0;
};

}  // namespace unitconsole
