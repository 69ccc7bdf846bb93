/*
 * Answers the console's requests against whichever unit `loop_` runs at the moment. Lines, panel,
 * state, reset and clock requests are sent by onKernel() to the kernel's thread and waited for; an
 * empty result means the unit was gone first, and the caller puts a fallback answer in its place.
 * Touches are queued without waiting, the screen is read directly, and a `wait` line sleeps on the
 * calling thread. A replay runs on a unit of its own until continueLive() takes that unit and
 * makes it the live one, which later requests then reach.
 */
#include "runner/ConsoleBridge.h"

#include "runner/SoundSpotter.h"
#include "scenario/ScenarioParser.h"
#include "runner/UnitStateJson.h"

namespace sim {

// Replays begin from the root folder of the unit that is live now; continueLive() moves them to
// the new unit's root after a switch.
ConsoleBridge::ConsoleBridge(LiveUnitLoop& loop) : loop_(loop), replay_(loop.current()->session->root().root()) {}

// The output's watchers hold a bare pointer to the listener, so they are taken out before the
// bridge goes.
ConsoleBridge::~ConsoleBridge() { setListener(nullptr); }

// Only raises the flag: new requests that test it are turned away, and a wait in progress sees it
// at its next wake-up. copyScreen() and screenshotPng() do not look at it.
void ConsoleBridge::stop() { stopped_ = true; }

// Leaves startedMs and endedMs unset, so an answer that never reached the unit carries no times;
// runLine() adds them for a line that ran.
unitconsole::CommandResult ConsoleBridge::toCommandResult(const LineResult& result)
{
    using Status = unitconsole::CommandResult::Status;
    unitconsole::CommandResult out;
    switch (result.status) {
    case LineResult::Status::Ok:
        out.status = Status::Ok;
        break;
    case LineResult::Status::Failed:
        out.status = Status::Failed;
        break;
    case LineResult::Status::Invalid:
        out.status = Status::Invalid;
        break;
    case LineResult::Status::Error:
        out.status = Status::Error;
        break;
    }
    out.value = result.value;
    out.message = result.message;
    return out;
}

// Serials must keep rising for the console although each kernel counts its own. On a switch the
// last serial given out becomes the base: if that was 57, the new kernel's serial 3 goes out as
// 60, and a console that then names 60 is asking the kernel about 3. False means the kernel had no
// newer screen to copy, and then only the frame's size and serial are sure to be untouched.
bool ConsoleBridge::copyScreen(std::uint64_t knownSerial, unitconsole::ScreenFrame& frame)
{
    // The kernel's screen may be read from any thread.
    std::uint64_t switches = 0;
    // The shared pointer keeps this unit alive through the copy even if the loop switches to
    // another one meanwhile.
    const std::shared_ptr<RunningUnit> unit = loop_.current(switches);
    if (switches != screenSwitches_) {
        screenSwitches_ = switches;
        serialBase_ = lastSerial_;
    }
    // Both the copy and the size below come from this one kernel, so they belong together.
    unitkernel::Kernel& kernel = unit->session->kernel();
    // A serial from before the switch means nothing to this kernel: then it gives its screen.
    const std::uint64_t known = knownSerial > serialBase_ ? knownSerial - serialBase_ : 0;
    std::uint64_t serial = 0;
    if (!kernel.copyScreen(known, frame.pixels, serial)) {
        return false;
    }
    frame.width = kernel.screenWidth();
    frame.height = kernel.screenHeight();
    frame.serial = serialBase_ + serial;
    lastSerial_ = frame.serial;
    return true;
}

// The listener hears of the touch after the kernel has taken it, stamped with unit time. It is
// called under `listenerMutex_`, so setListener() cannot swap it out in the middle of the call.
void ConsoleBridge::touch(unitconsole::TouchKind kind, int x, int y)
{
    if (stopped_) {
        return;
    }
    const auto driverKind = kind == unitconsole::TouchKind::Down   ? unitkernel::TouchKind::Down
                            : kind == unitconsole::TouchKind::Move ? unitkernel::TouchKind::Move
                                                                   : unitkernel::TouchKind::Up;
    // Queued to the kernel's thread, as the touch driver delivers it; the console does not wait.
    loop_.current()->session->kernel().execute([this, kind, driverKind, x, y](unitkernel::Kernel& kernel) {
        kernel.touch(driverKind, x, y);
        const std::lock_guard lock(listenerMutex_);
        if (listener_ != nullptr) {
            listener_->touched(kind, x, y, kernel.now());
        }
    });
}

namespace {

// The milliseconds of a `wait` line; nothing for any other line.
std::optional<std::uint32_t> waitOf(const std::string& line)
{
    // The line is parsed as the second command of a small scenario. Exactly two commands means it
    // held one command itself: "wait 500" gives two, while a blank line gives no second one and so
    // is no wait.
    const ScenarioParseResult parsed = ScenarioParser::parse("boot\n" + line + "\n", "line");
    if (!parsed.ok() || parsed.scenario.commands.size() != 2) {
        return std::nullopt;
    }
    const auto* wait = std::get_if<cmd::Wait>(&parsed.scenario.commands[1]);
    return wait ? std::optional<std::uint32_t>(wait->ms) : std::nullopt;
}

}  // namespace

unitconsole::CommandResult ConsoleBridge::runLine(const std::string& line)
{
    if (stopped_) {
        return toCommandResult(LineResult::error("the unit is shutting down"));
    }
    // A wait is kept off the kernel's thread, which goes on serving the unit while the caller
    // sleeps.
    if (const std::optional<std::uint32_t> ms = waitOf(line)) {
        return runWait(*ms);
    }
    struct Timed {
        LineResult result;
        std::uint64_t startedMs = 0;
        std::uint64_t endedMs = 0;
    };
    // Both times are read in the same task as the line, so they frame its execution alone and not
    // the time it spent queued. The line is captured by value because the task runs on another
    // thread.
    const std::optional<Timed> timed = onKernel<Timed>([line](RunningUnit& unit) {
        Timed t;
        t.startedMs = unit.session->kernel().now();
        t.result = unit.executor->executeLine(line);
        t.endedMs = unit.session->kernel().now();
        return t;
    });
    if (!timed) {
        return toCommandResult(LineResult::error("the unit shut down before the line ran"));
    }
    unitconsole::CommandResult out = toCommandResult(timed->result);
    out.startedMs = timed->startedMs;
    out.endedMs = timed->endedMs;
    return out;
}

std::optional<std::uint64_t> ConsoleBridge::unitNow()
{
    return onKernel<std::uint64_t>(
        [](RunningUnit& unit) { return static_cast<std::uint64_t>(unit.session->kernel().now()); });
}

// Sleeps on the calling thread for `ms` of the host's steady clock; the unit's clock is only read
// before and after, for the two time stamps. It ends early on cancelWait() or stop(), and the
// result is then an error that says how far it got.
unitconsole::CommandResult ConsoleBridge::runWait(std::uint32_t ms)
{
    if (ms > maxWaitMs) {
        return toCommandResult(LineResult::error("a wait on the running unit lasts at most " + std::to_string(maxWaitMs) +
                                                 " ms (10 minutes): every button waits behind it"));
    }
    unitconsole::CommandResult out;
    out.startedMs = unitNow();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    bool cancelled = false;
    {
        std::unique_lock lock(waitMutex_);
        waiting_ = true;
        // Cleared under the lock at each start, so a cancel meant for an earlier wait cannot end
        // this one.
        cancelled_ = false;
        // Woken by cancelWait(); stop() is looked at every 100 ms.
        while (!cancelled_ && !stopped_ && std::chrono::steady_clock::now() < until) {
            // Sleeps in slices that never pass the end: with 250 ms left it sleeps 100, 100 and
            // 50. The loop tests its conditions again after each slice, so a wake-up without cause
            // does no harm.
            waitWake_.wait_until(lock, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)));
        }
        cancelled = cancelled_;
        waiting_ = false;
    }
    // Read after the lock is released, so cancelWait() is not held up by the trip to the kernel's
    // thread.
    out.endedMs = unitNow();
    if (cancelled || stopped_) {
        // Either time is missing when the unit was already gone; the message then counts 0 ms.
        const std::uint64_t waited = out.startedMs && out.endedMs ? *out.endedMs - *out.startedMs : 0;
        out.status = unitconsole::CommandResult::Status::Error;
        out.message = (cancelled ? "cancelled after " : "the unit shut down after ") + std::to_string(waited) + " of " +
                      std::to_string(ms) + " ms";
    }
    return out;
}

