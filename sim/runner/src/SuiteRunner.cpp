/*
 * Runs a suite of scenarios as child processes, several at a time, and reports on each as it ends.
 * run finds the shard's scenarios, gives each a slot in results_, and hands the indexes of those
 * that pass the filter to runAll. runAll keeps starting children through startNext and waits in
 * waitForAny, which passes ended or overdue ones to finish. All of this happens on one thread,
 * with anyFailed_ and interruptedBy_ telling the loop when to start nothing more. results_ is
 * complete before the first child starts, so the indexes and references into it stay valid.
 */
#include "runner/SuiteRunner.h"

#include "runner/JUnitReport.h"
#include "runner/RunLimits.h"
#include "runner/ScenarioDiscovery.h"
#include "runner/ScenarioProcess.h"
#include "runner/ScenarioVerdict.h"
#include "runner/SuiteSummary.h"
#include "scenario/ScenarioParser.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

fs::path temporaryBase()
{
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') {
        return fs::path(tmp);
    }
    return fs::path("/tmp");
}

// How much longer than its own wall-time limit a run may take before the runner kills it: the
// run stops itself at the limit, and its unit needs a moment to go down.
std::uint64_t killAfterMs(std::uint64_t wallLimitMs)
{
    // A limit of 0 means no limit and therefore no kill. For 60000 ms it is 60000 + 10000 + 15000
    // = 85000 ms.
    return wallLimitMs == 0 ? 0 : wallLimitMs + 10000 + wallLimitMs / 4;
}

// Removes `folder` when it is empty, then its parents up to (not including) `top`.
void removeEmptyUpTo(fs::path folder, const fs::path& top)
{
    std::error_code ec;
    // The ".." test ends the climb when folder does not lie below top, so nothing outside is
    // removed. From out/a/b with top out, b and then a go if they are empty; a folder that still
    // holds something stops the loop, as does an error.
    while (!folder.empty() && folder != top && folder.lexically_relative(top).string().rfind("..", 0) != 0 &&
           fs::is_empty(folder, ec) && !ec) {
        fs::remove(folder, ec);
        folder = folder.parent_path();
    }
}

}  // namespace

// One child in flight. It names its result by index, and it is moved between vectors as waitForAny
// sorts the ended from the running.
struct SuiteRunner::Running {
    std::size_t index = 0;  // into results_
    ScenarioProcess process;
    fs::path folder;
    Clock::time_point started;
};

SuiteRunner::SuiteRunner(SuiteOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err)
{
}

SuiteRunner::~SuiteRunner()
{
    // work_ is set only once the folder has been made, so an empty path means there is nothing to
    // remove.
    if (!work_.empty()) {
        std::error_code ec;
        fs::remove_all(work_, ec);
    }
}

// An empty suite is an error, not a pass: a mistyped folder should not look like success. The
// emptiness is tested before the shard is selected, so a shard that gets no scenarios is not
// refused here.
std::optional<std::vector<SuiteScenario>> SuiteRunner::shardOf(const SuiteOptions& options, std::string& error)
{
    auto suite = ScenarioDiscovery::find(options.paths, error);
    if (!suite) {
        return std::nullopt;
    }
    if (suite->empty()) {
        error = "no scenario (*.scn) in " + options.paths.front().string() + (options.paths.size() > 1 ? " ..." : "");
        return std::nullopt;
    }
    return options.shard.select(*suite);
}

fs::path SuiteRunner::outputFolderOf(const fs::path& outputFolder, const SuiteScenario& scenario)
{
    fs::path relative;
    // The scenario's path is rebuilt under the output folder without its root, dots and extension,
    // so that the result stays inside it: "../s/a.scn" gives "s/a" and "/t/b.scn" gives "t/b".
    for (const fs::path& part : scenario.file.lexically_normal().relative_path()) {
        if (part != "." && part != "..") {
            relative /= part;
        }
    }
    return outputFolder / relative.replace_extension();
}

