#include "PowerCutRun.h"

#include "SettingsChange.h"
#include "UnitKiller.h"
#include "WardkeepLink.h"

#include "common/WindowNames.h"
#include "devices/LeftoverFiles.h"
#include "layout/UnitInit.h"
#include "layout/UnitRoot.h"
#include "runner/UnitSession.h"
#include "skin/HomedeckSkin.h"
#include "wardkeep/settings/SharedInfoDefaults.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Unit time Wardkeep waits after the last change before it saves.
constexpr std::uint32_t saveDelayMs = 500;
// After this much quiet the save has certainly run to its end: 500 ms, two 100 ms pauses, and
// room for the work around them.
constexpr std::uint32_t savedAfterMs = 1000;
constexpr std::uint32_t bootLimitMs = 10000;
// Homedeck's start-up (its timers, the first SET requests) is over by then.
constexpr std::uint32_t settleMs = 2500;
constexpr int maxChangesPerCut = 6;
constexpr std::uint32_t changeStepMs = 10;
// Aimed cuts: the unit is run to just before the save timer fires; the save (two 100 ms pauses
// around the file steps) is over within the span after that.
constexpr std::uint32_t aimMs = saveDelayMs - 20;
constexpr std::uint32_t saveSpanMs = 260;
constexpr std::uint32_t changeLimitMs = 2000;
constexpr const char* loadFailureLine = "---------------------ERROR----------------";

// A user's files whose names look like a copy's temporary file but are none: every boot keeps them.
constexpr const char* lookAlikes[] = {"DataStorage/SConfig.cfg.part-1-1", "DataStorage/.notes.part-x-1",
                                      "DataStorage/.notes.tmp-1.txt"};

// The temporary files of interrupted copies and saves in the device tree and on the cards.
int leftoversIn(const fs::path& root)
{
    int count = 0;
    for (const char* folder : {"device", "cards"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
            count += unit::LeftoverFiles::LeftoverPid(it->path().filename().string()) != 0 ? 1 : 0;
        }
    }
    return count;
}

SettingsState defaultState()
{
    CSharedInfo record{};
    SetAllDefaults(record);
    return SettingsState::fromRecord(record);
}

}  // namespace

PowerCutRun::PowerCutRun(PowerCutOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out), random_(options_.seed)
{
}

int PowerCutRun::uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

bool PowerCutRun::layOut(std::string& error)
{
    root_ = options_.root.value_or(fs::temp_directory_path() / ("powercut-" + std::to_string(::getpid())));
    std::error_code ec;
    fs::remove_all(root_, ec);
    const sim::InitReport report = sim::UnitInit(sim::InitOptions{}, &sim::HomedeckSkin::writeAll).run(root_);
    if (!report.ok) {
        error = "cannot lay out a unit in " + root_.string() + ": " + report.error;
        return false;
    }
    for (const char* name : lookAlikes) {
        std::ofstream(root_ / "device" / name) << "the user's own file";
    }
    return true;
}

int PowerCutRun::run()
{
    const Clock::time_point started = Clock::now();
    std::string error;
    if (!layOut(error)) {
        out_ << "powercut: " << error << "\n";
        return exitCannotRun;
    }
    for (int number = 1; number <= options_.cuts + 1; ++number) {
        // The last boot only checks what the last cut left.
        if (!cycle(number, number <= options_.cuts)) {
            out_ << "powercut: the unit did not boot (cut " << number - 1 << ")\n";
            return exitCannotRun;
        }
    }
    report(Clock::now() - started);
    if (tally_.failures == 0 && !options_.keepRoot && !options_.root) {
        std::error_code ec;
        fs::remove_all(root_, ec);
    } else {
        out_ << "the unit is kept in " << root_.string() << "\n";
    }
    return tally_.failures == 0 ? exitOk : exitFailed;
}

