/*
 * Drives one simulated unit through a seeded, repeating cycle of events and compares its footprint
 * before and after. run() holds the order: layOut() and boot(), warm-up cycles, first footprint,
 * measured cycles, second footprint, then compare(), judgeClock(), report() and at last
 * restarts(). Meanwhile the session calls traceLine() with its trace, which feeds clock_ and
 * watches for programs that end; clock_, measuring_ and restarting_ tell it which phase is on.
 * Findings from the phases meet in fail(), and failures_ decides the exit code.
 */
#include "LongRun.h"

#include "common/WindowNames.h"
#include "layout/UnitInit.h"
#include "layout/UnitRoot.h"
#include "runner/LineExecutor.h"
#include "runner/UnitSession.h"
#include "skin/HomedeckSkin.h"

#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t cycleMs = 30000;
// Must stay below the smallest gap between two steps (3500 ms, from 24000 to 27500), or a step
// could fall due before the one ahead of it. The last step comes at 29000 ms at the latest, still
// within the cycle.
constexpr std::uint32_t jitterMs = 1500;
constexpr std::uint32_t bootLimitMs = 10000;
constexpr std::uint32_t settleMs = 5000;
// Homedeck redraws its clock every 3 s.
constexpr std::uint32_t clockRefreshMs = 3000;
constexpr std::uint64_t hourMs = 3600000;
// A hidden stand-in that the unit does not start by itself and nothing talks to.
constexpr const char* restartedPath = "\\ResidentFlash\\Apps\\VoicePrompt.exe";
constexpr const char* restartedExe = "VoicePrompt.exe";
constexpr const char* restartedWindow = "VOICE_PROMPT";
// Restarts before the tables and memory are first taken: the history of ended processes
// fills up and the allocators find their size.
constexpr std::uint32_t restartWarmUp = 100;
constexpr std::uint32_t restartLimitMs = 5000;

struct Step {
    std::uint32_t atMs;  // within the cycle, before the jitter
    const char* line;    // a scenario line; nullptr: a random vehicle speed
};

// Volume up and down alternate, so the level stays in range; the USB disk goes in and out;
// the GPS driver reports a new speed (sometimes without a fix) twice a cycle.
constexpr Step cycleSteps[] = {
    {0, "card usb in"},    {4000, "hardkey 0x78"}, {8000, nullptr},          {12000, "hardkey 0x79"},
    {16000, "card usb out"}, {20000, "speed 0"},   {24000, "hardkey 0x78"}, {27500, "hardkey 0x79"},
};

// The difference is taken in signed numbers, so memory that shrank reads "-12" and unchanged
// memory "+0".
std::string signedKb(std::uint64_t from, std::uint64_t to)
{
    const long long delta = static_cast<long long>(to) - static_cast<long long>(from);
    return (delta >= 0 ? "+" : "") + std::to_string(delta);
}

}  // namespace

// The seed is read from options_, as `options` has been moved from by then; options_ is declared
// before random_ and so is ready. The same seed repeats the same jitters and speeds with the same
// standard library.
LongRun::LongRun(LongRunOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out), random_(options_.seed)
{
}

LongRun::~LongRun()
{
    // The executor works on the session, so it goes first. Both go before the other members are
    // destroyed: the session's trace callback uses clock_ and failures_, which are declared after
    // session_ and would otherwise be gone before it. After a finished run() both are already
    // empty.
    executor_.reset();
    session_.reset();
}

bool LongRun::layOut(std::string& error)
{
    // The process id keeps runs that go on side by side in folders of their own.
    root_ = options_.root.value_or(fs::temp_directory_path() / ("longrun-" + std::to_string(::getpid())));
    std::error_code ec;
    // The unit is laid out from nothing, and this holds for a folder given in options_.root too:
    // what it contains is deleted. A folder that does not exist is no error here.
    fs::remove_all(root_, ec);
    const sim::InitReport report = sim::UnitInit(sim::InitOptions{}, &sim::HomedeckSkin::writeAll).run(root_);
    if (!report.ok) {
        error = "cannot lay out a unit in " + root_.string() + ": " + report.error;
        return false;
    }
    return true;
}

