// The console's view of a unit running on the real clock (`unit run`): every call from the
// console's threads is handed to the kernel's thread with Kernel::execute and waited for, so
// the console sees the unit exactly as the scenario language does. Lines run through the same
// LineExecutor as scenario files. The calls go to whichever unit is live (LiveUnitLoop): after
// "continue live" that is the replayed unit, and a call that was waiting on the unit that went
// gives up.
#pragma once

#include "runner/LiveUnitLoop.h"
#include "runner/ScenarioReplay.h"

#include <console/ConsoleBackend.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace sim {

class ConsoleBridge : public unitconsole::ConsoleBackend {
public:
    // How long a reset may take before the console is answered anyway.
    static constexpr std::uint32_t resetLimitMs = 15000;
    // The longest `wait` a running unit takes from the console or `unit ctl`: every line and
    // button waits behind it (a scenario file on the virtual clock may wait as long as it likes).
    static constexpr std::uint32_t maxWaitMs = 10 * 60 * 1000;

    explicit ConsoleBridge(LiveUnitLoop& loop);
    ~ConsoleBridge() override;

    // From now on every call returns at once (the unit is going down); calls waiting for the
    // kernel give up.
    void stop();

    bool copyScreen(std::uint64_t knownSerial, unitconsole::ScreenFrame& frame) override;
    void touch(unitconsole::TouchKind kind, int x, int y) override;
    unitconsole::CommandResult runLine(const std::string& line) override;
    std::string stateJson() override;
    std::vector<std::uint8_t> screenshotPng() override;
    void resetUnit() override;
    bool cancelWait() override;
    std::optional<unitconsole::PanelState> panel() override;
    std::vector<unitconsole::HungProgram> hung() override;
    void setListener(unitconsole::ConsoleListener* listener) override;
    unitconsole::ClockStatus unitClock(const std::string& request) override;
    unitconsole::ReplayView replay(const unitconsole::ReplayRequest& request) override;
    unitconsole::LiveContinuation continueLive(const unitconsole::ReplayRequest& request) override;

    static unitconsole::CommandResult toCommandResult(const LineResult& result);
    // The kernel's not-answering threads as the console lists them (on the kernel's thread).
    static std::vector<unitconsole::HungProgram> hungPrograms(unitkernel::Kernel& kernel);

private:
    // A `wait` on the real clock, carried out here rather than on the kernel's thread, so that
    // it can be cancelled; the unit runs on meanwhile.
    unitconsole::CommandResult runWait(std::uint32_t ms);
    std::optional<std::uint64_t> unitNow();

    // Runs fn on the kernel's thread of `unit` and returns its value; nothing when the unit
    // stops, or stops being the live one, first.
    template <class T>
    std::optional<T> onKernel(const std::shared_ptr<RunningUnit>& unit, std::function<T(RunningUnit&)> fn)
    {
        auto promise = std::make_shared<std::promise<T>>();
        std::future<T> future = promise->get_future();
        unit->session->kernel().execute([fn = std::move(fn), promise, target = unit.get()](unitkernel::Kernel&) {
            promise->set_value(fn(*target));
        });
        while (future.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            if (stopped_.load() || loop_.current() != unit) {
                return std::nullopt;
            }
        }
        return future.get();
    }
    template <class T>
    std::optional<T> onKernel(std::function<T(RunningUnit&)> fn)
    {
        return onKernel<T>(loop_.current(), std::move(fn));
    }
    static std::string describe(const std::string& from, const RunningUnit& unit);

    LiveUnitLoop& loop_;
    std::atomic<bool> stopped_{false};
    ScenarioReplay replay_;  // in line with the other lines, on the console's thread
    // copyScreen's (never two at once): each unit's screen serials start afresh, so the ones
    // given to the console go on from the last one given before a switch.
    std::uint64_t screenSwitches_ = 0;
    std::uint64_t serialBase_ = 0;
    std::uint64_t lastSerial_ = 0;
    std::mutex waitMutex_;
    std::condition_variable waitWake_;
    bool waiting_ = false;
    bool cancelled_ = false;
    // The console's listener, for touch stamps (the trace and log go through UnitOutput).
    std::mutex listenerMutex_;
    unitconsole::ConsoleListener* listener_ = nullptr;
};

}  // namespace sim
