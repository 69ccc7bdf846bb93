// Records of the running section of a scenario: booting, starting programs, input, device
// events, messages and markers. Each record carries the line it was written on.
#pragma once

#include "scenario/CardSlot.h"
#include "scenario/MessageRef.h"
#include "scenario/SetupCommands.h"
#include "scenario/WindowRef.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim::cmd {

// boot: start the boot program (Homedeck).
struct Boot {
    int line = 0;

    bool operator==(const Boot&) const = default;
};

// start PATH ["ARGS"]: start a program of the unit by its device path.
struct Start {
    int line = 0;
    std::string path{};
    std::optional<std::string> args{};  // the command line, when given

    bool operator==(const Start&) const = default;
};

// close WINDOW: post WM_CLOSE (0, 0).
struct Close {
    int line = 0;
    WindowRef window{};

    bool operator==(const Close&) const = default;
};

// wait MS: let MS ms of unit time pass.
struct Wait {
    int line = 0;
    std::uint32_t ms = 0;

    bool operator==(const Wait&) const = default;
};

// tap X Y: touch down, 50 ms, touch up.
struct Tap {
    int line = 0;
    int x = 0;
    int y = 0;

    bool operator==(const Tap&) const = default;
};

// down X Y
struct TouchDown {
    int line = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TouchDown&) const = default;
};

// move X Y
struct TouchMove {
    int line = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TouchMove&) const = default;
};

// up X Y
struct TouchUp {
    int line = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TouchUp&) const = default;
};

// hardkey CODE: WM_HARDKEY (1528, CODE, 0) to "HX_Wardkeep".
struct HardKey {
    int line = 0;
    std::int64_t code = 0;

    bool operator==(const HardKey&) const = default;
};

// remote CODE: WM_REMOCON_KEY (1146, CODE, 0) to all top-level windows, if the receiver is on.
struct Remote {
    int line = 0;
    std::int64_t code = 0;

    bool operator==(const Remote&) const = default;
};

// dash MSG WPARAM: dashboard message MSG (1524..1537) to "HX_Wardkeep".
struct Dash {
    int line = 0;
    std::uint32_t message = 0;
    std::int64_t wParam = 0;

    bool operator==(const Dash&) const = default;
};

// power N: WM_POWER_BTN (1140, N, 0) to all top-level windows.
struct Power {
    int line = 0;
    std::int64_t value = 0;

    bool operator==(const Power&) const = default;
};

// systempower N: WM_SYSTEM_POWER (1532, N, 0) to "HX_Wardkeep".
struct SystemPower {
    int line = 0;
    std::int64_t value = 0;

    bool operator==(const SystemPower&) const = default;
};

// camera on DETAIL | camera off, after boot: set the state (GetRearCamStatus 1 while on,
// whatever the detail) and post WM_AVINEVENT (1184, 1 or 0, DETAIL) to all top-level windows.
struct Camera {
    int line = 0;
    bool on = false;
    std::int64_t detail = 0;

    bool operator==(const Camera&) const = default;
};

// dimmer N: WM_DIMMER (1529, N, 0) to "HX_Wardkeep".
struct Dimmer {
    int line = 0;
    std::int64_t value = 0;

    bool operator==(const Dimmer&) const = default;
};

// speed KMH [nofix]: what the GPS driver reports from now on.
struct Speed {
    int line = 0;
    double kmh = 0.0;
    bool fix = true;  // false with `nofix`

    bool operator==(const Speed&) const = default;
};

// card sd|usb in|out, after boot: mount or unmount.
struct Card {
    int line = 0;
    CardSlot slot = CardSlot::Sd;
    bool inserted = true;

    bool operator==(const Card&) const = default;
};

// clock HH:MM[:SS], after boot: set the local time, keeping the date.
struct Clock {
    int line = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const Clock&) const = default;
};

// post WINDOW MSG W L
struct Post {
    int line = 0;
    WindowRef window{};
    MessageRef message{};
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;

    bool operator==(const Post&) const = default;
};

// notify WINDOW MSG W L: a send that does not wait.
struct Notify {
    int line = 0;
    WindowRef window{};
    MessageRef message{};
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;

    bool operator==(const Notify&) const = default;
};

// send WINDOW MSG W L: a waiting send; its result is kept for `expect result`.
struct Send {
    int line = 0;
    WindowRef window{};
    MessageRef message{};
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;

    bool operator==(const Send&) const = default;
};

// copydata WINDOW DWDATA [HEX]: WM_COPYDATA from the car side (sender "car").
struct CopyData {
    int line = 0;
    WindowRef window{};
    std::int64_t dwData = 0;
    std::string bytes{};  // may be empty (cbData 0)

    bool operator==(const CopyData&) const = default;
};

// kill EXE: SIGKILL every running process of the program at once, as a power cut or a crash
// would; EXE is its executable file name (e.g. Wardkeep.exe) or device path.
struct Kill {
    int line = 0;
    std::string exe{};

    bool operator==(const Kill&) const = default;
};

// reboot: every process is killed, the hardware powers on again and the boot program starts,
// on the same root (its files, registry and cards are kept); the unit's clock goes on.
struct Reboot {
    int line = 0;

    bool operator==(const Reboot&) const = default;
};

// setreg KEY ...: the forms of the set-up's `registry`, applied to the registry of the running
// unit. Programs see the change at their next read (the model name at the next boot).
struct SetRegistry {
    int line = 0;
    Registry change{};

    bool operator==(const SetRegistry&) const = default;
};

// mark: checks of the trace and the log look only after the last mark.
struct Mark {
    int line = 0;

    bool operator==(const Mark&) const = default;
};

// screenshot NAME: a PNG into the --shots folder. NAME is a plain file name (no folders);
// ".png" is added unless it already ends so.
struct Screenshot {
    int line = 0;
    std::string name{};

    bool operator==(const Screenshot&) const = default;
};

}  // namespace sim::cmd
