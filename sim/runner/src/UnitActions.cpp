/*
 * Carries out scenario commands on the simulated unit and turns each outcome into a LineResult.
 * run dispatches by the command's type to an act overload; those that address a window look it up
 * through target, and those that take a message by reference resolve it through message, before
 * the kernel is called. These helpers report failure by a 0 handle or an empty id, with the reason
 * in error. What later checks need is kept in state_: Send and CopyData leave their result there,
 * and Mark its positions in the trace and the log.
 */
#include "runner/UnitActions.h"

#include "common/MessageNumbers.h"
#include "common/WindowNames.h"
#include "devices/NameCase.h"
#include "runner/MessageResolver.h"

#include <ce/winuser.h>
#include <protocol/PointerMessages.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace sim {

namespace {

// target returns this for a WindowRef with all set, and answered compares against it to tell a
// broadcast from a send to one window.
constexpr unitkernel::WindowHandle broadcastHandle = 0xFFFF;

const char* slotName(CardSlot slot) { return slot == CardSlot::Sd ? "sd" : "usb"; }

unit::CardSlot unitSlot(CardSlot slot) { return slot == CardSlot::Sd ? unit::CardSlot::SdCard : unit::CardSlot::UsbDisk; }

std::string clockText(int hour, int minute, int second)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

}  // namespace

// std::visit picks the overload at compile time, so a command type that no act overload accepts
// does not build.
LineResult UnitActions::run(const ScenarioCommand& command)
{
    return std::visit([this](const auto& c) { return act(c); }, command);
}

// 0 means failure and comes with a text in error, so callers test the handle alone. The broadcast
// value is not 0 and passes the same test.
unitkernel::WindowHandle UnitActions::target(const WindowRef& window, std::string& error) const
{
    if (window.all) {
        return broadcastHandle;
    }
    const unitkernel::WindowHandle handle = session_.kernel().findWindow(window.title);
    if (handle == 0) {
        error = "no window \"" + window.title + "\"";
    }
    return handle;
}

// Resolving can register a named message with the kernel, which is why it can fail once the table
// is full.
std::optional<std::uint32_t> UnitActions::message(const MessageRef& message, std::string& error) const
{
    const auto id = MessageResolver::resolve(session_.kernel(), message);
    if (!id) {
        error = "cannot register the message " + message.name + " (the table of registered messages is full)";
    }
    return id;
}

// Posts the message without waiting for an answer, so there is no result to keep and lastResult is
// left alone. The signed wParam is converted to unsigned: -1 arrives with all 64 bits set.
LineResult UnitActions::postTo(const WindowRef& window, std::uint32_t message, std::int64_t wParam,
                               std::int64_t lParam)
{
    std::string error;
    const unitkernel::WindowHandle handle = target(window, error);
    if (handle == 0) {
        return LineResult::error(error);
    }
    if (!session_.kernel().post(unitSender, handle, message, static_cast<std::uint64_t>(wParam), lParam)) {
        // carriesPointer is asked after the refusal and serves to word the error; the decision to
        // refuse is the kernel's.
        const std::string why = protocol::carriesPointer(message, static_cast<std::uint64_t>(wParam))
                                    ? ": a message that carries a pointer is only sent and waited for"
                                    : "";
        return LineResult::error("the message could not be posted to " +
                                 (window.all ? std::string("the top-level windows") : "\"" + window.title + "\"") +
                                 why);
    }
    return LineResult::done();
}

LineResult UnitActions::postToWardkeep(std::uint32_t message, std::int64_t wParam)
{
    return postTo(WindowRef{false, WINDOW_NAME_WARDKEEP}, message, wParam, 0);
}

LineResult UnitActions::broadcast(std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    return postTo(WindowRef{true, {}}, message, wParam, lParam);
}

LineResult UnitActions::act(const cmd::Boot&)
{
    std::string error;
    // A return of 0 is the failure case, with the reason in error; start below follows the same
    // convention.
    if (session_.boot(error) == 0) {
        return LineResult::error(error);
    }
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::Start& c)
{
    std::string error;
    if (session_.start(c.path, c.args.value_or(""), error) == 0) {
        return LineResult::error(error);
    }
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::Close& c) { return postTo(c.window, WM_CLOSE, 0, 0); }

LineResult UnitActions::act(const cmd::Wait& c)
{
    session_.kernel().advance(c.ms);
    return LineResult::done();
}

