#include "runner/ConsoleBridge.h"

#include "runner/SoundSpotter.h"
#include "runner/UnitStateJson.h"

namespace sim {

ConsoleBridge::ConsoleBridge(LiveUnitLoop& loop) : loop_(loop), replay_(loop.current()->session->root().root()) {}

ConsoleBridge::~ConsoleBridge() { setListener(nullptr); }

void ConsoleBridge::stop() { stopped_ = true; }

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

bool ConsoleBridge::copyScreen(std::uint64_t knownSerial, unitconsole::ScreenFrame& frame)
{
    // The kernel's screen may be read from any thread.
    std::uint64_t switches = 0;
    const std::shared_ptr<RunningUnit> unit = loop_.current(switches);
    if (switches != screenSwitches_) {
        screenSwitches_ = switches;
        serialBase_ = lastSerial_;
    }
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

void ConsoleBridge::touch(unitconsole::TouchKind kind, int x, int y)
{
    if (stopped_) {
        return;
    }
    const auto driverKind = kind == unitconsole::TouchKind::Down   ? unitkernel::TouchKind::Down
                            : kind == unitconsole::TouchKind::Move ? unitkernel::TouchKind::Move
                                                                   : unitkernel::TouchKind::Up;
    // Queued to the kernel's thread, as the touch driver delivers it; the console does not wait.
    loop_.current()->session->kernel().execute(
        [driverKind, x, y](unitkernel::Kernel& kernel) { kernel.touch(driverKind, x, y); });
}

unitconsole::CommandResult ConsoleBridge::runLine(const std::string& line)
{
    if (stopped_) {
        return toCommandResult(LineResult::error("the unit is shutting down"));
    }
    const std::optional<LineResult> result =
        onKernel<LineResult>([line](RunningUnit& unit) { return unit.executor->executeLine(line); });
    return toCommandResult(result.value_or(LineResult::error("the unit shut down before the line ran")));
}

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
    const std::shared_ptr<RunningUnit> next = replay_.release();
    const std::string from = "the replay of " + request.name + " at " + std::to_string(view.atMs) + " ms";
    if (!loop_.handOver(next, from)) {
        out.message = "the unit is shutting down";
        return out;
    }
    // Later replays start from the files of the unit that now runs.
    replay_.setLiveRoot(next->session->root().root());
    out.ok = true;
    out.message = describe(from, *next);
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

void ConsoleBridge::setListener(unitconsole::ConsoleListener* listener)
{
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
