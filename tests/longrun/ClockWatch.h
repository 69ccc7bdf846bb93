// Follows the clock that Homedeck shows. Each time the shown minute changes (and after each paint
// of the home screen) Homedeck sends TIME_CHANGE (the shown time's 24-hour hour, minute) to the
// top-level windows; the trace stamps it with unit time. Against the unit's clock this tells whether every minute was shown, how long
// after the minute began, and whether the lag grows over a long run (a drifting clock timer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ClockWatch {
public:
    // `startUnitMs` and `startLocalMs` tie unit time to the local time of day (ms after midnight).
    ClockWatch(std::uint64_t startUnitMs, std::uint64_t startLocalMs, std::uint32_t refreshMs);

    // A trace line; only Homedeck's TIME_CHANGE to Wardkeep's window is taken (one per change).
    void traceLine(const std::string& line);
    // A shown time at a unit time.
    void shown(std::uint64_t unitMs, int hour, int minute);

    // Ends the watch at `endUnitMs` and judges it: empty when every minute began since the start
    // was shown within the refresh period and with the right time.
    std::vector<std::string> problems(std::uint64_t endUnitMs) const;

    // Changes of the shown time seen (the judged minutes and any after them).
    std::uint64_t changesSeen() const { return shows_.size(); }
    std::uint64_t minutesElapsed(std::uint64_t endUnitMs) const;
    // The minutes begun since the start that were shown at all.
    std::uint64_t minutesShown(std::uint64_t endUnitMs) const;
    // The largest and the last delay between a minute's start and its display.
    std::uint64_t largestLagMs(std::uint64_t endUnitMs) const;
    std::uint64_t lastLagMs(std::uint64_t endUnitMs) const;

private:
    struct Show {
        std::uint64_t unitMs;
        int hour;  // 0..23
        int minute;
    };
    // Local time of day (ms) at a unit time.
    std::uint64_t localAt(std::uint64_t unitMs) const;
    // The unit times at which the minutes after the start begin, up to `endUnitMs`, as long as
    // a full refresh period lies between them and the end.
    std::vector<std::uint64_t> minuteStarts(std::uint64_t endUnitMs) const;
    // The first show of the minute that begins at `startMs`, or nullptr.
    const Show* showOf(std::uint64_t startMs) const;

    std::uint64_t startUnitMs_;
    std::uint64_t startLocalMs_;
    std::uint32_t refreshMs_;
    std::vector<Show> shows_;
};