// The point is checked before the kernel sees the touch. Coordinates start at 0, so on an 800 x
// 480 screen (799, 479) is the last valid point and (800, 479) is an error.
LineResult UnitActions::touch(unitkernel::TouchKind kind, int x, int y)
{
    unitkernel::Kernel& kernel = session_.kernel();
    if (x < 0 || y < 0 || x >= kernel.screenWidth() || y >= kernel.screenHeight()) {
        return LineResult::error("(" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                                 std::to_string(kernel.screenWidth()) + " x " + std::to_string(kernel.screenHeight()) +
                                 " screen");
    }
    kernel.touch(kind, x, y);
    return LineResult::done();
}

// Unit time moves on by touchHoldMs between press and release, so the press lasts that long for
// the programs. A press that is off the screen stops here, with neither a wait nor a release.
LineResult UnitActions::act(const cmd::Tap& c)
{
    const LineResult down = touch(unitkernel::TouchKind::Down, c.x, c.y);
    if (!down.ok()) {
        return down;
    }
    session_.kernel().advance(touchHoldMs);
    return touch(unitkernel::TouchKind::Up, c.x, c.y);
}

LineResult UnitActions::act(const cmd::TouchDown& c) { return touch(unitkernel::TouchKind::Down, c.x, c.y); }

LineResult UnitActions::act(const cmd::TouchMove& c) { return touch(unitkernel::TouchKind::Move, c.x, c.y); }

LineResult UnitActions::act(const cmd::TouchUp& c) { return touch(unitkernel::TouchKind::Up, c.x, c.y); }

LineResult UnitActions::act(const cmd::HardKey& c) { return postToWardkeep(WM_HARDKEY, c.code); }

LineResult UnitActions::act(const cmd::Remote& c)
{
    // A disabled receiver hears nothing: the key never reaches the unit.
    if (!session_.devices().remoteEnabled()) {
        // The command still succeeds, with a message; the trace line leaves evidence that the key
        // was dropped.
        session_.kernel().trace("unit remote " + std::to_string(c.code) + " ignored (the receiver is off)");
        return LineResult::done("the remote-control receiver is off: the key was not delivered");
    }
    return broadcast(WM_REMOCON_KEY, c.code, 0);
}

LineResult UnitActions::act(const cmd::Dash& c) { return postToWardkeep(c.message, c.wParam); }

// The power button is broadcast to the top-level windows, whereas SystemPower below goes to the
// Wardkeep window alone and is an error if that window is absent.
LineResult UnitActions::act(const cmd::Power& c) { return broadcast(WM_POWER_BTN, c.value, 0); }

LineResult UnitActions::act(const cmd::SystemPower& c) { return postToWardkeep(WM_SYSTEM_POWER, c.value); }

LineResult UnitActions::act(const cmd::Camera& c)
{
    // The state first: a program that asks GetRearCamStatus on the event must see the new one.
    // The status is 1 while the picture is up, whatever the detail; the detail goes only with
    // the event's lParam.
    session_.devices().hardware().SetRearCamera(c.on ? 1 : 0);
    session_.kernel().trace("unit camera " + (c.on ? "on " + std::to_string(c.detail) : std::string("off")));
    return broadcast(WM_AVINEVENT, c.on ? 1 : 0, c.detail);
}

LineResult UnitActions::act(const cmd::Dimmer& c)
{
    // Kept as the car's state, like the rear camera, so the console and `expect device` see it.
    session_.devices().hardware().SetDimmer(static_cast<int>(c.value));
    return postToWardkeep(WM_DIMMER, c.value);
}

LineResult UnitActions::act(const cmd::Speed& c)
{
    session_.devices().hardware().SetVehicleSpeedKmh(c.kmh, c.fix);
    char text[64];
    // %g drops trailing zeros: 42.5 with a fix gives "unit speed 42.5 km/h", and 60 without one
    // gives "unit speed 60 km/h nofix".
    std::snprintf(text, sizeof text, "unit speed %g km/h%s", c.kmh, c.fix ? "" : " nofix");
    session_.kernel().trace(text);
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::Card& c)
{
    const unit::CardSlot slot = unitSlot(c.slot);
    unitkernel::DeviceModule& devices = session_.devices();
    // Asking for the state the slot already has succeeds without a mount or unmount; the message
    // tells the reader that nothing was changed.
    if (devices.isCardMounted(slot) == c.inserted) {
        return LineResult::done(std::string(c.slot == CardSlot::Sd ? "the SD card" : "the USB disk") + " is already " +
                                (c.inserted ? "in" : "out"));
    }
    // The device module traces "card sd in" and wakes the programs that watch the root.
    const unit::CardResult result = c.inserted ? devices.mountCard(slot) : devices.unmountCard(slot);
    if (!result.ok) {
        return LineResult::error(std::string("card ") + slotName(c.slot) + (c.inserted ? " in" : " out") + ": " +
                                 result.error);
    }
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::Clock& c)
{
    // Starts from the current local time so that the date survives. The time of day is replaced
    // and the milliseconds are zeroed, so the clock stands exactly on the given second.
    unitkernel::LocalTime time = session_.kernel().localTime();
    time.hour = static_cast<std::uint16_t>(c.hour);
    time.minute = static_cast<std::uint16_t>(c.minute);
    time.second = static_cast<std::uint16_t>(c.second);
    time.milliseconds = 0;
    session_.kernel().setLocalTime(time);
    session_.kernel().trace("unit clock " + clockText(c.hour, c.minute, c.second));
    return LineResult::done();
}