// False when no wait is under way. Flag and wake-up happen under the mutex that runWait() holds
// while it tests the flag, so a cancel cannot slip in between its test and its sleep and be lost.
bool ConsoleBridge::cancelWait()
{
    const std::lock_guard lock(waitMutex_);
    if (!waiting_) {
        return false;
    }
    cancelled_ = true;
    waitWake_.notify_all();
    return true;
}

std::optional<unitconsole::PanelState> ConsoleBridge::panel()
{
    if (stopped_) {
        return std::nullopt;
    }
    return onKernel<unitconsole::PanelState>([](RunningUnit& unit) {
        const unit::HardwareState& h = unit.session->devices().hardware();
        unitconsole::PanelState p;
        p.lcdOn = h.LcdPower() != 0;
        p.brightness = h.Brightness();
        return p;
    });
}

// Falls back to an empty object, so the caller gets valid JSON even when the unit is gone.
std::string ConsoleBridge::stateJson()
{
    if (stopped_) {
        return "{}";
    }
    return onKernel<std::string>([](RunningUnit& unit) { return UnitStateJson::build(*unit.session); })
        .value_or("{}");
}

std::vector<std::uint8_t> ConsoleBridge::screenshotPng() { return loop_.current()->session->kernel().screenshotPng(); }

void ConsoleBridge::resetUnit()
{
    if (stopped_) {
        return;
    }
    // The device module restarts the unit at the next scheduling point, as ResetSystem does:
    // every program ends, the hardware powers on again, the boot program starts.
    onKernel<bool>([](RunningUnit& unit) {
        UnitSession& session = *unit.session;
        session.devices().reset();
        // Keeps the kernel running from within this task until the restart is over, so the caller
        // returns to a restarted unit; `resetLimitMs` bounds the wait if it does not finish.
        session.kernel().runUntil([&session] { return !session.devices().resetting(); }, resetLimitMs);
        return true;
    });
}