bool LongRun::boot(std::string& error)
{
    sim::SessionOptions options;
    // A unit that runs for days keeps only the latest lines.
    options.keepLines = 2000;
    // With so few lines kept, the trace has to be judged as it comes; by the end of a run the
    // early lines are gone. The callback holds `this`, so the LongRun must outlive the session.
    options.traceEcho = [this](const std::string& line) { traceLine(line); };
    session_ = std::make_unique<sim::UnitSession>(sim::UnitRoot(root_), options);
    executor_ = std::make_unique<sim::LineExecutor>(*session_, std::nullopt);
    if (session_->boot(error) == 0) {
        return false;
    }
    unitkernel::Kernel& kernel = session_->kernel();
    // The window tells that Homedeck is up. The limit turns a unit that hangs at boot into an
    // error instead of an endless wait.
    if (!kernel.runUntil([&kernel] { return kernel.findWindow(WINDOW_NAME_HOMEDECK) != 0; }, bootLimitMs)) {
        error = "Homedeck has no window " + std::to_string(bootLimitMs) + " ms after the boot";
        return false;
    }
    kernel.advance(settleMs);
    return true;
}

void LongRun::traceLine(const std::string& line)
{
    // There is no clock_ until the warm-up is over, so times shown during boot and warm-up are not
    // judged.
    if (clock_) {
        clock_->traceLine(line);
    }
    // "<unit ms, 8 columns> exit ...": a program ended; "reset": the whole unit restarted.
    if (restarting_ && line.size() > 9 && line.compare(9, 5 + std::string(restartedExe).size(),
                                                        std::string("exit ") + restartedExe) == 0) {
        return;
    }
    // Position 9 follows the 8 columns and a space; the size test comes first because compare()
    // throws when the position is past the end. measuring_ limits this to the time between the two
    // footprints of the hours.
    if (measuring_ && line.size() > 9 && (line.compare(9, 5, "exit ") == 0 || line.compare(9, 5, "reset") == 0)) {
        ++counts_.exits;
        fail("the unit's trace says: " + line.substr(9));
    }
}

void LongRun::event(const std::string& line)
{
    // A line that cannot be carried out is recorded and the run goes on, so one bad event does not
    // hide later findings.
    const sim::LineResult result = executor_->executeLine(line);
    if (!result.ok()) {
        fail("\"" + line + "\" could not be carried out: " + result.message);
    }
}

void LongRun::cycle()
{
    unitkernel::Kernel& kernel = session_->kernel();
    const std::uint64_t cycleStart = kernel.now();
    for (const Step& step : cycleSteps) {
        // Counted from the start of the cycle, not from the step before, so jitters do not add up.
        // With a cycle start of 600000, the step at 4000 and a jitter of 700, the event is due at
        // 604700.
        const std::uint64_t at = cycleStart + step.atMs + std::uniform_int_distribution<std::uint32_t>(0, jitterMs)(random_);
        // The difference is unsigned: the event before must not have moved the kernel's clock past
        // `at`.
        kernel.advance(static_cast<std::uint32_t>(at - kernel.now()));
        if (step.line == nullptr) {
            const int kmh = std::uniform_int_distribution<int>(0, 130)(random_);
            // One report in ten, on average, comes without a fix.
            const bool fix = std::uniform_int_distribution<int>(0, 9)(random_) != 0;
            event("speed " + std::to_string(kmh) + (fix ? "" : " nofix"));
            ++counts_.speeds;
            continue;
        }
        event(step.line);
        const std::string line(step.line);
        // Counted by the first word of the line, whether or not it could be carried out. With the
        // random speed above, a cycle adds 4 keys, 2 disk changes and 2 speeds, so 120 cycles make
        // 960 events.
        counts_.keys += line.rfind("hardkey", 0) == 0 ? 1 : 0;
        counts_.storage += line.rfind("card", 0) == 0 ? 1 : 0;
        counts_.speeds += line.rfind("speed", 0) == 0 ? 1 : 0;
    }
    // Fills the cycle up to its full length whatever the jitter was, then lets pending work
    // finish, so that a footprint taken after any cycle meets the unit in the same state of the
    // events.
    kernel.advance(static_cast<std::uint32_t>(cycleStart + cycleMs - kernel.now()));
    kernel.runUntilIdle();
}