// The message is resolved before the window is looked up, so when both are wrong the message's
// error is the one reported.
LineResult UnitActions::act(const cmd::Post& c)
{
    std::string error;
    const auto id = message(c.message, error);
    return id ? postTo(c.window, *id, c.wParam, c.lParam) : LineResult::error(error);
}

// Unlike Post this goes through sendNotify, and unlike Send it keeps no result: lastResult stays
// as it was.
LineResult UnitActions::act(const cmd::Notify& c)
{
    std::string error;
    const auto id = message(c.message, error);
    // With no id the lookup is skipped and handle becomes 0, so the one test below covers both
    // failures and error holds the text of whichever came first. It also guards the *id further
    // down.
    const unitkernel::WindowHandle handle = id ? target(c.window, error) : 0;
    if (handle == 0) {
        return LineResult::error(error);
    }
    if (!session_.kernel().sendNotify(unitSender, handle, *id, static_cast<std::uint64_t>(c.wParam), c.lParam)) {
        return LineResult::error("the message could not be sent");
    }
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::Send& c)
{
    std::string error;
    const auto id = message(c.message, error);
    const unitkernel::WindowHandle handle = id ? target(c.window, error) : 0;
    if (handle == 0) {
        // An earlier result is dropped, so that a following result check cannot pass on the answer
        // of an older send.
        state_.lastResult.reset();
        return LineResult::error(error);
    }
    const std::int64_t result =
        session_.kernel().send(unitSender, handle, *id, static_cast<std::uint64_t>(c.wParam), c.lParam);
    state_.lastResult = result;
    return answered(handle, result);
}

LineResult UnitActions::act(const cmd::CopyData& c)
{
    std::string error;
    const unitkernel::WindowHandle handle = target(c.window, error);
    if (handle == 0) {
        state_.lastResult.reset();
        return LineResult::error(error);
    }
    const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    const std::int64_t result = session_.kernel().copyData(carSender, handle, static_cast<std::uint64_t>(c.dwData), bytes);
    state_.lastResult = result;
    return answered(handle, result);
}

// The kernel gives a send up with result 0 when its receiver does not answer (the watchdog
// lists it): that 0 is no answer, and the line says so instead of passing it off as one.
LineResult UnitActions::answered(unitkernel::WindowHandle handle, std::int64_t result)
{
    // For a broadcast each hung thread counts as a silent receiver; for a single window, a hung
    // thread counts when its windows include the handle.
    std::vector<std::string> silent;
    for (const unitkernel::HungThread& t : session_.kernel().hungThreads()) {
        const bool receiver = handle == broadcastHandle ||
                              std::find(t.windows.begin(), t.windows.end(), handle) != t.windows.end();
        if (receiver) {
            silent.push_back(t.exe);
        }
    }
    if (silent.empty()) {
        return LineResult::result(result);
    }
    std::string names;
    for (const std::string& exe : silent) {
        names += (names.empty() ? "" : ", ") + exe;
    }
    if (handle == broadcastHandle) {
        // A broadcast with silent receivers still counts as a success: the value stands and the
        // message names who was left out.
        LineResult partly = LineResult::result(result);
        partly.message = "not answering, left out: " + names;
        return partly;
    }
    LineResult gaveUp = LineResult::error("gave up: " + names + " is not answering (the send returned " +
                                          std::to_string(result) + ")");
    // The error carries the value too, and the calling act has already stored it in lastResult, so
    // a later result check compares against it.
    gaveUp.value = result;
    return gaveUp;
}

