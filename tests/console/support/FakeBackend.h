// A stand-in for the running unit behind the console: a test pattern for a screen, a few
// device states that lines change, and a record of every line and touch it received.
//
// The screen changes only when something asks it to (change(), a touch, a line that changes
// a state), or on every look while animate(true) is on, so tests decide what "still" means
// without any clock.
//
// Its unit clock is the real time since it was made. Lines: `hardkey 0x78`/`0x79` change the
// volume, `hardkey 0x7e`/`0x7d` turn the panel off/on, `dimmer N` sets the backlight to N,
// `card ...` moves the cards, `wait N` waits N ms of real time (cancellable), `start "PATH"`,
// `close "TITLE"` and `kill EXE` start and end the programs of its deployment table (the
// stand-ins the Peers page talks to, running, and the DMB player, not running); `camera` sets
// the rear camera; `reboot` resets it; `send`
// answers 1234.
#pragma once

#include "console/ConsoleBackend.h"
#include "console/JsonWriter.h"
#include "scenario/ScenarioCommand.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace consoletest {

using unitconsole::CommandResult;
using unitconsole::ConsoleListener;
using unitconsole::HungProgram;
using unitconsole::ScreenFrame;
using unitconsole::TouchKind;

struct RecordedTouch {
    TouchKind kind;
    int x;
    int y;
};

class FakeBackend : public unitconsole::ConsoleBackend {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;

    FakeBackend();

    bool copyScreen(std::uint64_t knownSerial, ScreenFrame& frame) override;
    void touch(TouchKind kind, int x, int y) override;
    CommandResult runLine(const std::string& line) override;
    std::string stateJson() override;
    std::vector<std::uint8_t> screenshotPng() override;
    void resetUnit() override;
    bool cancelWait() override;
    std::optional<unitconsole::PanelState> panel() override;
    std::vector<HungProgram> hung() override;
    void setListener(ConsoleListener* listener) override;

    // ---- for tests ----
    // Changes a corner of the screen once.
    void change();
    // While on, every copyScreen() finds a new frame (a bar moving across the screen).
    void animate(bool on);
    // While held, runLine() waits (as a long `wait` would) until release().
    void holdLines();
    void releaseLines();
    void setHung(std::vector<HungProgram> programs);
    void emitTrace(const std::string& line);
    void emitLog(const std::string& line);
    void emitSound(const std::string& target, std::int64_t wParam, std::int64_t lParam);

    std::vector<std::string> lines() const;
    std::vector<RecordedTouch> touches() const;
    int screenLooks() const;     // copyScreen() calls so far
    int unchangedLooks() const;  // of those, the ones that found nothing new
    // Waits (on a condition, at most `limitMs`) until at least `count` looks were made.
    bool waitForLooks(int count, int limitMs);
    // Waits (on a condition, at most `limitMs`) until at least `count` lines arrived.
    bool waitForLines(std::size_t count, int limitMs);
    std::uint32_t pixel(int x, int y) const;
    bool hasListener() const;

    // The unit clock: ms since the backend was made.
    std::uint64_t unitMs() const;

private:
    struct Program {
        std::string path;
        std::string exe;
        std::string title;
        bool running = false;
    };

    CommandResult carryOut(const std::string& line);
    CommandResult carryOutCommand(const sim::ScenarioCommand& command, const std::string& line);
    CommandResult waitFor(std::uint32_t ms);
    CommandResult program(const sim::ScenarioCommand& command);
    void writeDeployment(unitconsole::JsonWriter& w) const;
    void drawBackground();
    void drawBox(int x, int y, int w, int h, std::uint32_t colour);
    void drawStatus();
    void touchScreen();
    void notifyListener(const std::string& trace, const std::string& log);

    const std::chrono::steady_clock::time_point m_madeAt = std::chrono::steady_clock::now();
    mutable std::mutex m_mutex;
    std::condition_variable m_looked;
    std::condition_variable m_waitEnd;
    bool m_waiting = false;
    bool m_cancelled = false;
    unitconsole::PanelState m_panel;
    std::vector<Program> m_programs;
    std::condition_variable m_released;
    std::condition_variable m_lineArrived;
    std::vector<std::uint32_t> m_pixels;
    std::uint64_t m_serial = 1;
    bool m_animate = false;
    int m_animationStep = 0;
    int m_looks = 0;
    int m_unchangedLooks = 0;
    int m_changes = 0;
    bool m_hold = false;
    std::vector<std::string> m_lines;
    std::vector<RecordedTouch> m_touches;
    std::vector<std::string> m_trace;
    std::vector<HungProgram> m_hung;
    int m_volume = 8;
    bool m_sdIn = true;
    bool m_usbIn = false;
    int m_resets = 0;
    int m_rearCam = 0;

    // Guards the listener separately, so a callback never runs under m_mutex.
    mutable std::mutex m_listenerMutex;
    ConsoleListener* m_listener = nullptr;
};

}  // namespace consoletest