std::string SuiteRunner::resultLine(const SuiteResult& result) { return ScenarioVerdict::line(result); }

std::optional<fs::path> SuiteRunner::layOutRoot(std::string& error)
{
    const fs::path root = work_ / "root";
    const InitReport report = UnitInit(InitOptions{}, options_.skin).run(root);
    if (!report.ok) {
        error = "cannot lay out a fresh unit root: " + report.error;
        return std::nullopt;
    }
    return root;
}

bool SuiteRunner::prepare(std::string& error)
{
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    std::string pattern = (temporaryBase() / "unit-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder in " + temporaryBase().string() + ": " + std::strerror(errno);
        return false;
    }
    work_ = pattern;
    std::error_code ec;
    // The children get this folder as their TMPDIR, so whatever a killed run leaves there goes
    // when the destructor removes work_.
    fs::create_directory(work_ / "tmp", ec);
    if (options_.root) {
        // The user's own root is used as it is, and a fresh one is laid out only when none was
        // given.
        root_ = fs::absolute(*options_.root, ec);
    } else if (auto root = layOutRoot(error)) {
        root_ = *root;
    } else {
        return false;
    }
    fs::create_directories(options_.outputFolder, ec);
    if (ec) {
        error = "cannot make " + options_.outputFolder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<std::string> SuiteRunner::childArguments(const SuiteScenario& scenario, const fs::path& folder) const
{
    // The runs share root_, but --in-place is not passed, so each child works on its own copy and
    // they can run side by side. The names output.txt and result.txt matter beyond this call:
    // finish looks for them in the same folder.
    std::vector<std::string> args = {options_.unitCommand.string(), "script", root_.string(), "--trace",
                                     (folder / "trace.txt").string(), "--log", (folder / "log.txt").string(),
                                     "--shots", (folder / "shots").string(), "--result",
                                     (folder / "result.txt").string(), "--scenario-limit",
                                     "unit=" + std::to_string(options_.unitLimitMs) +
                                         "ms,wall=" + std::to_string(options_.wallLimitMs) + "ms"};
    if (options_.turnLimitMs) {
        args.insert(args.end(), {"--turn-limit", std::to_string(*options_.turnLimitMs)});
    }
    if (options_.updateGolden) {
        args.emplace_back("--update-golden");
    }
    // After "--": a scenario file whose name starts with "-" stays a file.
    args.insert(args.end(), {"--", scenario.file.string()});
    return args;
}

bool SuiteRunner::startNext(std::size_t index, std::vector<Running>& running)
{
    // Returns false when the scenario was concluded without a child. runAll needs no notice of
    // that: nothing was added to running, so its loop goes on to the next one.
    SuiteResult& result = results_[index];
    const ScenarioParseResult parsed = ScenarioParser::parseFile(result.scenario.file);
    if (!parsed.ok()) {
        std::vector<std::string> errors;
        for (const ScenarioError& e : parsed.errors) {
            errors.push_back(e.format());
        }
        ScenarioVerdict::unreadable(result, errors);
        conclude(result);
        return false;
    }
    const fs::path folder = outputFolderOf(options_.outputFolder, result.scenario);
    std::error_code ec;
    // The folder is emptied first, so that a result.txt from an earlier run cannot be judged as
    // this run's.
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    std::string error;
    auto process = ScenarioProcess::start(childArguments(result.scenario, folder), folder / "output.txt",
                                          {{"TMPDIR", (work_ / "tmp").string()}}, error);
    if (!process) {
        result.kind = SuiteResult::Kind::Failed;
        result.message = error;
        conclude(result);
        return false;
    }
    running.push_back(Running{index, std::move(*process), folder, Clock::now()});
    return true;
}

void SuiteRunner::finish(Running& done, const std::string& killedBecause)
{
    // With no reason given, the child has already ended and only has to be reaped.
    if (!killedBecause.empty()) {
        done.process.kill();
    }
    const int status = done.process.reap();
    SuiteResult& result = results_[done.index];
    // Taken after the reap, so the time a killed run needs to go down is included.
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - done.started).count();
    ScenarioVerdict::judge(result, status, killedBecause, done.folder / "result.txt", done.folder / "output.txt");
    // The goldens a run wrote anew are named to the user as the run named them.
    std::ifstream output(done.folder / "output.txt", std::ios::binary);
    // Collected now because the folder may be removed below, but printed after the verdict line,
    // which is written by conclude.
    std::vector<std::string> golden;
    for (std::string line; std::getline(output, line);) {
        if (line.rfind("golden updated:", 0) == 0) {
            golden.push_back(line);
        }
    }
    std::error_code ec;
    if (result.kind == SuiteResult::Kind::Passed && !options_.keepAll) {
        fs::remove_all(done.folder, ec);
        removeEmptyUpTo(done.folder.parent_path(), options_.outputFolder);
    } else {
        // Set before conclude, which prints the folder for a failed run. A passed run whose folder
        // was removed keeps this empty.
        result.outputFolder = done.folder.string();
    }
    conclude(result);
    for (const std::string& line : golden) {
        out_ << line << "\n";
    }
}

// The one place where a verdict is printed and a failure noted. It sets anyFailed_, so --fail-fast
// also reacts to scenarios that never got a child. The flush shows each line at once.
void SuiteRunner::conclude(SuiteResult& result)
{
    out_ << ScenarioVerdict::line(result) << "\n";
    if (result.kind == SuiteResult::Kind::Failed || result.kind == SuiteResult::Kind::Unreadable) {
        anyFailed_ = true;
        for (const std::string& line : result.details) {
            out_ << "  " << line << "\n";
        }
        if (!result.outputFolder.empty()) {
            out_ << "  trace, log and pictures: " << result.outputFolder << "\n";
        }
    }
    out_.flush();
}

std::vector<SuiteRunner::Running> SuiteRunner::waitForAny(std::vector<Running> running, int signals)
{
    const std::uint64_t killMs = killAfterMs(options_.wallLimitMs);
    std::vector<pollfd> fds;
    // A negative timeout makes poll wait without end, which is right when there is no kill limit.
    long long timeout = -1;
    const auto now = Clock::now();
    for (const Running& r : running) {
        fds.push_back(pollfd{r.process.pidfd(), POLLIN, 0});
        if (killMs > 0) {
            // Rounded up, so that poll does not wake a fraction early and find nothing overdue
            // yet: 4999.6 ms left gives 5000. The clamp turns a passed deadline into 0 and keeps
            // the value within poll's int; waking after 60 s at the latest merely goes round the
            // loop again.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::milliseconds(killMs) -
                                                                            (now - r.started));
            const long long ms = std::clamp<long long>(left.count(), 0, 60000);
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        }
    }
    // Goes in last, so that fds[i] belongs to running[i] and fds.back() is the signal descriptor.
    fds.push_back(pollfd{signals, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), static_cast<int>(timeout)) < 0 && errno != EINTR) {
        err_ << "unit test: poll: " << std::strerror(errno) << "\n";
    }
    if ((fds.back().revents & POLLIN) != 0) {
        signalfd_siginfo info{};
        if (::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            // Only noted here; runAll kills the children that are left when it sees it.
            interruptedBy_ = static_cast<int>(info.ssi_signo);
        }
    }
    const auto after = Clock::now();
    std::vector<Running> still;
    for (std::size_t i = 0; i < running.size(); ++i) {
        // A pidfd becomes readable when its process ends. A run that ended is judged by its own
        // result even if it is overdue as well.
        const bool ended = (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        const bool overdue = killMs > 0 && after - running[i].started >= std::chrono::milliseconds(killMs);
        if (ended || overdue) {
            finish(running[i], ended ? std::string()
                                      : "its run did not stop at its wall-time limit of " +
                                            RunLimits::durationText(options_.wallLimitMs) + " (killed after " +
                                            RunLimits::durationText(killMs) + ")");
        } else {
            still.push_back(std::move(running[i]));
        }
    }
    return still;
}