// Moves both marks to the present position in the output, so later trace and log checks disregard
// what came before.
LineResult UnitActions::act(const cmd::Mark&)
{
    state_.traceMark = session_.output().traceMark();
    state_.logMark = session_.output().logMark();
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::Kill& c)
{
    // By file name, as `expect process` finds a program; every running copy goes.
    const std::size_t slash = c.exe.find_last_of('\\');
    const std::string wanted = slash == std::string::npos ? c.exe : c.exe.substr(slash + 1);
    std::vector<unitkernel::ProcessId> victims;
    // Ends up in the kernel's spelling, which can differ in case from the scenario's; the trace
    // line shows that one.
    std::string exe = wanted;
    for (const unitkernel::ProcessInfo& p : session_.kernel().processes()) {
        if (p.alive && unit::EqualsNoCase(p.exe, wanted)) {
            victims.push_back(p.processId);
            exe = p.exe;
        }
    }
    if (victims.empty()) {
        return LineResult::error("no process " + wanted + " is running");
    }
    // The ids are collected beforehand, so one trace line precedes the kills however many copies
    // run, and a name that matches nothing leaves no trace line here.
    session_.kernel().trace("unit kill " + exe);
    for (unitkernel::ProcessId id : victims) {
        session_.kernel().killProcess(id);
    }
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::SetRegistry& c)
{
    // Through the kernel's own registry, so that the change is traced ("reg unit ...") and
    // saved like any program's write.
    using Action = cmd::Registry::Action;
    const cmd::Registry& r = c.change;
    unitkernel::DeviceModule& devices = session_.devices();
    LONG code = ERROR_SUCCESS;
    switch (r.action) {
    case Action::SetDword: code = devices.setRegistryDword(r.key, r.name, r.dword); break;
    case Action::SetString: code = devices.setRegistryString(r.key, r.name, r.text); break;
    case Action::CreateKey: code = devices.createRegistryKey(r.key); break;
    case Action::DeleteValue: code = devices.deleteRegistryValue(r.key, r.name); break;
    case Action::DeleteKey: code = devices.deleteRegistryKey(r.key); break;
    }
    // Removing what is not there leaves the registry as the scenario wants it.
    const bool removal = r.action == Action::DeleteValue || r.action == Action::DeleteKey;
    // ERROR_FILE_NOT_FOUND is forgiven for the two removals alone; the same code from a set or a
    // create is still an error.
    if (code != ERROR_SUCCESS && !(removal && code == ERROR_FILE_NOT_FOUND)) {
        return LineResult::error("the registry change of " + r.key + (r.name.empty() ? "" : "\\" + r.name) +
                                 " failed (error " + std::to_string(code) + ")");
    }
    // Programs that the change wakes get to run before the next command.
    session_.kernel().runUntilIdle();
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::Reboot&)
{
    // Every process is killed first, one after the other in the order they started, each
    // waited for before the next: killed all at once they would end in whatever order the host
    // reaps them, and the trace would differ from run to run. No unit time passes meanwhile.
    // The reset then powers the hardware on and starts the boot program; the files, registry,
    // cards and clock stay as they are.
    session_.kernel().trace("unit reboot");
    std::vector<unitkernel::ProcessId> running;
    for (const unitkernel::ProcessInfo& p : session_.kernel().processes()) {
        if (p.alive) {
            running.push_back(p.processId);
        }
    }
    std::sort(running.begin(), running.end());
    for (unitkernel::ProcessId id : running) {
        session_.kernel().killProcess(id);
    }
    session_.devices().reset();
    session_.kernel().runUntilIdle();
    // A reset still in progress once the kernel is idle is taken as a failed boot.
    if (session_.devices().resetting()) {
        return LineResult::error("the unit did not come back up after the reboot");
    }
    return LineResult::done();
}

LineResult UnitActions::act(const cmd::Screenshot& c)
{
    if (!state_.shotsFolder) {
        // A scenario file checks what it checks without its pictures; a running unit that was
        // asked for a picture and writes none must say so.
        const std::string why = "no --shots folder: the screenshot " + c.name + " was not written";
        return state_.shotsRequired ? LineResult::error(why + " (start `unit run` with --shots DIR)")
                                    : LineResult::done(why);
    }
    // The suffix test is case-sensitive: "home" becomes "home.png", "home.png" stays, and
    // "home.PNG" becomes "home.PNG.png". The length is tested first because size() - 4 would wrap
    // around for a shorter name.
    const bool hasSuffix = c.name.size() >= 4 && c.name.compare(c.name.size() - 4, 4, ".png") == 0;
    const std::filesystem::path file = *state_.shotsFolder / (hasSuffix ? c.name : c.name + ".png");
    std::string error;
    if (!session_.kernel().writeScreenshot(file, &error)) {
        return LineResult::error("cannot write the screenshot " + file.string() + ": " + error);
    }
    return LineResult::done(file.string());
}

}  // namespace sim
