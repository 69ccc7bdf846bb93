/*
 * Turns text requests such as "pause", "x10" or "until 07:30" into pace changes on the kernel and
 * answers with the resulting clock state. apply picks the handler, and requests change the pace
 * through setPace, which first drops the stop left by an earlier until. That stop is a kernel
 * event whose handle is kept in untilEvent_ while it is pending. Answers, refusals included, start
 * from status, so they carry pace, uptime and local time.
 */
#include "runner/UnitClockControl.h"

#include "runner/UnitStateJson.h"

#include <charconv>

namespace sim {

namespace {

using Mode = unitkernel::ClockPace::Mode;

unitconsole::ClockStatus refused(const unitkernel::Kernel& kernel, const std::string& message)
{
    unitconsole::ClockStatus s = UnitClockControl::status(kernel);
    s.ok = false;
    s.message = message;
    return s;
}

// Reads exactly two characters at `at`, so the caller must have checked that they exist; msUntil
// does so with its length test. "7:" gives nullopt because parsing stops before the second
// character.
std::optional<int> twoDigits(const std::string& text, std::size_t at, int max)
{
    int value = 0;
    const char* begin = text.data() + at;
    const auto [end, ec] = std::from_chars(begin, begin + 2, value);
    if (ec != std::errc() || end != begin + 2 || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

std::string UnitClockControl::paceName(const unitkernel::ClockPace& pace)
{
    switch (pace.mode) {
    case Mode::Hold: return "paused";
    case Mode::Jump: return "fast";
    case Mode::Wall: return pace.rate == 1 ? "real" : "x" + std::to_string(pace.rate);
    }
    return "real";
}

unitconsole::ClockStatus UnitClockControl::status(const unitkernel::Kernel& kernel)
{
    unitconsole::ClockStatus s;
    s.pace = paceName(kernel.pace());
    s.uptimeMs = kernel.now();
    s.clock = UnitStateJson::clockText(kernel.localTime());
    return s;
}

std::optional<std::uint64_t> UnitClockControl::msUntil(const unitkernel::LocalTime& now, const std::string& hhmm)
{
    if (hhmm.size() != 5 || hhmm[2] != ':')
        return std::nullopt;
    const std::optional<int> hour = twoDigits(hhmm, 0, 23);
    const std::optional<int> minute = twoDigits(hhmm, 3, 59);
    if (!hour || !minute)
        return std::nullopt;
    constexpr std::int64_t day = 24 * 3600 * 1000;
    const std::int64_t target = (std::int64_t{*hour} * 60 + *minute) * 60 * 1000;
    const std::int64_t current =
        ((std::int64_t{now.hour} * 60 + now.minute) * 60 + now.second) * 1000 + now.milliseconds;
    std::int64_t wait = target - current;
    // A time already reached today means tomorrow. At 23:50, until 00:10 gives 600,000 -
    // 85,800,000 = -85,200,000, plus 86,400,000 is 1,200,000 ms, or 20 minutes. Asking for the
    // exact current millisecond waits a whole day, not zero.
    if (wait <= 0)
        wait += day;
    return static_cast<std::uint64_t>(wait);
}

void UnitClockControl::setPace(unitkernel::Kernel& kernel, unitkernel::ClockPace pace, const std::string& traced)
{
    // A stop left over from an earlier until would otherwise pause the unit in the middle of the
    // newly chosen pace.
    if (untilEvent_) {
        kernel.cancelScheduled(*untilEvent_);
        untilEvent_.reset();
    }
    kernel.setPace(pace);
    kernel.trace("unit pace " + traced);
}

unitconsole::ClockStatus UnitClockControl::step(unitkernel::Kernel& kernel)
{
    // A unit already on hold skips setPace, so repeated steps add no pace lines to the trace.
    if (kernel.pace().mode != Mode::Hold)
        setPace(kernel, {Mode::Hold, 1}, "paused");
    const std::uint64_t before = kernel.now();
    if (!kernel.stepToNextEvent())
        return refused(kernel, "nothing is due: the unit waits for the outside");
    unitconsole::ClockStatus s = status(kernel);
    s.message = "stepped " + std::to_string(kernel.now() - before) + " ms to the next event";
    return s;
}

unitconsole::ClockStatus UnitClockControl::runUntil(unitkernel::Kernel& kernel, const std::string& hhmm)
{
    const std::optional<std::uint64_t> wait = msUntil(kernel.localTime(), hhmm);
    if (!wait)
        return refused(kernel, "until takes a time of day HH:MM, e.g. until 07:30");
    // The pace is set before the event is scheduled: setPace cancels whatever untilEvent_ holds,
    // so the reverse order would cancel the new stop.
    setPace(kernel, {Mode::Jump, 1}, "fast until " + hhmm);
    // The callback keeps this object and the kernel by reference, so both must still exist when it
    // fires.
    untilEvent_ = kernel.scheduleAt(kernel.now() + *wait, [this, &kernel, hhmm] {
        // The event is firing, so its handle is spent; clearing it keeps the next setPace from
        // cancelling an event that has already run.
        untilEvent_.reset();
        kernel.setPace({Mode::Hold, 1});
        kernel.trace("unit pace paused (reached " + hhmm + ")");
    });
    unitconsole::ClockStatus s = status(kernel);
    s.message = "running as fast as possible until " + hhmm + ", then paused";
    return s;
}

unitconsole::ClockStatus UnitClockControl::apply(unitkernel::Kernel& kernel, const std::string& request)
{
    if (request.empty())
        return status(kernel);
    if (request == "step")
        return step(kernel);
    if (request.rfind("until ", 0) == 0)
        return runUntil(kernel, request.substr(6));
    if (request == "pause")
        setPace(kernel, {Mode::Hold, 1}, "paused");
    else if (request == "real")
        setPace(kernel, {Mode::Wall, 1}, "real");
    else if (request == "x10")
        setPace(kernel, {Mode::Wall, fastRate}, "x10");
    else if (request == "fast")
        setPace(kernel, {Mode::Jump, 1}, "fast");
    else
        return refused(kernel, "no such clock request: \"" + request + "\" (pause, real, x10, fast, step, until HH:MM)");
    return status(kernel);
}

}  // namespace sim