std::vector<unitconsole::HungProgram> ConsoleBridge::hung()
{
    if (stopped_) {
        return {};
    }
    // The kernel's watchdog writes each change to the debug log itself; this is the list now.
    return onKernel<std::vector<unitconsole::HungProgram>>(
               [](RunningUnit& unit) { return hungPrograms(unit.session->kernel()); })
        .value_or(std::vector<unitconsole::HungProgram>{});
}

// Gives one entry per hung thread, so a process with two of them is listed twice. Calls the kernel
// directly and so belongs on its thread.
std::vector<unitconsole::HungProgram> ConsoleBridge::hungPrograms(unitkernel::Kernel& kernel)
{
    std::vector<unitconsole::HungProgram> out;
    for (const unitkernel::HungThread& t : kernel.hungThreads()) {
        unitconsole::HungProgram p;
        p.processId = t.processId;
        p.hostPid = t.hostPid;
        p.exe = t.exe;
        for (const unitkernel::WindowHandle h : t.windows) {
            const std::optional<unitkernel::WindowInfo> w = kernel.window(h);
            // A window may have gone or have no title; the first one with a title names the
            // program, and with none the name stays empty.
            if (w && !w->title.empty()) {
                p.window = w->title;
                break;
            }
        }
        p.silentMs = t.silentMs;
        p.blockedSenders = t.blockedSenders;
        out.push_back(std::move(p));
    }
    return out;
}

