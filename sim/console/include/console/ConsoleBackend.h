// What the console needs from a running unit. `unit run` implements it on top of the kernel; the
// console's tests implement it with a test pattern.
//
// Threads: the console calls the backend from several threads of its own, possibly at the same
// time (a long `runLine` such as "wait 5000" must not stop the screen from updating), so every
// call must be safe to make concurrently with the others. Two guarantees: runLine and
// resetUnit are serialised among themselves, in arrival order; copyScreen is never called
// twice at once. No call is made once ConsoleServer::stop() has returned.
#pragma once

#include "console/ConsoleListener.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace unitconsole {

// The unit's screen as the user sees it.
struct ScreenFrame {
    int width = 0;   // 800 on every model so far
    int height = 0;  // 480
    // Grows whenever the pixels may have changed (it may grow without a visible change, never
    // the other way round). The console sends a frame only when it has moved.
    std::uint64_t serial = 0;
    // width * height words 0x00RRGGBB, top row first; the top byte is ignored.
    std::vector<std::uint32_t> pixels;
};

// What became of one scenario line.
struct CommandResult {
    enum class Status {
        Ok,       // the command ran; a check held
        Failed,   // a check (`expect ...`) did not hold; `message` says what was found instead
        Invalid,  // the line cannot be read; `message` says what was expected
        Error,    // the line is well formed but cannot run now (e.g. a set-up command after boot)
    };
    Status status = Status::Ok;
    std::optional<std::int64_t> value;  // the result of a `send` or `copydata`, when there is one
    std::string message;                // for people; empty is allowed when all went well
    // The unit's clock (ms since power-on) when the line began and ended, when the backend
    // knows it: record mode measures the pauses between actions on it, not on the browser's.
    std::optional<std::uint64_t> startedMs{};
    std::optional<std::uint64_t> endedMs{};
};

// What the LCD panel shows: the picture is black while the panel is off and darker at a lower
// backlight level. The screen's pixels themselves stay as the programs drew them.
struct PanelState {
    bool lcdOn = true;
    int brightness = 10;     // the backlight level set through the device I/O library
    int maxBrightness = 10;  // the level of full brightness
    bool operator==(const PanelState&) const = default;
};

// A program whose message loop has not answered for the watchdog's limit (5 s of real time).
struct HungProgram {
    std::uint32_t processId = 0;  // the unit's process id
    int hostPid = 0;              // the Linux process behind it, 0 if unknown
    std::string exe;              // "Dmb.exe"
    std::string window;           // title of its first top-level window, empty if it has none
    std::uint64_t silentMs = 0;   // how long its loop has been silent
    std::vector<std::string> blockedSenders;  // programs whose waiting send it holds up
};

// The unit's clock as the console shows it (ConsoleBackend::unitClock).
struct ClockStatus {
    bool ok = true;
    std::string message;      // why a request was refused, or what it did
    std::string pace;         // "real", "paused", "x10", "fast"
    std::uint64_t uptimeMs = 0;
    std::string clock;        // local time "YYYY-MM-DD HH:MM:SS"
};

// One point of a scenario replayed on the virtual clock (ConsoleBackend::replay).
struct ReplayRequest {
    std::string name;      // the file's name, for messages
    std::string scenario;  // the whole scenario text
    // Unit time to stop at; past the end of the scenario (or kReplayEnd) means: all of it.
    std::uint64_t atMs = 0;
    static constexpr std::uint64_t kReplayEnd = ~std::uint64_t{0};
};

struct ReplayMark {
    int line = 0;            // line in the scenario file
    std::uint64_t atMs = 0;  // unit time when the line began
    std::string text;        // the line as written
};

struct ReplayView {
    bool ok = false;
    std::string message;      // why it could not be replayed, or the failed checks on the way
    std::uint64_t atMs = 0;   // unit time the replay stands at
    std::uint64_t endMs = 0;  // unit time after the last line (known once the replay got there)
    bool complete = false;    // every line has run
    std::vector<ReplayMark> marks;  // the lines run so far
    std::vector<std::uint8_t> png;  // the screen there
    std::string stateJson;          // as stateJson() would have answered there
    std::vector<std::string> trace; // every trace line up to there
    std::vector<std::string> log;
};

// What became of continuing live from a replayed instant (ConsoleBackend::continueLive).
struct LiveContinuation {
    bool ok = false;
    std::string message;      // why not, or what runs now (and the failed checks on the way)
    std::uint64_t atMs = 0;   // the unit time the live unit goes on from
    std::string scenario;     // the scenario's lines that led there (a recording starts with them)
};

