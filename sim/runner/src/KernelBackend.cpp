/*
 * Carries out the unit's commands by translating each request into the options of the class that
 * does the work, and returns the exit status. Running, scripting and testing hand over to a runner
 * at once, while taking a picture and talking to a running unit are done here step by step. Values
 * missing from a request fall back to a default, and a failed preparation ends with a message on
 * the error stream and the status for "cannot run".
 */
#include "runner/KernelBackend.h"

#include "layout/RootLock.h"
#include "runner/PortFile.h"
#include "runner/RealTimeRun.h"
#include "runner/RootCopy.h"
#include "runner/ScriptRunner.h"
#include "runner/SuiteRunner.h"
#include "runner/TokenFile.h"
#include "runner/UnitSession.h"

#include <console/RunCtl.h>

#include <sched.h>

#include <system_error>

namespace sim {

namespace {

// ctl() also compares the status from RunCtl with this value, so the two must stay equal.
constexpr int exitCannotRun = 2;
// RunCtl's "no console answered".

// The CPUs this process may run on (taskset and cgroups' cpusets narrow them).
unsigned cpusOfThisProcess()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // When the set cannot be read, one CPU is assumed, so the default number of jobs is never 0.
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return 1;
    }
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace

int KernelBackend::run(const UnitRoot& root, const RunRequest& request, std::ostream& out, std::ostream& err)
{
    RunOptions options;
    // Where the request names no port or address, the value RunOptions starts with is kept.
    options.port = request.port.value_or(options.port);
    options.bindAddress = request.bindAddress.value_or(options.bindAddress);
    options.traceFile = request.traceFile;
    options.shotsFolder = request.shotsFolder;
    options.allowedHosts = request.allowedHosts;
    return RealTimeRun(options, out, err).run(root);
}

int KernelBackend::script(const UnitRoot& root, const ScriptRequest& request, std::ostream& out, std::ostream& err)
{
    ScriptOptions options;
    options.inPlace = request.inPlace;
    options.traceFile = request.traceFile;
    options.logFile = request.logFile;
    options.shotsFolder = request.shotsFolder;
    options.turnLimitMs = request.turnLimitMs;
    options.updateGolden = request.updateGolden;
    options.resultFile = request.resultFile;
    // A limit that was not given becomes 0 here, whereas test() keeps the limits that SuiteOptions
    // starts with.
    options.unitLimitMs = request.unitLimitMs.value_or(0);
    options.wallLimitMs = request.wallLimitMs.value_or(0);
    return ScriptRunner(options, out, err).run(root, request.scenarios);
}

int KernelBackend::test(const TestRequest& request, std::ostream& out, std::ostream& err)
{
    SuiteOptions options;
    options.paths = request.paths;
    std::string error;
    // Shard and filter are parsed before anything is started, so a badly written one ends the
    // command without running a scenario.
    if (request.shard) {
        const auto shard = ShardSpec::parse(*request.shard, error);
        if (!shard) {
            err << "unit test: " << error << "\n";
            return exitCannotRun;
        }
        options.shard = *shard;
    }
    if (request.filter) {
        const auto filter = ScenarioFilter::parse(*request.filter, error);
        if (!filter) {
            err << "unit test: " << error << "\n";
            return exitCannotRun;
        }
        options.filter = *filter;
    }
    // Without a number of jobs there is one for each CPU this process may use: bound to 2 CPUs of
    // 8, it gets 2.
    options.jobs = request.jobs.value_or(cpusOfThisProcess());
    options.junitFile = request.junitFile;
    options.root = request.root;
    options.skin = request.skin;
    // For a test run, naming the folder also means keeping the output of every scenario.
    if (request.shotsFolder) {
        options.outputFolder = *request.shotsFolder;
        options.keepAll = true;
    }
    options.failFast = request.failFast;
    options.updateGolden = request.updateGolden;
    options.unitLimitMs = request.unitLimitMs.value_or(options.unitLimitMs);
    options.wallLimitMs = request.wallLimitMs.value_or(options.wallLimitMs);
    options.turnLimitMs = request.turnLimitMs;
    // The scenarios run in this very program, as `unit script`.
    std::error_code ec;
    // The link leads to the program being executed, whatever the working directory or search path,
    // so the scenarios run with the same build.
    options.unitCommand = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        err << "unit test: cannot find the unit command itself: " << ec.message() << "\n";
        return exitCannotRun;
    }
    return SuiteRunner(options, out, err).run();
}

int KernelBackend::shot(const UnitRoot& root, const ShotRequest& request, std::ostream& out, std::ostream& err)
{
    // On a copy, as a scenario runs: taking a picture must not change the unit's files.
    std::string error;
    std::optional<RootCopy> copy = RootCopy::make(root.root(), error);
    if (!copy) {
        err << "unit shot: " << error << "\n";
        return exitCannotRun;
    }
    for (const std::string& warning : copy->warnings()) {
        err << "unit shot: warning: " << warning << "\n";
    }
    // The session works on files inside the copy. Because copy is declared earlier, it is
    // destroyed after the session, and the order of the two must stay so.
    UnitSession session(UnitRoot(copy->root()), SessionOptions{});
    // Here 0 means that the boot failed, unlike the exit statuses in this file, where 0 is
    // success.
    if (session.boot(error) == 0) {
        err << "unit shot: " << error << "\n";
        return exitCannotRun;
    }
    // The wait comes first, then the work still outstanding is finished, so the picture shows a
    // settled screen and not one half drawn.
    session.kernel().advance(request.waitMs);
    session.kernel().runUntilIdle();
    if (!session.kernel().writeScreenshot(request.output, &error)) {
        err << "unit shot: cannot write " << request.output.string() << ": " << error << "\n";
        return exitCannotRun;
    }
    out << "unit shot: wrote " << request.output.string() << " (" << session.kernel().screenWidth() << " x "
        << session.kernel().screenHeight() << ", " << request.waitMs << " ms after power-on)\n";
    return 0;
}

// Needs both the address and the token found under the root before it contacts a unit. Other
// statuses than "cannot run" are passed on unchanged.
int KernelBackend::ctl(const UnitRoot& root, const CtlRequest& request, std::ostream& out, std::ostream& err)
{
    std::string error;
    const std::optional<ConsoleAddress> address = PortFile::read(root.root(), error);
    if (!address) {
        err << "unit ctl: " << error << "\n";
        return exitCannotRun;
    }
    const std::optional<std::string> token = TokenFile::read(root.root(), error);
    if (!token) {
        err << "unit ctl: " << error << "\n";
        return exitCannotRun;
    }
    const int status = unitconsole::RunCtl(address->host, address->port, request.line, *token, out, err);
    if (status == exitCannotRun) {
        // No console answered, or one that is not this unit's: when no unit holds the root's
        // lock, the port file was left behind by a unit that did not end cleanly. Say so plainly.
        std::string busy;
        // Getting the lock shows that no unit holds it, so the port file is stale. If it cannot be
        // taken, no hint is added, and the exit status is the same either way.
        if (RootLock::acquire(root.lockFile(), "unit ctl", busy)) {
            err << "unit ctl: no unit is running on " << root.root().string() << " (" << PortFile::of(root.root()).string()
                << " is left over from an earlier run)\n";
        }
        return exitCannotRun;
    }
    return status;
}

}  // namespace sim