unitconsole::ClockStatus ConsoleBridge::unitClock(const std::string& request)
{
    // One answer for both cases: the flag already raised, or the unit gone before the request
    // reached its kernel.
    unitconsole::ClockStatus gone;
    gone.ok = false;
    gone.message = "the unit is shutting down";
    if (stopped_) {
        return gone;
    }
    return onKernel<unitconsole::ClockStatus>(
               [request](RunningUnit& unit) { return unit.clock.apply(unit.session->kernel(), request); })
        .value_or(gone);
}

unitconsole::ReplayView ConsoleBridge::replay(const unitconsole::ReplayRequest& request)
{
    if (stopped_) {
        unitconsole::ReplayView gone;
        gone.message = "the unit is shutting down";
        return gone;
    }
    // The replayed unit has a kernel of its own on the virtual clock: the live one runs on.
    return replay_.seek(request);
}

// Turns the replay into the live unit. The order matters: the replay's lines and the live unit's
// screenshot settings are read first, then the unit is released, set up and handed over, and only
// after a successful switch do later replays move to its root.
unitconsole::LiveContinuation ConsoleBridge::continueLive(const unitconsole::ReplayRequest& request)
{
    unitconsole::LiveContinuation out;
    if (stopped_) {
        out.message = "the unit is shutting down";
        return out;
    }
    // Where the replay stands already, this costs nothing; else it gets there first.
    const unitconsole::ReplayView view = replay_.seek(request);
    if (!view.ok) {
        out.message = view.message;
        return out;
    }
    out.atMs = view.atMs;
    out.scenario = replay_.linesSoFar();
    // The continued unit takes screenshots where the live one did (`unit run --shots`).
    const auto shots = onKernel<ExecutionState>([](RunningUnit& unit) { return unit.executor->state(); });
    // From here the replay no longer owns the unit, and `next` keeps it alive until the loop takes
    // it.
    const std::shared_ptr<RunningUnit> next = replay_.release();
    if (shots) {
        next->executor->state().shotsFolder = shots->shotsFolder;
        next->executor->state().shotsRequired = shots->shotsRequired;
    }
    const std::string from = "the replay of " + request.name + " at " + std::to_string(view.atMs) + " ms";
    if (!loop_.handOver(next, from)) {
        out.message = "the unit is shutting down";
        return out;
    }
    // Later replays start from the files of the unit that now runs.
    replay_.setLiveRoot(next->session->root().root());
    out.ok = true;
    out.message = describe(from, *next);
    // A replay can get to its point with checks failed on the way; those do not stop the switch
    // but are passed on to the user.
    if (!view.message.empty()) {
        out.message += "\nchecks that did not hold on the way:\n" + view.message;
    }
    return out;
}

std::string ConsoleBridge::describe(const std::string& from, const RunningUnit& unit)
{
    return "the unit goes on live from " + from + ", on a copy of the unit's root (" +
           unit.session->root().root().string() + ", removed when `unit run` ends; the root itself is left as it was)";
}

// Null detaches. When this returns, the old listener is called neither for touches nor for lines
// and may be destroyed. It must not be called from a listener's line callback: replacing the
// watchers waits for the call in progress, which would be itself.
void ConsoleBridge::setListener(unitconsole::ConsoleListener* listener)
{
    {
        const std::lock_guard lock(listenerMutex_);
        listener_ = listener;
    }
    // With no switch under way: a switch hands the watchers over to the next unit.
    loop_.withCurrent([listener](RunningUnit& unit) {
        UnitOutput& output = unit.session->output();
        if (listener == nullptr) {
            output.watch({}, {});
            return;
        }
        output.watch(
            [listener](const std::string& line) {
                listener->traceLine(line);
                if (const auto sound = SoundSpotter::spot(line)) {
                    listener->sound(*sound);
                }
            },
            [listener](const std::string& line) { listener->logLine(line); });
    });
}

}  // namespace sim
