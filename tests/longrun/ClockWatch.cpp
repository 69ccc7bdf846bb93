/*
 * Turns the TIME_CHANGE sends of a trace into a list of shown times and judges it against a clock
 * worked out from one known pair of unit time and local time. traceLine() parses a line and hands
 * it to shown(), which stores changes in shows_. The judging methods are const and work from
 * shows_ afresh for the end they are given: minuteStarts() picks the minutes to judge and showOf()
 * finds the show that belongs to one. Shows have to come in time order, since showOf() takes the
 * first match.
 */
#include "ClockWatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint64_t minuteMs = 60000;
constexpr std::uint64_t dayMs = 24 * 60 * minuteMs;
// Homedeck's own work between its timer and the send.
constexpr std::uint64_t slackMs = 100;

int hourOf(std::uint64_t localMs) { return static_cast<int>(localMs / (60 * minuteMs) % 24); }

int minuteOf(std::uint64_t localMs) { return static_cast<int>(localMs / minuteMs % 60); }

std::string clockText(int hour, int minute)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

}  // namespace

ClockWatch::ClockWatch(std::uint64_t startUnitMs, std::uint64_t startLocalMs, std::uint32_t refreshMs)
    : startUnitMs_(startUnitMs), startLocalMs_(startLocalMs % dayMs), refreshMs_(refreshMs)
{
}

void ClockWatch::traceLine(const std::string& line)
{
    static const std::string marker = " send Homedeck.exe -> \"HX_Wardkeep\" TIME_CHANGE ";
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) {
        return;
    }
    // The unit time leads the line; strtoull skips the padding before it and stops at the space
    // after it.
    const std::uint64_t unitMs = std::strtoull(line.c_str(), nullptr, 10);
    int hour = 0;
    int minute = 0;
    if (std::sscanf(line.c_str() + at + marker.size(), "%d %d", &hour, &minute) == 2) {
        shown(unitMs, hour, minute);
    }
}

void ClockWatch::shown(std::uint64_t unitMs, int hour, int minute)
{
    // Homedeck may send the same time again (a forced redraw): one show per change.
    if (!shows_.empty() && shows_.back().hour == hour && shows_.back().minute == minute) {
        return;
    }
    shows_.push_back({unitMs, hour, minute});
}

std::uint64_t ClockWatch::localAt(std::uint64_t unitMs) const
{
    // The subtraction is unsigned, so `unitMs` must not lie before startUnitMs_. The modulo
    // carries the time over midnight: 23:59:30 plus 45000 ms gives 00:00:15.
    return (startLocalMs_ + (unitMs - startUnitMs_)) % dayMs;
}

std::vector<std::uint64_t> ClockWatch::minuteStarts(std::uint64_t endUnitMs) const
{
    std::vector<std::uint64_t> starts;
    // A start at 10:00:30 puts the first minute 30000 ms later. A start exactly on a minute skips
    // that minute and begins with the next.
    std::uint64_t next = startUnitMs_ + (minuteMs - startLocalMs_ % minuteMs);
    // A minute too close to the end could still be shown in time, so it is left out instead of
    // being called missed.
    for (; next + refreshMs_ + slackMs <= endUnitMs; next += minuteMs) {
        starts.push_back(next);
    }
    return starts;
}

const ClockWatch::Show* ClockWatch::showOf(std::uint64_t startMs) const
{
    const std::uint64_t local = localAt(startMs);
    for (const Show& show : shows_) {
        // The same hour and minute come back after a day; the time test keeps out a show from
        // before this minute.
        if (show.unitMs >= startMs && show.hour == hourOf(local) && show.minute == minuteOf(local)) {
            return &show;
        }
    }
    return nullptr;
}

std::uint64_t ClockWatch::minutesElapsed(std::uint64_t endUnitMs) const { return minuteStarts(endUnitMs).size(); }

std::uint64_t ClockWatch::minutesShown(std::uint64_t endUnitMs) const
{
    std::uint64_t shown = 0;
    for (std::uint64_t start : minuteStarts(endUnitMs)) {
        shown += showOf(start) != nullptr ? 1 : 0;
    }
    return shown;
}

std::uint64_t ClockWatch::largestLagMs(std::uint64_t endUnitMs) const
{
    std::uint64_t largest = 0;
    for (std::uint64_t start : minuteStarts(endUnitMs)) {
        if (const Show* show = showOf(start)) {
            largest = std::max(largest, show->unitMs - start);
        }
    }
    return largest;
}

std::uint64_t ClockWatch::lastLagMs(std::uint64_t endUnitMs) const
{
    const std::vector<std::uint64_t> starts = minuteStarts(endUnitMs);
    const Show* show = starts.empty() ? nullptr : showOf(starts.back());
    // 0 also stands for no minute to judge, or a last one that was never shown.
    return show != nullptr ? show->unitMs - starts.back() : 0;
}

std::vector<std::string> ClockWatch::problems(std::uint64_t endUnitMs) const
{
    std::vector<std::string> found;
    for (std::uint64_t start : minuteStarts(endUnitMs)) {
        const std::uint64_t local = localAt(start);
        const std::string when = clockText(hourOf(local), minuteOf(local));
        const Show* show = showOf(start);
        if (show == nullptr) {
            found.push_back(when + " was never shown");
        } else if (show->unitMs - start > refreshMs_ + slackMs) {
            found.push_back(when + " was shown " + std::to_string(show->unitMs - start) + " ms late");
        }
    }
    // A show of a time the clock did not have at that moment.
    for (const Show& show : shows_) {
        const std::uint64_t local = localAt(show.unitMs);
        // Shows from before the start are passed over, as localAt() holds no valid time for them.
        // With a start at 10:00:30, a show of 10:03 at 90500 ms is wrong: the clock then stood at
        // 10:02.
        if (show.unitMs >= startUnitMs_ && (show.hour != hourOf(local) || show.minute != minuteOf(local))) {
            found.push_back("showed " + clockText(show.hour, show.minute) + " at " +
                            clockText(hourOf(local), minuteOf(local)));
        }
    }
    return found;
}
