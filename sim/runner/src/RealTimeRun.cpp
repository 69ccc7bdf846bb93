/*
 * Runs one unit in real time, with its console served, until a stop is asked for. The run takes
 * the root's lock, builds the session and the loop around it, starts the console server, writes
 * the token and port files, boots the unit and then stays in the loop. A stop signal reaches the
 * loop through an atomic pointer, since it can arrive before the loop exists. Teardown stops the
 * console first, then removes the two files and shuts the session down.
 */
#include "runner/RealTimeRun.h"

#include "layout/RootLock.h"
#include "runner/ConsoleBridge.h"
#include "runner/LiveUnitLoop.h"
#include "runner/PortFile.h"
#include "runner/StopSignals.h"
#include "runner/TokenFile.h"

#include <console/ConsoleServer.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>

namespace sim {

namespace {

// Where `--trace` goes: standard output for "-", else a file; written from the kernel's thread.
class TraceEcho {
public:
    bool open(const std::optional<std::filesystem::path>& target, std::string& error)
    {
        if (!target || *target == "-") {
            return true;
        }
        file_.open(*target, std::ios::trunc);
        if (!file_) {
            error = "cannot write the trace to " + target->string();
            return false;
        }
        return true;
    }
    // The returned function refers to this object's stream and mutex, so the TraceEcho must
    // outlive whatever holds it. An empty function means that no trace was asked for.
    std::function<void(const std::string&)> writer(const std::optional<std::filesystem::path>& target)
    {
        if (!target) {
            return {};
        }
        std::ostream& stream = *target == "-" ? std::cout : static_cast<std::ostream&>(file_);
        return [this, &stream](const std::string& line) {
            const std::lock_guard lock(mutex_);
            stream << line << '\n' << std::flush;
        };
    }

private:
    std::ofstream file_;
    std::mutex mutex_;
};

}  // namespace

RealTimeRun::RealTimeRun(RunOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err)
{
}

// A lock, trace file or console server that cannot be had ends the run with exitCannotRun. Later
// trouble, such as an unwritten port file or a failed boot, is reported while the run goes on to
// exitOk.
int RealTimeRun::run(const UnitRoot& root)
{
    std::string error;
    // Declared first and so released last: the lock is still held while the port and token files
    // are removed.
    std::optional<RootLock> lock = RootLock::acquire(root.lockFile(), "unit run", error);
    if (!lock) {
        err_ << "unit run: " << root.root().string() << ": " << error << "\n";
        return exitCannotRun;
    }
    // Declared before the loop, so it is destroyed after the loop and the session that writes to
    // it.
    TraceEcho echo;
    if (!echo.open(options_.traceFile, error)) {
        err_ << "unit run: " << error << "\n";
        return exitCannotRun;
    }
    std::atomic<int> signals{0};
    std::atomic<bool> stopAsked{false};
    std::atomic<LiveUnitLoop*> running{nullptr};
    SessionOptions sessionOptions;
    sessionOptions.clock = unitkernel::ClockMode::Real;
    sessionOptions.keepLines = keepLines;
    sessionOptions.traceEcho = echo.writer(options_.traceFile);
    // Blocked here first, so that neither the console's threads nor the kernel take the signals.
    StopSignals stopSignals([&](int) {
        // fetch_add gives the count before this signal: 0 for the first, which asks for an orderly
        // stop, and 1 or more for a later one.
        if (signals.fetch_add(1) > 0) {
            // A second Ctrl-C while going down: now. The programs go with the kernel (they are
            // killed when their parent dies).
            std::_Exit(130);
        }
        // The flag is set before the pointer is read, while the main path stores the pointer
        // before it reads the flag. Whichever side comes second sees the other's store, so a
        // signal during start-up is not lost.
        stopAsked = true;
        if (LiveUnitLoop* loop = running.load()) {
            loop->requestStop();
        }
    });
    const auto announce = [this](RunningUnit& unit, const std::string& from) {
        out_ << "unit run: the unit goes on live from " << from << ", on a copy of the root in "
             << unit.session->root().root().string() << " (removed when the run ends)" << std::endl;
    };
    auto first = std::make_shared<RunningUnit>(root, sessionOptions);
    // A screenshot on a running unit needs --shots: it is an error without it, not a skip.
    first->executor->state().shotsFolder = options_.shotsFolder;
    first->executor->state().shotsRequired = true;
    LiveUnitLoop loop(std::move(first), announce);
    running = &loop;
    // Catches a signal that came while `running` was still null.
    if (stopAsked) {
        loop.requestStop();
    }
    ConsoleBridge bridge(loop);
    unitconsole::ConsoleServer server(bridge, {.bindAddress = options_.bindAddress,
                                               .port = options_.port,
                                               .allowedHosts = options_.allowedHosts});
    if (!server.start(error)) {
        err_ << "unit run: " << error << "\n";
        // The signal handler was declared before the loop and outlives it, so the pointer is
        // cleared before the loop is destroyed.
        running = nullptr;
        return exitCannotRun;
    }
    if (!server.loopbackOnly()) {
        err_ << "unit run: warning: the console listens on " << options_.bindAddress << ": anyone who can reach port "
             << server.port() << " and sees its token (it travels unencrypted) can drive the unit (start programs, "
             << "send messages, change its files)\n";
    }
    // The token first: a `unit ctl` that finds the port finds the token too.
    const bool tokenWritten = TokenFile::write(root.root(), server.accessToken(), error);
    if (!tokenWritten) {
        err_ << "unit run: warning: " << error << " (`unit ctl` cannot present the console's token)\n";
    }
    // The port comes from the started server rather than from the options, and a wildcard bind
    // address is turned into one that a client can connect to.
    if (!PortFile::write(root.root(), {PortFile::connectHost(options_.bindAddress), server.port()}, error)) {
        err_ << "unit run: warning: " << error << " (`unit ctl` will not find the unit)\n";
    }
    // A boot that returns 0 is reported without leaving: the console stays up and the loop still
    // runs.
    if (loop.current()->session->boot(error) == 0) {
        err_ << "unit run: " << error << "\n";
    }
    out_ << "unit run: the unit in " << root.root().string() << " is on; its console is at " << server.loginUrl()
         << " (Ctrl-C turns it off)" << std::endl;
    if (tokenWritten) {
        out_ << "unit run: `unit ctl` and scripts find the console's token in " << TokenFile::of(root.root()).string()
             << std::endl;
    }
    loop.run();
    out_ << "unit run: turning the unit off" << std::endl;
    bridge.stop();
    server.stop();
    PortFile::remove(root.root());
    TokenFile::remove(root.root());
    // `first` was moved into the loop, so the unit to shut down is the one the loop holds now.
    loop.current()->session->shutdown();
    running = nullptr;
    out_ << "unit run: the unit is off" << std::endl;
    return exitOk;
}

}  // namespace sim