void LongRun::fail(const std::string& why)
{
    // Printing stops after 50 so that a fault repeated each cycle does not flood the output; later
    // ones still count in failures_.
    if (failures_.size() < 50) {
        out_ << "FAILED: " << why << "\n";
    }
    failures_.push_back(why);
}

int LongRun::run()
{
    const Clock::time_point started = Clock::now();
    std::string error;
    if (!layOut(error) || !boot(error)) {
        out_ << "longrun: " << error << "\n";
        return exitCannotRun;
    }
    unitkernel::Kernel& kernel = session_->kernel();
    // Measured from kernel time 0, so the boot is part of the warm-up. Whole cycles run: if the
    // boot ends at 12000, a 10 min warm-up ends at 612000, not 600000. With 0 minutes no cycle
    // runs, and the first footprint shows the unit straight after the boot.
    while (kernel.now() < static_cast<std::uint64_t>(options_.warmUpMinutes) * 60000) {
        cycle();
    }
    const UnitFootprint start = UnitFootprint::take(*session_);
    startMs_ = kernel.now();
    // Read with no kernel time passing since startMs_ was set; a gap between the two would show up
    // as a lag in every judged minute.
    const unitkernel::LocalTime local = kernel.localTime();
    const std::uint64_t localMs =
        ((local.hour * 60ull + local.minute) * 60ull + local.second) * 1000ull + local.milliseconds;
    clock_ = std::make_unique<ClockWatch>(startMs_, localMs, clockRefreshMs);
    measuring_ = true;
    const auto measuredMs = static_cast<std::uint64_t>(options_.hours * static_cast<double>(hourMs));
    std::uint64_t nextHour = startMs_ + hourMs;
    // Whole cycles here too, so the run may go past the hours asked for; report() prints the time
    // really measured.
    while (kernel.now() < startMs_ + measuredMs) {
        cycle();
        // Cycles need not end on the hour, so the line comes after the first cycle that reaches
        // it. nextHour moves on by full hours and does not take over that delay.
        if (options_.verbose && kernel.now() >= nextHour) {
            nextHour += hourMs;
            const UnitFootprint now = UnitFootprint::take(*session_);
            out_ << "  after " << (kernel.now() - startMs_) / hourMs << " h: Homedeck "
                 << now.byName.at("Homedeck.exe").rssKb << " kB, Wardkeep " << now.byName.at("Wardkeep.exe").rssKb
                 << " kB, host " << now.byName.at(UnitFootprint::host).rssKb << " kB\n";
        }
    }
    const UnitFootprint end = UnitFootprint::take(*session_);
    // Cleared before the restarts and the end of the session, where programs are meant to end.
    measuring_ = false;
    const std::uint64_t endMs = kernel.now();
    compare(start, end);
    judgeClock(endMs);
    // Comes after compare() and judgeClock(), whose failures it counts, and before the restarts,
    // whose failures are printed on their own but still change the exit code.
    report(start, end, endMs, Clock::now() - started);
    if (options_.restarts > 0) {
        restarts();
    }
    // The session ends before its folder is removed. The folder stays after a failure, for a look
    // at the unit, and when the caller chose it.
    executor_.reset();
    session_.reset();
    if (failures_.empty() && !options_.root) {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    return failures_.empty() ? exitOk : exitFailed;
}

void LongRun::compare(const UnitFootprint& start, const UnitFootprint& end)
{
    // Goes by the programs of `start`; one that appears only in `end` is not looked at.
    for (const auto& [name, before] : start.byName) {
        const auto found = end.byName.find(name);
        if (found == end.byName.end()) {
            fail(name + " no longer runs");
            continue;
        }
        const ProcessFootprint& after = found->second;
        const struct {
            const char* what;
            std::uint64_t before;
            std::uint64_t after;
        } counts[] = {{"processes", before.processes, after.processes}, {"file descriptors", before.fds, after.fds},
                      {"handles", before.handles, after.handles},         {"objects", before.objects, after.objects},
                      {"windows", before.windows, after.windows},         {"threads", before.threads, after.threads}};
        // These counts have no slack: a single handle more is a failure, while fewer are accepted.
        for (const auto& count : counts) {
            if (count.after > count.before) {
                fail(name + ": " + count.what + " grew from " + std::to_string(count.before) + " to " +
                     std::to_string(count.after));
            }
        }
        // Growth of exactly rssSlackKb still passes: from 20000 kB, 20512 is accepted and 20513
        // fails.
        if (options_.checkMemory && after.rssKb > before.rssKb + rssSlackKb) {
            fail(name + ": resident memory grew from " + std::to_string(before.rssKb) + " kB to " +
                 std::to_string(after.rssKb) + " kB");
        }
    }
}

bool LongRun::restart(std::uint32_t times)
{
    unitkernel::Kernel& kernel = session_->kernel();
    // Asks for `alive` as well, since a process may still be listed after it has ended.
    const auto running = [&kernel] {
        for (const unitkernel::ProcessInfo& p : kernel.processes()) {
            if (p.alive && p.exe == restartedExe) {
                return true;
            }
        }
        return false;
    };
    // The number in a failure starts at 1 in each call, so the warm-up and the counted restarts
    // number their starts separately.
    for (std::uint32_t i = 0; i < times; ++i) {
        event(std::string("start ") + restartedPath);
        if (!kernel.runUntil([&kernel] { return kernel.findWindow(restartedWindow) != 0; }, restartLimitMs)) {
            fail(std::string(restartedExe) + " showed no window after its start number " + std::to_string(i + 1));
            return false;
        }
        // Every other one is closed and ends by itself, the others are killed.
        event(i % 2 == 0 ? std::string("close \"") + restartedWindow + "\"" : std::string("kill ") + restartedExe);
        // The next start must wait for this end, or its search for the window could find the old
        // one and pass at once.
        if (!kernel.runUntil([&running] { return !running(); }, restartLimitMs)) {
            fail(std::string(restartedExe) + " did not end after its start number " + std::to_string(i + 1));
            return false;
        }
        // Lets the work that the end left behind finish before the next start or the next count of
        // the tables.
        kernel.runUntilIdle();
    }
    return true;
}

void LongRun::restarts()
{
    const Clock::time_point started = Clock::now();
    restarting_ = true;
    // restart() has already recorded why it failed; without a settled starting point there is
    // nothing to compare.
    if (!restart(restartWarmUp)) {
        restarting_ = false;
        return;
    }
    unitkernel::Kernel& kernel = session_->kernel();
    const UnitFootprint start = UnitFootprint::take(*session_);
    const KernelTables tablesBefore = KernelTables::take(kernel);
    const bool done = restart(options_.restarts);
    const UnitFootprint end = UnitFootprint::take(*session_);
    const KernelTables tablesAfter = KernelTables::take(kernel);
    restarting_ = false;
    // After a broken round the program may still be running, and its records would look like
    // growth.
    if (!done) {
        return;
    }
    compare(start, end);
    // Names one table at most; the line printed below shows them all.
    if (const std::string grown = tablesAfter.grownSince(tablesBefore); !grown.empty()) {
        fail("after " + std::to_string(options_.restarts) + " restarts the kernel's " + grown);
    }
    const std::uint64_t hostBefore = start.byName.at(UnitFootprint::host).rssKb;
    const std::uint64_t hostAfter = end.byName.at(UnitFootprint::host).rssKb;
    char line[256];
    std::snprintf(line, sizeof line,
                  "restarts: %u starts of %s after %u to warm up (every other one closed, the rest killed), %.1f s "
                  "wall\n",
                  options_.restarts, restartedExe, restartWarmUp,
                  std::chrono::duration<double>(Clock::now() - started).count());
    out_ << line;
    out_ << "  kernel tables: " << tablesAfter.textAgainst(tablesBefore) << "\n";
    out_ << "  kernel resident memory: " << hostBefore << " -> " << hostAfter << " kB ("
         << signedKb(hostBefore, hostAfter) << ")\n";
}

void LongRun::judgeClock(std::uint64_t endMs)
{
    // Needs the clock_ that run() creates. run() gives report() the same end, so both speak of the
    // same minutes.
    for (const std::string& problem : clock_->problems(endMs)) {
        fail("clock: " + problem);
    }
}

void LongRun::report(const UnitFootprint& start, const UnitFootprint& end, std::uint64_t endMs,
                     Clock::duration wall) const
{
    const double hours = static_cast<double>(endMs - startMs_) / static_cast<double>(hourMs);
    const std::uint64_t events = counts_.keys + counts_.storage + counts_.speeds;
    char line[512];
    std::snprintf(line, sizeof line,
                  "long run: %.2f h of unit time after a %u min warm-up (seed %u): %llu events (%llu keys, %llu USB "
                  "disk changes, %llu speed changes), %.1f s wall\n",
                  hours, options_.warmUpMinutes, options_.seed, static_cast<unsigned long long>(events),
                  static_cast<unsigned long long>(counts_.keys), static_cast<unsigned long long>(counts_.storage),
                  static_cast<unsigned long long>(counts_.speeds), std::chrono::duration<double>(wall).count());
    out_ << line;
    out_ << "  program                RSS kB start -> end (growth)  fds     handles    objects    windows  threads\n";
    for (const auto& [name, before] : start.byName) {
        const auto found = end.byName.find(name);
        // A program that has ended keeps its row, with an empty footprint as its end values.
        const ProcessFootprint after = found != end.byName.end() ? found->second : ProcessFootprint{};
        // The `%*s` pads the growth to 8 columns: "+128" is followed by 4 spaces, so the columns
        // after it line up.
        std::snprintf(line, sizeof line, "  %-20s %7llu -> %7llu (%s)%*s %3llu->%-3llu %4llu->%-4llu %3llu->%-3llu "
                      "%3llu->%-3llu %3llu->%-3llu\n",
                      name.c_str(), static_cast<unsigned long long>(before.rssKb),
                      static_cast<unsigned long long>(after.rssKb), signedKb(before.rssKb, after.rssKb).c_str(),
                      static_cast<int>(8 - signedKb(before.rssKb, after.rssKb).size()), "",
                      static_cast<unsigned long long>(before.fds), static_cast<unsigned long long>(after.fds),
                      static_cast<unsigned long long>(before.handles), static_cast<unsigned long long>(after.handles),
                      static_cast<unsigned long long>(before.objects), static_cast<unsigned long long>(after.objects),
                      static_cast<unsigned long long>(before.windows), static_cast<unsigned long long>(after.windows),
                      static_cast<unsigned long long>(before.threads), static_cast<unsigned long long>(after.threads));
        out_ << line;
    }
    // The last lag beside the largest shows a drift: when the lag grows steadily, the two are
    // equal. A last lag of 0.0 can also mean that the last minute was never shown.
    std::snprintf(line, sizeof line,
                  "clock: %llu of %llu minutes shown, at most %.1f s after the minute began, the last %.1f s after\n",
                  static_cast<unsigned long long>(clock_->minutesShown(endMs)),
                  static_cast<unsigned long long>(clock_->minutesElapsed(endMs)),
                  static_cast<double>(clock_->largestLagMs(endMs)) / 1000.0,
                  static_cast<double>(clock_->lastLagMs(endMs)) / 1000.0);
    out_ << line;
    // The run as one table row, ready to be pasted; the failure count is the one reached before
    // the restarts.
    std::snprintf(line, sizeof line, "| long run | %g h of unit time, %llu events | %zu | %s |\n", hours,
                  static_cast<unsigned long long>(events), failures_.size(),
                  failures_.empty() ? "nothing" : "see the FAILED lines");
    out_ << line;
}