void SuiteRunner::runAll(const std::vector<std::size_t>& order)
{
    // Ctrl-C, SIGTERM and a closed terminal end the children too: they run in process groups
    // of their own, which the terminal's signals do not reach.
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&ending, signal);
    }
    sigset_t previous;
    // The signals have to be blocked before signalfd can deliver them; otherwise their default
    // action would end the runner and leave the children running.
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    const int signals = ::signalfd(-1, &ending, SFD_CLOEXEC);
    std::vector<Running> running;
    std::size_t next = 0;
    for (;;) {
        // The conditions are tested afresh for each start, because startNext can itself set
        // anyFailed_ through conclude.
        while (running.size() < options_.jobs && next < order.size() && !(options_.failFast && anyFailed_) &&
               interruptedBy_ == 0) {
            startNext(order[next++], running);
        }
        if (running.empty()) {
            break;
        }
        if (interruptedBy_ != 0) {
            // Killed; their lines say so.
            for (Running& r : running) {
                finish(r, std::string("the suite was interrupted by ") + strsignal(interruptedBy_));
            }
            break;
        }
        running = waitForAny(std::move(running), signals);
    }
    ::close(signals);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // next stands at the first scenario never started. Those from there on become skipped without
    // a line of their own here, and the message tells an interruption from --fail-fast.
    for (; next < order.size(); ++next) {
        SuiteResult& result = results_[order[next]];
        result.kind = SuiteResult::Kind::Skipped;
        result.message = interruptedBy_ != 0 ? "not run: the suite was interrupted"
                                             : "not run: --fail-fast stopped the suite after a failure";
    }
}

