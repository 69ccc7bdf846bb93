/*
 * Each figure sets up its own unit on the real clock, waits for the windows it needs and runs the
 * bench client inside it. Send and paint boot the unit fully, since they aim at windows of its own
 * programs; broadcast and post only start it and fill it with sink processes. A failure at any
 * step yields no figures and a reason in error.
 */
#include "MessageFigures.h"

#include "UnitBench.h"

#include <runner/WindowQuery.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace bench {

namespace {

// The message figures run on the real clock, as the unit does behind the console.
constexpr double kLimitMs = 30000;

// Without a reason of its own, the caller passes on the unit's last error.
std::optional<Figures> failed(const UnitBench& unit, std::string& error, const std::string& why = {})
{
    error = why.empty() ? unit.error() : why;
    return std::nullopt;
}

bool exists(unitkernel::Kernel& k, const std::string& title) { return sim::WindowQuery(k).find(title).has_value(); }

// Boots the unit and waits until the window exists and then `settleMs` more.
bool bootUntil(UnitBench& unit, const std::string& title, int settleMs, std::string& error)
{
    if (!unit.bootRealTime()) {
        error = unit.error();
        return false;
    }
    if (!unit.waitRealTime([&](unitkernel::Kernel& k) { return exists(k, title); }, kLimitMs)) {
        error = "\"" + title + "\" did not appear";
        return false;
    }
    // The window can appear while its program is still starting, so the extra wait keeps that work
    // out of the figures.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    return true;
}

}  // namespace

std::optional<Figures> MessageFigures::send(const std::filesystem::path& root, int count, int spinWaitUs,
                                            std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Real, spinWaitUs);
    if (!bootUntil(unit, "HX_Wardkeep", 3000, error))
        return std::nullopt;
    // The client takes the output file as one more word after the count; it isn't part of this
    // string.
    auto figures = unit.runClient("send HX_Wardkeep GET_Wardkeep_INFO 100 " + std::to_string(count));
    return figures ? figures : failed(unit, error);
}

std::optional<Figures> MessageFigures::broadcast(const std::filesystem::path& root, int windows, int rounds,
                                                 std::string& error)
{
    // The windows are spread over several processes, as the unit's programs are; nothing else
    // runs, so every top-level window is a sink (or the driver).
    UnitBench unit(root, unitkernel::ClockMode::Real);
    if (!unit.error().empty())
        return failed(unit, error);
    unit.startRealTime();
    // One sink per ten windows, between 1 and 4: 100 windows give 4 sinks of 25. The division
    // drops a remainder, so 25 windows become 2 sinks of 12.
    const int sinks = std::clamp(windows / 10, 1, 4);
    const int each = windows / sinks;
    for (int s = 0; s < sinks; ++s) {
        unit.startClient("sink " + std::to_string(s) + " " + std::to_string(each));
        // A sink creates its windows in ascending order, so once the last title is found all of
        // them exist and a broadcast will reach the full set.
        const std::string last = "bench.sink." + std::to_string(s) + "." + std::to_string(each - 1);
        if (!unit.waitRealTime([&](unitkernel::Kernel& k) { return k.findWindow(last) != 0; }, kLimitMs))
            return failed(unit, error, "the sink windows did not appear");
    }
    auto figures = unit.runClient("broadcast " + std::to_string(sinks) + " " + std::to_string(rounds));
    if (!figures)
        return failed(unit, error);
    // Uses the windows really created, not the number asked for: 2 sinks of 12 make 25 receivers.
    const double receivers = each * sinks + 1;  // the driver's own window gets it too
    // The loop reads the original and appends to this copy, because growing the vector being
    // walked would invalidate its iterators.
    Figures perWindow = *figures;
    for (const auto& [key, value] : *figures)
        perWindow.emplace_back(key + "_per_window", value / receivers);
    return perWindow;
}

std::optional<Figures> MessageFigures::post(const std::filesystem::path& root, int count, int spinWaitUs,
                                            std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Real, spinWaitUs);
    if (!unit.error().empty())
        return failed(unit, error);
    unit.startRealTime();
    unit.startClient("sink 0 1");
    // The post client gives up at once if this window is missing, so it must exist first.
    if (!unit.waitRealTime([](unitkernel::Kernel& k) { return k.findWindow("bench.sink.0.0") != 0; }, kLimitMs))
        return failed(unit, error, "the sink window did not appear");
    auto figures = unit.runClient("post " + std::to_string(count));
    return figures ? figures : failed(unit, error);
}

std::optional<Figures> MessageFigures::paint(const std::filesystem::path& root, int count, int spinWaitUs,
                                             std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Real, spinWaitUs);
    if (!bootUntil(unit, "BrowserWnd", 8000, error))
        return std::nullopt;
    auto figures = unit.runClient("paint BrowserWnd " + std::to_string(count));
    return figures ? figures : failed(unit, error);
}

}  // namespace bench
