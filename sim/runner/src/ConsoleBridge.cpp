#include "runner/ConsoleBridge.h"

#include "runner/SoundSpotter.h"
#include "runner/UnitStateJson.h"

namespace sim {

ConsoleBridge::ConsoleBridge(UnitSession& session, LineExecutor& executor)
    : session_(session), executor_(executor), replay_(session.root().root())
{
}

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
    unitkernel::Kernel& kernel = session_.kernel();
    std::uint64_t serial = 0;
    if (!kernel.copyScreen(knownSerial, frame.pixels, serial)) {
        return false;
    }
    frame.width = kernel.screenWidth();
    frame.height = kernel.screenHeight();
    frame.serial = serial;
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
    session_.kernel().execute([driverKind, x, y](unitkernel::Kernel& kernel) { kernel.touch(driverKind, x, y); });
}

unitconsole::CommandResult ConsoleBridge::runLine(const std::string& line)
{
    if (stopped_) {
        return toCommandResult(LineResult::error("the unit is shutting down"));
    }
    const std::optional<LineResult> result =
        onKernel<LineResult>([this, line] { return executor_.executeLine(line); });
    return toCommandResult(result.value_or(LineResult::error("the unit shut down before the line ran")));
}

std::string ConsoleBridge::stateJson()
{
    if (stopped_) {
        return "{}";
    }
    return onKernel<std::string>([this] { return UnitStateJson::build(session_); }).value_or("{}");
}

std::vector<std::uint8_t> ConsoleBridge::screenshotPng() { return session_.kernel().screenshotPng(); }

void ConsoleBridge::resetUnit()
{
    if (stopped_) {
        return;
    }
    // The device module restarts the unit at the next scheduling point, as ResetSystem does:
    // every program ends, the hardware powers on again, the boot program starts.
    onKernel<bool>([this] {
        session_.devices().reset();
        session_.kernel().runUntil([this] { return !session_.devices().resetting(); }, resetLimitMs);
        return true;
    });
}

std::vector<unitconsole::HungProgram> ConsoleBridge::hung()
{
    if (stopped_) {
        return {};
    }
    // The kernel's watchdog writes each change to the debug log itself; this is the list now.
    return onKernel<std::vector<unitconsole::HungProgram>>([this] { return hungPrograms(session_.kernel()); })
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
    return onKernel<unitconsole::ClockStatus>([this, request] { return clock_.apply(session_.kernel(), request); })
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

void ConsoleBridge::setListener(unitconsole::ConsoleListener* listener)
{
    if (listener == nullptr) {
        session_.output().watch({}, {});
        return;
    }
    session_.output().watch(
        [listener](const std::string& line) {
            listener->traceLine(line);
            if (const auto sound = SoundSpotter::spot(line)) {
                listener->sound(*sound);
            }
        },
        [listener](const std::string& line) { listener->logLine(line); });
}

}  // namespace sim