bool PowerCutRun::cycle(int number, bool cutAtEnd)
{
    const sim::UnitRoot root(root_);
    const SettingsFiles files(root.deviceTree());
    Boot boot{files.main(), files.backup(), files.newestTemporary()};
    sim::SessionOptions sessionOptions;
    sessionOptions.keepLines = 20000;
    const int leftBefore = leftoversIn(root_);
    sim::UnitSession session(root, sessionOptions);
    if (!bootUnit(session)) {
        return false;
    }
    checkLeftovers(leftBefore, number - 1);
    CutHistory history;
    history.states.emplace_back();
    checkLoaded(session, boot, history.states.front(), number - 1);
    // The boot has saved whatever it had to (the defaults of a unit without a file).
    const SettingsFile mainAfterBoot = files.main();
    const SettingsFile backupAfterBoot = files.backup();
    mainEverWritten_ = mainEverWritten_ || mainAfterBoot.loadable;
    backupEverWritten_ = backupEverWritten_ || backupAfterBoot.loadable;
    history.mainEverWritten = mainEverWritten_;
    history.backupEverWritten = backupEverWritten_;
    if (backupAfterBoot.loadable) {
        history.backupAtBoot = backupAfterBoot.state;
    }
    if (!cutAtEnd) {
        session.shutdown();
        return true;
    }
    boot.temporaryBefore = files.newestTemporary();
    lastKeyAt_ = 0;
    stream(session, history, number);
    cut(session, history, number);
    judge(history, boot, number);
    session.shutdown();
    return true;
}

bool PowerCutRun::bootUnit(sim::UnitSession& session)
{
    std::string error;
    if (session.boot(error) == 0) {
        out_ << "powercut: " << error << "\n";
        return false;
    }
    unitkernel::Kernel& kernel = session.kernel();
    if (!kernel.runUntil([&kernel] { return kernel.findWindow(WINDOW_NAME_WARDKEEP) != 0; }, bootLimitMs)) {
        out_ << "powercut: Wardkeep has no window " << bootLimitMs << " ms after the boot\n";
        return false;
    }
    kernel.advance(settleMs);
    kernel.runUntilIdle();
    ++tally_.boots;
    return true;
}

void PowerCutRun::checkLoaded(sim::UnitSession& session, const Boot& boot, SettingsState& loaded, int number)
{
    WardkeepLink link(session.kernel());
    if (!link.connect()) {
        fail(number, "Wardkeep does not answer after the boot");
        return;
    }
    // The frequencies are answered in whole MHz only: they are taken from the file Wardkeep
    // loaded, the main file, else the backup it may fall back to, else the defaults.
    frequencies_ = defaultState().frequencyTenths;
    for (const SettingsFile* file : {&boot.mainBefore, &boot.backupBefore}) {
        if (file->loadable && link.checkFrequencies(file->state.frequencyTenths)) {
            frequencies_ = file->state.frequencyTenths;
            break;
        }
    }
    const std::optional<SettingsState> observed = link.observe(frequencies_);
    if (!observed) {
        fail(number, "Wardkeep does not answer after the boot");
        return;
    }
    loaded = *observed;
    bool fellBack = false;
    for (const std::string& line : session.output().logSince(0)) {
        fellBack = fellBack || line.find(loadFailureLine) != std::string::npos;
    }
    // A file that is missing or damaged was reported at the cut; what the boot makes of it (the
    // backup, or the defaults of a unit whose file was never written) is not judged again.
    if (!boot.mainBefore.loadable) {
        return;
    }
    if (fellBack) {
        fail(number, "the next boot could not open the main file");
    }
    if (loaded != boot.mainBefore.state.afterLoad() || !link.checkFrequencies(frequencies_)) {
        fail(number, "the next boot loaded \"" + loaded.text() + "\", the main file holds \"" +
                         boot.mainBefore.text() + "\"");
    }
}

SettingsChange PowerCutRun::nextChange(unitkernel::Kernel& kernel)
{
    const bool keyAllowed = kernel.now() >= lastKeyAt_ + keyGapMs;
    const SettingsChange change = SettingsChange::random(random_, keyAllowed);
    if (change.kind == SettingsChange::Kind::VolumeKey) {
        lastKeyAt_ = kernel.now();
    }
    if (change.kind == SettingsChange::Kind::Frequency) {
        frequencies_[static_cast<std::size_t>(change.value)] = change.tenths;
    }
    ++tally_.changes;
    return change;
}

