/*
 * Measures launch time, clock speed, memory and open files over hours, and idle CPU use. Each
 * measurement builds and boots its own UnitBench, then compares readings taken around the measured
 * stretch. On the virtual clock the caller pushes unit time forward, so wall time shows what the
 * simulation costs; on the real clock the kernel runs on its own thread and is reached through
 * call and waitRealTime. A failure returns nothing and leaves the reason in error.
 */
#include "UnitFigures.h"

#include "Stats.h"
#include "UnitBench.h"

#include <runner/WindowQuery.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

using WallClock = std::chrono::steady_clock;

// The DMB button of the home screen, and the window its program opens.
constexpr int kDmbX = 65;
constexpr int kDmbY = 242;
constexpr const char* kDmbWindow = "DMB_MAIN";
// Boot is over by then: the start-up timers of the frame have run and the home screen takes touches.
constexpr std::uint32_t kSettledMs = 8000;

double millisSince(WallClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

// Copies the reason out, because the unit that holds it is destroyed when the measurement returns.
std::optional<Figures> failed(const UnitBench& unit, std::string& error)
{
    error = unit.error();
    return std::nullopt;
}

bool homeScreenEnabled(unitkernel::Kernel& k)
{
    const auto w = sim::WindowQuery(k).find("BrowserWnd");
    return w && w->enabled;
}

std::optional<double> launchOnRealClock(const std::filesystem::path& root, std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Real);
    if (!unit.bootRealTime()) {
        error = unit.error();
        return std::nullopt;
    }
    // bootRealTime takes no settle time, so the 8 s that the virtual run passes to boot are slept
    // here; the poll below then allows for a slower start.
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettledMs));
    if (!unit.waitRealTime(homeScreenEnabled, 20000)) {
        error = "the home screen was not enabled within 20 s";
        return std::nullopt;
    }
    const auto start = WallClock::now();
    // Down and up go in one call, with no round trip between them. The lambda returns 0 because
    // call stores the result with set_value(f(k)), which needs a value.
    unit.call([](unitkernel::Kernel& k) {
        k.touch(unitkernel::TouchKind::Down, kDmbX, kDmbY);
        k.touch(unitkernel::TouchKind::Up, kDmbX, kDmbY);
        return 0;
    });
    // Checked every millisecond: the wall time of the launch is the figure.
    if (!unit.waitRealTime([](unitkernel::Kernel& k) { return k.findWindow(kDmbWindow) != 0; }, 20000,
                           std::chrono::milliseconds(1))) {
        error = "DMB did not open within 20 s";
        return std::nullopt;
    }
    return millisSince(start);
}

// Unit ms and wall ms from the tap to DMB's window, on the virtual clock.
std::optional<std::pair<double, double>> launchOnVirtualClock(const std::filesystem::path& root, std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Virtual);
    if (!unit.boot(kSettledMs)) {
        error = unit.error();
        return std::nullopt;
    }
    auto& k = unit.kernel();
    // Both clocks are read before the tap, so time spent in the tap line is included. A tap at
    // unit time 8000 and a window found at 9200 give 1200 unit ms.
    const auto tapped = k.now();
    const auto wallStart = WallClock::now();
    if (!unit.line("tap " + std::to_string(kDmbX) + " " + std::to_string(kDmbY))) {
        error = unit.error();
        return std::nullopt;
    }
    if (!k.runUntil([&] { return k.findWindow(kDmbWindow) != 0; }, 20000)) {
        error = "DMB did not open within 20 s of unit time";
        return std::nullopt;
    }
    return std::make_pair(static_cast<double>(k.now() - tapped), millisSince(wallStart));
}

}  // namespace

std::optional<Figures> UnitFigures::launch(const std::filesystem::path& root, std::string& error)
{
    // The virtual unit is destroyed before the real one is built, so the two do not compete for
    // the CPU.
    const auto onVirtualClock = launchOnVirtualClock(root, error);
    if (!onVirtualClock)
        return std::nullopt;
    const auto realMs = launchOnRealClock(root, error);
    if (!realMs)
        return std::nullopt;
    return Figures{{"unit_ms", onVirtualClock->first}, {"virtual_wall_ms", onVirtualClock->second},
                   {"real_wall_ms", *realMs}};
}

std::optional<Figures> UnitFigures::clockSpeed(const std::filesystem::path& root, int minutes, std::string& error)
{
    // The copy of the unit root the bench makes first is not the unit's: the clock starts at
    // the boot.
    UnitBench unit(root, unitkernel::ClockMode::Virtual);
    const auto start = WallClock::now();
    // The whole run is the settle time of boot: 10 minutes become 600000 ms. With the unit clock
    // then at 600000 and 1200 wall ms gone, speedup is 500.
    if (!unit.boot(static_cast<std::uint32_t>(minutes) * 60000))
        return failed(unit, error);
    const double wallMs = millisSince(start);
    const double unitMs = static_cast<double>(unit.kernel().now());
    return Figures{{"wall_ms", wallMs}, {"unit_ms", unitMs}, {"speedup", unitMs / wallMs}};
}

std::optional<Figures> UnitFigures::footprint(const std::filesystem::path& root, int hours, std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Virtual);
    if (!unit.boot(60000))
        return failed(unit, error);
    // The pids are looked up once and reused for both samples; the kernel runs inside this
    // process, hence getpid.
    const int homedeck = unit.hostPid("Homedeck.exe");
    const int wardkeep = unit.hostPid("Wardkeep.exe");
    const int kernel = static_cast<int>(getpid());
    auto sample = [&](const std::string& when) {
        return Figures{{"homedeck_rss_kib_" + when, residentKiB(homedeck)},
                       {"wardkeep_rss_kib_" + when, residentKiB(wardkeep)},
                       {"kernel_rss_kib_" + when, residentKiB(kernel)},
                       {"homedeck_fds_" + when, openFds(homedeck)},
                       {"wardkeep_fds_" + when, openFds(wardkeep)},
                       {"kernel_fds_" + when, openFds(kernel)}};
    };
    Figures figures = sample("boot");
    for (int h = 0; h < hours; ++h)
        if (!unit.line("wait 3600000"))
            return failed(unit, error);
    for (auto& f : sample("end"))
        figures.push_back(f);
    figures.emplace_back("unit_hours", hours);
    return figures;
}

std::optional<Figures> UnitFigures::idle(const std::filesystem::path& root, int seconds, int spinWaitUs,
                                         std::string& error)
{
    UnitBench unit(root, unitkernel::ClockMode::Real, spinWaitUs);
    if (!unit.bootRealTime())
        return failed(unit, error);
    // Boot is over (timers of the first seconds, the screen's first pictures) before measuring.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    // The list is fixed here and starts with this process, which hosts the kernel; programs
    // started later are not counted.
    auto pids = unit.call([](unitkernel::Kernel& k) {
        std::vector<int> out{static_cast<int>(getpid())};
        for (const auto& p : k.processes())
            if (p.alive)
                out.push_back(p.hostPid);
        return out;
    });
    auto total = [&] {
        double sum = 0;
        // A negative reading counts as zero, so it cannot lower the sum.
        for (int pid : pids)
            sum += std::max(0.0, cpuSeconds(pid));
        return sum;
    };
    const double before = total();
    const auto start = WallClock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double used = total() - before;
    const double wall = millisSince(start) / 1000;
    // The share is of one CPU, summed over the processes: 0.6 s used in 10 s of wall time gives 6,
    // and several busy processes can pass 100.
    return Figures{{"cpu_percent", 100 * used / wall}, {"processes", static_cast<double>(pids.size())}};
}

}  // namespace bench
