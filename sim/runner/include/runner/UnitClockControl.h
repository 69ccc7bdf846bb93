// The console's unit-clock controls on a unit running on the real clock: pause, step to the
// next due event, ten times as fast, as fast as possible, "until HH:MM" and back to real time.
// Each change is a trace line ("unit pace paused"), so the trace shows where unit time stood
// still or raced. Used on the kernel's thread only.
#pragma once

#include <console/ConsoleBackend.h>
#include <kernel/Kernel.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

class UnitClockControl {
public:
    static constexpr unsigned fastRate = 10;

    // Carries out one request of ConsoleBackend::unitClock ("" only reads).
    unitconsole::ClockStatus apply(unitkernel::Kernel& kernel, const std::string& request);

    static unitconsole::ClockStatus status(const unitkernel::Kernel& kernel);
    static std::string paceName(const unitkernel::ClockPace& pace);
    // Unit ms from `now` to the next HH:MM:00 of the local clock (a time already past today
    // means tomorrow's); nothing when `hhmm` is no time of day.
    static std::optional<std::uint64_t> msUntil(const unitkernel::LocalTime& now, const std::string& hhmm);

private:
    void setPace(unitkernel::Kernel& kernel, unitkernel::ClockPace pace, const std::string& traced);
    unitconsole::ClockStatus runUntil(unitkernel::Kernel& kernel, const std::string& hhmm);
    unitconsole::ClockStatus step(unitkernel::Kernel& kernel);

    // The pause that ends a run "until HH:MM", while one is under way.
    std::optional<std::uint64_t> untilEvent_;
};

}  // namespace sim