bool PowerCutRun::awaitState(WardkeepLink& link, unitkernel::Kernel& kernel, const SettingsState& expected,
                             std::optional<SettingsState>& seen)
{
    // Wardkeep may be inside a save or a beep's pause when the change comes, and answers the
    // GET sends before the posted change: the unit runs on in small steps of unit time until
    // the change shows, so that each change is handled before the next one is made.
    for (std::uint32_t waited = 0; waited <= changeLimitMs; waited += changeStepMs) {
        kernel.runUntilIdle();
        seen = link.observe(frequencies_);
        if (!seen || *seen == expected) {
            break;
        }
        kernel.advance(changeStepMs);
    }
    return seen && *seen == expected;
}

void PowerCutRun::stream(sim::UnitSession& session, CutHistory& history, int number)
{
    unitkernel::Kernel& kernel = session.kernel();
    WardkeepLink link(kernel);
    link.connect();
    const int changes = uniform(1, maxChangesPerCut) - 1;  // the last change comes with the cut
    for (int i = 0; i < changes; ++i) {
        const SettingsChange change = nextChange(kernel);
        const SettingsState expected = change.predict(history.states.back());
        link.apply(change);
        std::optional<SettingsState> seen;
        if (!awaitState(link, kernel, expected, seen)) {
            fail(number, change.text() + " gave \"" + (seen ? seen->text() : "no answer") + "\", not \"" +
                             expected.text() + "\"");
        }
        history.states.push_back(expected);
        if (options_.verbose) {
            out_ << "  " << change.text() << " -> " << expected.text() << "\n";
        }
        // Mostly changes in a burst (one save for all), now and then a pause that lets the save
        // run to its end.
        if (uniform(0, 9) < 4) {
            pauseWithSave(kernel, static_cast<std::uint32_t>(uniform(savedAfterMs, savedAfterMs + 500)));
            history.durable = history.states.size() - 1;
        } else {
            kernel.advance(static_cast<std::uint32_t>(uniform(20, saveDelayMs - 60)));
        }
    }
}

void PowerCutRun::pauseWithSave(unitkernel::Kernel& kernel, std::uint32_t pauseMs)
{
    // The wall time from just before the save timer fires until the save is over is where the
    // aimed cuts fall.
    kernel.advance(aimMs);
    const Clock::time_point before = Clock::now();
    kernel.advance(saveSpanMs);
    saveWalls_.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before));
    kernel.advance(pauseMs - aimMs - saveSpanMs);
}

std::chrono::microseconds PowerCutRun::saveWallEstimate() const
{
    if (saveWalls_.empty()) {
        return std::chrono::microseconds(20000);
    }
    std::vector<std::chrono::microseconds> latest(saveWalls_.end() - std::min<std::size_t>(saveWalls_.size(), 15),
                                                  saveWalls_.end());
    std::nth_element(latest.begin(), latest.begin() + static_cast<std::ptrdiff_t>(latest.size() / 2), latest.end());
    return latest[latest.size() / 2];
}

std::vector<int> PowerCutRun::unitPids(sim::UnitSession& session) const
{
    std::vector<int> pids;
    for (const unitkernel::ProcessInfo& process : session.kernel().processes()) {
        if (!process.alive || process.hostPid <= 0) {
            continue;
        }
        // Wardkeep first: it is the one that may be writing.
        if (process.exe == "Wardkeep.exe") {
            pids.insert(pids.begin(), process.hostPid);
        } else {
            pids.push_back(process.hostPid);
        }
    }
    return pids;
}

