#include "MessageFigures.h"

#include "UnitBench.h"

#include <algorithm>

namespace bench {

namespace {

constexpr std::uint32_t kSettleMs = 8000;  // Homedeck has enabled its home screen by then

std::optional<Figures> failed(const UnitBench& unit, std::string& error)
{
    error = unit.error();
    return std::nullopt;
}

}  // namespace

std::optional<Figures> MessageFigures::send(const std::filesystem::path& root, int count, std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Virtual);
    if (!unit.boot(kSettleMs))
        return failed(unit, error);
    auto figures = unit.runClient("send HX_Wardkeep GET_Wardkeep_INFO 100 " + std::to_string(count));
    return figures ? figures : failed(unit, error);
}

std::optional<Figures> MessageFigures::broadcast(const std::filesystem::path& root, int windows, int rounds,
                                                 std::string& error)
{
    // The windows are spread over several processes, as the unit's programs are.
    UnitBench unit(root, unitkernel::ClockMode::Virtual);
    if (!unit.error().empty())
        return failed(unit, error);
    const int sinks = std::clamp(windows / 10, 1, 4);
    for (int s = 0; s < sinks; ++s)
        unit.startClient("sink " + std::to_string(s) + " " + std::to_string(windows / sinks));
    auto figures = unit.runClient("broadcast " + std::to_string(sinks) + " " + std::to_string(rounds));
    if (!figures)
        return failed(unit, error);
    // Every top-level window gets it, the driver's own too.
    const double receivers = (windows / sinks) * sinks + 1;
    Figures perWindow = *figures;
    for (const auto& [key, value] : *figures)
        perWindow.emplace_back(key + "_per_window", value / receivers);
    return perWindow;
}

std::optional<Figures> MessageFigures::post(const std::filesystem::path& root, int count, std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Virtual);
    if (!unit.error().empty())
        return failed(unit, error);
    unit.startClient("sink 0 1");
    auto figures = unit.runClient("post " + std::to_string(count));
    return figures ? figures : failed(unit, error);
}

std::optional<Figures> MessageFigures::paint(const std::filesystem::path& root, int count, std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Virtual);
    if (!unit.boot(kSettleMs))
        return failed(unit, error);
    auto figures = unit.runClient("paint BrowserWnd " + std::to_string(count));
    return figures ? figures : failed(unit, error);
}

}  // namespace bench