int SuiteRunner::run()
{
    std::string error;
    const auto shard = shardOf(options_, error);
    if (!shard) {
        err_ << "unit test: " << error << "\n";
        return SuiteSummary::exitCannotRun;
    }
    std::vector<std::size_t> order;
    for (const SuiteScenario& scenario : *shard) {
        SuiteResult result;
        result.scenario = scenario;
        if (!options_.filter.matches(scenario.relative, scenario.name())) {
            // Filtered scenarios keep their slot in results_, so the summary and the JUnit report
            // are given them too.
            result.kind = SuiteResult::Kind::Skipped;
            result.message = "filtered out by --filter";
        } else {
            order.push_back(results_.size());
        }
        results_.push_back(std::move(result));
    }
    // With everything filtered out, no root or folder is made; runAll then gets an empty order and
    // returns at once.
    if (!order.empty() && !prepare(error)) {
        err_ << "unit test: " << error << "\n";
        return SuiteSummary::exitCannotRun;
    }
    if (options_.shard.count() > 1) {
        out_ << "shard " << options_.shard.index() << "/" << options_.shard.count() << ": " << shard->size()
             << (shard->size() == 1 ? " scenario" : " scenarios") << "\n";
    }
    runAll(order);
    const SuiteSummary summary(results_);
    int status = summary.exitStatus();
    if (options_.junitFile && !JUnitReport::write(*options_.junitFile, results_, error)) {
        err_ << "unit test: --junit: " << error << "\n";
        status = std::max(status, SuiteSummary::exitFailed);
    }
    if (!options_.keepAll) {
        std::error_code ec;
        // Passed runs have removed their own folders, so after a clean suite the output folder is
        // usually empty and goes as well.
        if (fs::is_empty(options_.outputFolder, ec) && !ec) {
            fs::remove(options_.outputFolder, ec);
        }
    }
    out_ << summary.line() << "\n";
    if (interruptedBy_ != 0) {
        err_ << "unit test: interrupted by " << strsignal(interruptedBy_) << "\n";
        // The shell's convention for an end by signal: SIGINT is 2 and gives 130. It takes
        // precedence over the summary's status.
        return 128 + interruptedBy_;
    }
    return status;
}

}  // namespace sim