void PowerCutRun::cut(sim::UnitSession& session, CutHistory& history, int number)
{
    unitkernel::Kernel& kernel = session.kernel();
    WardkeepLink link(kernel);
    link.connect();
    const SettingsChange change = nextChange(kernel);
    history.states.push_back(change.predict(history.states.back()));
    ++tally_.cuts;
    const bool aimed = uniform(0, 9) < 6;
    const auto window = saveWallEstimate().count();
    UnitKiller killer;
    if (aimed) {
        // Up to just before the save timer fires, then the cut somewhere in the save.
        ++tally_.aimedAtSave;
        link.apply(change);
        kernel.runUntilIdle();
        kernel.advance(aimMs);
        killer.arm(unitPids(session), std::chrono::microseconds(uniform(0, static_cast<int>(window))));
    } else {
        // Anywhere in the handling of the change, its notifications and its save.
        killer.arm(unitPids(session), std::chrono::microseconds(uniform(0, static_cast<int>(window * 3 / 2))));
        link.apply(change);
    }
    kernel.advance(savedAfterMs + 200);
    const int killed = killer.finish();
    kernel.runUntilIdle();
    if (options_.verbose) {
        out_ << "cut " << number << ": " << (aimed ? "aimed at the save" : "anywhere") << ", " << change.text()
             << ", " << killed << " processes killed\n";
    }
    if (killed == 0) {
        fail(number, "no process of the unit could be killed");
    }
}

void PowerCutRun::judge(const CutHistory& history, const Boot& boot, int number)
{
    const SettingsFiles files(sim::UnitRoot(root_).deviceTree());
    const SettingsFile main = files.main();
    const SettingsFile backup = files.backup();
    const std::optional<fs::file_time_type> temporary = files.newestTemporary();
    const bool temporaryLeft = temporary && (!boot.temporaryBefore || *temporary > *boot.temporaryBefore);
    const bool backupBehind = main.exists && backup.exists && main.bytes != backup.bytes;
    tally_.temporaryLeft += temporaryLeft ? 1 : 0;
    tally_.backupBehind += backupBehind ? 1 : 0;
    tally_.insideSave += temporaryLeft || backupBehind ? 1 : 0;
    const CutVerdict verdict = CutVerdict::judge(history, main, backup);
    tally_.savedChangesLost += verdict.lostSavedChange ? 1 : 0;
    for (const std::string& problem : verdict.problems) {
        fail(number, problem);
    }
}

// What the last cut left half written is gone once the unit has booted; look-alikes stay.
void PowerCutRun::checkLeftovers(int leftBefore, int number)
{
    tally_.leftoversRemoved += leftBefore;
    tally_.cutsWithLeftovers += leftBefore > 0 ? 1 : 0;
    if (const int left = leftoversIn(root_); left > 0) {
        fail(number, std::to_string(left) + " temporary files of interrupted writes survived the boot");
    }
    for (const char* name : lookAlikes) {
        if (!fs::exists(root_ / "device" / name)) {
            fail(number, std::string("the boot removed the user's file ") + name);
        }
    }
}

void PowerCutRun::fail(int number, const std::string& why)
{
    out_ << "FAILED cut " << number << ": " << why << "\n";
    if (lastFailedCut_ != number) {
        lastFailedCut_ = number;
        ++tally_.failures;
    }
}

void PowerCutRun::report(Clock::duration wall) const
{
    const double seconds = std::chrono::duration<double>(wall).count();
    char line[512];
    std::snprintf(line, sizeof line,
                  "power cuts: %d (seed %u), %d aimed at a save, %d inside a save (%d left a .tmp, %d the backup "
                  "one save behind), %d failures, %d saved changes lost\n",
                  tally_.cuts, options_.seed, tally_.aimedAtSave, tally_.insideSave, tally_.temporaryLeft,
                  tally_.backupBehind, tally_.failures, tally_.savedChangesLost);
    out_ << line;
    std::snprintf(line, sizeof line,
                  "%d cuts left %d temporary files of interrupted copies or saves, all removed by the next boot "
                  "(the user's look-alike files kept)\n",
                  tally_.cutsWithLeftovers, tally_.leftoversRemoved);
    out_ << line;
    std::snprintf(line, sizeof line, "%d settings changes, %d boots, %.1f s wall, save window %.1f ms wall\n",
                  tally_.changes, tally_.boots, seconds, static_cast<double>(saveWallEstimate().count()) / 1000.0);
    out_ << line;
    std::snprintf(line, sizeof line, "| power cuts | %d cuts (%d inside a save), %d changes | %d | %s |\n",
                  tally_.cuts, tally_.insideSave, tally_.changes, tally_.failures,
                  tally_.savedChangesLost == 0 && tally_.failures == 0 ? "nothing" : "see the FAILED lines");
    out_ << line;
}