class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;

    // Copies the screen into `frame` when its serial differs from `knownSerial` and returns
    // true; returns false, leaving `frame` alone, when nothing changed. Called about 60 times a
    // second while a browser watches, so the unchanged case must be cheap (no copy, no lock
    // held for long). `frame`'s buffer is reused from call to call. Serials start at 1: a
    // `knownSerial` of 0 always gets the screen.
    virtual bool copyScreen(std::uint64_t knownSerial, ScreenFrame& frame) = 0;

    // A touch on the screen at screen coordinates (already inside the screen). Returns at once:
    // the touch is queued to the unit as the touch driver would deliver it.
    virtual void touch(TouchKind kind, int x, int y) = 0;

    // Runs one line of the scenario language on the running unit, read as a line after `boot`
    // (a running command or a check: "hardkey 0x78", "card sd out", "clock 07:30",
    // "post \"NAVI_MAIN\" 0x8110 1 0", "expect window \"DMB_MAIN\""), and returns when it has
    // been carried out. A `wait` lets real time pass. A line that is only a comment is Ok
    // and does nothing (empty lines never get here). The lines come from the page's buttons
    // and from `unit ctl`.
    virtual CommandResult runLine(const std::string& line) = 0;

    // Ends a `wait` that runLine is carrying out now, early (its line then answers an error
    // saying so). True when there was one. Called beside runLine, from another thread.
    virtual bool cancelWait() { return false; }

    // The panel's power and backlight, or nothing when the backend cannot tell (the page then
    // shows the pixels as they are). Polled a few times a second while a browser watches.
    virtual std::optional<PanelState> panel() { return std::nullopt; }

    // The unit's state as one JSON object (UTF-8), read afresh on each call:
    //   "unit":     {"model", "clock" ("YYYY-MM-DD HH:MM:SS" local), "uptimeMs", "root"}
    //   "settings": {"source" ("GET_Wardkeep_INFO" or "file"), "hex" (the 96-byte record as
    //                hex digits)} or null when neither can be read
    //   "hardware": the device fields of `expect device`, one list for both (rearcam, remocon,
    //                lcd, brightness, audiosource, avin, avinrect "l,t,r,b", avinvolume,
    //                fmtpower, fmtfreq (MHz), wavevolume, bootingdone, resets, calibrations,
    //                volumelevel, mute, sd, usb (true when inserted), speedkmh, gpsfix, dimmer)
    //   "programs": [{"pid", "hostPid", "exe", "path", "hung" (bool)}]
    //   "windows":  [{"hwnd", "title", "class", "pid", "visible", "enabled", "foreground",
    //                "rect" [l,t,r,b], "children" [the same, for child windows]}] front to back
    //   "deployment": [{"path", "exe", "title", "installed" (bool), "pids" [running copies]}],
    //                the programs the unit can run, for the page's start, close and kill
    // Unknown members are shown as they are, so more may be added.
    virtual std::string stateJson() = 0;

    // The screen as a PNG file (what `screenshot NAME` writes).
    virtual std::vector<std::uint8_t> screenshotPng() = 0;

    // Powers the unit off and boots it again from its device tree (settings files and the
    // registry kept, as a real reset keeps the flash). Returns when the boot program started.
    virtual void resetUnit() = 0;

    // The watchdog's current findings; empty when every program answers. The backend also
    // writes each new finding to the debug log.
    virtual std::vector<HungProgram> hung() = 0;

    // Starts (or, with nullptr, stops) reporting to `listener`. Once a call with nullptr has
    // returned, the previous listener is never called again.
    virtual void setListener(ConsoleListener* listener) = 0;

    // ---- what a backend may offer beyond the above (the defaults say it does not) ----

    // Reads ("") or changes the pace of the unit's clock: "pause", "real", "x10", "fast",
    // "step" (pause, then jump to the next due event), "until HH:MM" (as fast as possible up to
    // that local time, then pause). Runs in line with runLine and resetUnit.
    virtual ClockStatus unitClock(const std::string& request);

    // Replays a scenario on the virtual clock, on a copy of the unit's root, up to a unit time,
    // and shows the unit there. A later call for the same scenario and a later time goes on
    // from where the last one stopped; an earlier time replays from the start. Runs in line
    // with runLine.
    virtual ReplayView replay(const ReplayRequest& request);

    // Replays as replay() does, then makes the replayed unit the live one, on the real clock
    // from that unit time on: the screen, state, lines, touches and trace of the console are
    // its from then on, and the unit that ran before is turned off. Runs in line with runLine.
    virtual LiveContinuation continueLive(const ReplayRequest& request);
};

}  // namespace unitconsole
