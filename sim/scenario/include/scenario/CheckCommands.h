// Records of the checks of a scenario. A failing check is reported and the scenario goes on.
// Each record carries the line it was written on.
#pragma once

#include "scenario/DeviceField.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sim::cmd {

// expect window|no window|visible|hidden|foreground|enabled|disabled "T"
struct ExpectWindow {
    enum class State {
        Exists,      // a window with the title exists (top-level or child)
        Absent,      // `no window`
        Visible,
        Hidden,
        Foreground,
        Enabled,
        Disabled,
    };
    int line = 0;
    State state = State::Exists;
    std::string title{};

    bool operator==(const ExpectWindow&) const = default;
};

// expect result N: the result of the last `send`.
struct ExpectResult {
    int line = 0;
    std::int64_t value = 0;

    bool operator==(const ExpectResult&) const = default;
};

// expect device FIELD VALUE
struct ExpectDevice {
    int line = 0;
    DeviceField field = DeviceField::RearCam;
    double value = 0.0;                  // every field but avinrect (fmtfreq in MHz, within 0.001)
    std::array<std::int64_t, 4> rect{};  // avinrect: left, top, right, bottom

    bool operator==(const ExpectDevice&) const = default;
};

// expect file PATH exists | absent | size N | hex HEX | text "TEXT"
struct ExpectFile {
    enum class Kind {
        Exists,
        Absent,
        Size,
        Bytes,  // `hex` or `text`: the whole file equals `bytes`
    };
    int line = 0;
    std::string path{};
    Kind kind = Kind::Exists;
    std::uint64_t size = 0;
    std::string bytes{};

    bool operator==(const ExpectFile&) const = default;
};

// expect process EXE | expect no process EXE
struct ExpectProcess {
    int line = 0;
    std::string exe{};  // executable file name (e.g. Dmb.exe) or device path
    bool running = true;

    bool operator==(const ExpectProcess&) const = default;
};

// expect trace "TEXT" | expect no trace "TEXT" | expect count N "TEXT"
// (trace lines since the last mark that contain TEXT)
// | expect order "TEXT" "TEXT"...: lines that contain the texts, each after the one before
struct ExpectTrace {
    enum class Kind {
        Some,   // at least one line
        None,   // no line
        Count,  // exactly `count` lines
        Order,  // `text`, then `then[0]` on a later line, then `then[1]` on a later one...
    };
    int line = 0;
    Kind kind = Kind::Some;
    std::uint32_t count = 0;
    std::string text{};
    std::vector<std::string> then{};  // Order: the texts that follow `text`

    bool operator==(const ExpectTrace&) const = default;
};

// expect log "TEXT" | expect no log "TEXT" (debug-log lines since the last mark)
struct ExpectLog {
    int line = 0;
    bool present = true;
    std::string text{};

    bool operator==(const ExpectLog&) const = default;
};

// expect pixel X Y RRGGBB
struct ExpectPixel {
    int line = 0;
    int x = 0;
    int y = 0;
    std::uint32_t rgb = 0;  // 0xRRGGBB

    bool operator==(const ExpectPixel&) const = default;
};

// expect screen "FILE.png" [X Y W H] [tolerance N]: the screen, or the rectangle of it, equals
// the PNG (the golden) in all but at most N pixels. FILE is a host path: a relative one is
// resolved from the scenario file's folder when the check runs.
struct ExpectScreen {
    int line = 0;
    std::string golden{};
    bool wholeScreen = true;
    int x = 0;  // the rectangle, when not the whole screen
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t tolerance = 0;

    bool operator==(const ExpectScreen&) const = default;
};

}  // namespace sim::cmd
