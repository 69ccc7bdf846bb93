/*
 * Turns device paths into running host processes and carries out resets. Every start goes through
 * resolve() and launch(); start() adds waiting for the host, while a reset launches without
 * waiting. A reset moves through m_phase: requestReset() sets Requested, and collect(), called at
 * scheduling points, ends all processes, waits until each is reaped, then runs the power-on
 * callback and launches the boot program. The scheduler's turn is held in between, so no program
 * runs and unit time stands still.
 */
#include "ProgramService.h"

#include "KernelState.h"
#include "ProcessManager.h"
#include "Scheduler.h"
#include "TracePath.h"

#include <devices/DevicePath.h>
#include <devices/ProgramLocator.h>

#include <vector>

namespace unitkernel {
namespace {

// What GetModuleFileName shows: the path as the caller gave it, from the root, with single
// separators, and the file name as stored ("residentflash\\HOMEDECK.EXE" ->
// "\residentflash\Homedeck.exe").
std::string modulePathOf(const std::string& devicePath, const std::string& storedName)
{
    std::string out = "\\";
    for (char c : devicePath) {
        if (c != '\\' || out.back() != '\\')
            out += c;
    }
    // The size test keeps the root separator, so the rfind below always finds one.
    while (out.size() > 1 && out.back() == '\\')
        out.pop_back();
    return out.substr(0, out.rfind('\\') + 1) + storedName;
}

}  // namespace

ProgramService::ProgramService(Kernel& kernel, std::filesystem::path deviceTree, std::filesystem::path programDir)
    : m_kernel(kernel), m_deviceTree(std::move(deviceTree)), m_programDir(std::move(programDir))
{
}

// Sets error only on failure; on success the caller's value is left as it was.
std::optional<ResolvedProgram> ProgramService::resolve(const std::string& devicePath, std::uint32_t& error)
{
    const unit::LocatedProgram located = unit::ProgramLocator::Locate(m_deviceTree, m_programDir, devicePath);
    const std::string quoted = tracePath(devicePath);
    if (located.error != ERROR_SUCCESS) {
        // The trace stays free of host paths; the reason goes to the debug log.
        m_kernel.trace("start failed " + quoted + " error=" + std::to_string(located.error));
        m_kernel.log("kernel", "cannot start " + quoted + ": " + located.reason);
        error = located.error;
        return std::nullopt;
    }
    // Problems in a manifest are logged but do not stop the start, as long as the locator reported
    // success.
    for (const unit::ManifestProblem& problem : located.manifest.Problems())
        m_kernel.log("kernel", "manifest " + quoted + " line " + std::to_string(problem.line) + ": " + problem.message);
    // Resolved again to get the manifest's own host path, which the process receives in its
    // environment; hostExecutable is the program the manifest names.
    const unit::PathResolution manifest = unit::DevicePath(m_deviceTree).Resolve(devicePath);
    ResolvedProgram program;
    program.hostExecutable = located.hostProgram;
    program.exeName = located.exeName;
    program.modulePath = modulePathOf(devicePath, located.exeName);
    program.environment["UNIT_MANIFEST"] = manifest.path.host.string();
    return program;
}

ProcessId ProgramService::launch(const std::string& devicePath, const std::string& commandLine, std::uint32_t& error)
{
    KernelState& k = m_kernel.state();
    std::optional<ResolvedProgram> program = resolve(devicePath, error);
    // resolve() has already traced this failure, so only a failure of the process launch is traced
    // below.
    if (!program)
        return 0;
    const ProcessId id = k.processManager().launch(*program, commandLine, 0, error);
    if (id == 0) {
        m_kernel.trace("start failed " + tracePath(devicePath) + " error=" + std::to_string(error));
        return 0;
    }
    // Keeps any program from getting the turn until the new process has connected, so its place in
    // the run does not depend on how fast the host starts it.
    k.scheduler().holdForStart(0, id);
    return id;
}

ProcessId ProgramService::start(const std::string& devicePath, const std::string& commandLine, std::uint32_t& error)
{
    KernelState& k = m_kernel.state();
    error = ERROR_SUCCESS;
    // Waits until nobody holds the turn, since launch() takes the hold for the new process.
    k.runWithoutTime([&k] { return !k.scheduler().turnHeld(); });
    const ProcessId id = launch(devicePath, commandLine, error);
    if (id == 0)
        return 0;
    bool started = false;
    // The callback refers to a local variable, so it must be cleared before this function returns.
    // The process is looked up again for that, because its record may be gone after the wait.
    k.process(id)->onStarted = [&started](ProcessId) { started = true; };
    k.runWithoutTime([&started] { return started; });
    if (ProcessRecord* p = k.process(id))
        p->onStarted = nullptr;
    return id;
}

ProcessId ProgramService::boot()
{
    const KernelConfig& config = m_kernel.config();
    if (config.bootProgram.empty()) {
        m_kernel.log("kernel", "no boot program is configured; the unit starts nothing");
        return 0;
    }
    m_kernel.trace("boot " + tracePath(config.bootProgram));
    std::uint32_t error = 0;
    return start(config.bootProgram, config.bootCommandLine, error);
}

void ProgramService::requestReset(std::function<void()> powerOn)
{
    if (m_phase != Phase::None)
        return;  // one reset at a time: a second request joins the one in progress
    m_phase = Phase::Requested;
    // The callback of a request that joins a running reset is dropped; the first one serves both.
    m_powerOn = std::move(powerOn);
}

void ProgramService::beginReset()
{
    KernelState& k = m_kernel.state();
    m_phase = Phase::Ending;
    m_kernel.trace("reset");
    // The ids are copied first, so crash() and awaitReap() do not run while the process map is
    // being walked. Each id is looked up again before use for the same reason.
    std::vector<ProcessId> ids;
    for (const auto& [id, process] : k.processes()) {
        if (process->state != ProcessState::Ended)
            ids.push_back(id);
    }
    // All are killed first (their windows go, in start order), then reaped one by one in the
    // same order: the host reports their ends in any order, and the trace must not depend on it.
    for (ProcessId id : ids) {
        if (ProcessRecord* process = k.process(id))
            k.processManager().crash(*process);
    }
    for (ProcessId id : ids) {
        if (ProcessRecord* process = k.process(id))
            k.processManager().awaitReap(*process);
    }
}

void ProgramService::collect()
{
    // beginReset() sets Ending, so the same call goes straight on to the check below.
    if (m_phase == Phase::Requested)
        beginReset();
    if (m_phase != Phase::Ending)
        return;
    KernelState& k = m_kernel.state();
    // Takes the first process not yet ended, holds the turn for it and returns. With three
    // processes, later calls move on to the second and third as each is reaped, and the call that
    // finds none left finishes the reset.
    for (const auto& [id, process] : k.processes()) {
        if (process->state == ProcessState::Ended)
            continue;
        // Nobody runs and time stands still until this one has been reaped.
        if (!k.scheduler().turnHeld())
            k.scheduler().holdForReap(id);
        return;
    }
    if (!k.scheduler().turnHeld())
        finishReset();
}

void ProgramService::finishReset()
{
    // Cleared before the callback and the launch, so resetting() is already false there and a new
    // reset can be requested.
    m_phase = Phase::None;
    if (m_powerOn)
        m_powerOn();
    const KernelConfig& config = m_kernel.config();
    if (config.bootProgram.empty()) {
        m_kernel.log("kernel", "no boot program is configured; the unit starts nothing after the reset");
        return;
    }
    m_kernel.trace("boot " + tracePath(config.bootProgram));
    std::uint32_t error = 0;
    // Launched without waiting, as this runs inside a scheduling point; a failure has already been
    // traced by launch().
    launch(config.bootProgram, config.bootCommandLine, error);
}

}  // namespace unitkernel
