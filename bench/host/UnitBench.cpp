/*
 * Runs one unit on a private copy of a root and drives it in one of two ways. On the virtual clock
 * the calling thread advances the kernel itself, through scenario lines, runUntilIdle and
 * runUntil. After startRealTime a second thread runs the kernel, and startClient and runClient
 * switch over to call, which blocks until the kernel has done the work. Setup failures land in
 * error_, which both boot methods test before they touch the session.
 */
#include "UnitBench.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace bench {

UnitBench::UnitBench(const std::filesystem::path& root, unitkernel::ClockMode clock, int spinWaitUs)
{
    copy_ = sim::RootCopy::make(root, error_);
    if (!copy_)
        return;
    sim::SessionOptions options;
    options.clock = clock;
    options.spinWaitUs = spinWaitUs;
    options.keepLines = 1000;  // the trace is not what is measured here
    session_ = std::make_unique<sim::UnitSession>(sim::UnitRoot(copy_->root()), options);
    executor_ = std::make_unique<sim::LineExecutor>(*session_, std::nullopt);
    outputFolder_ = copy_->root() / "bench-output";
    std::filesystem::create_directories(outputFolder_);
}

UnitBench::~UnitBench()
{
    // The kernel thread is stopped and joined before the session shuts down, so nothing is still
    // running the kernel at that point.
    if (realTime_.joinable()) {
        stop_ = true;
        session_->kernel().requestStop();
        realTime_.join();
    }
    if (session_)
        session_->shutdown();
}

std::filesystem::path UnitBench::clientProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_client";
}

bool UnitBench::boot(std::uint32_t settleMs)
{
    // A failed copy leaves session_ null; testing error_ first keeps this line from dereferencing
    // it.
    if (!error_.empty() || session_->boot(error_) == 0)
        return false;
    return line("wait " + std::to_string(settleMs));
}

bool UnitBench::line(const std::string& text)
{
    const sim::LineResult result = executor_->executeLine(text);
    if (!result.ok())
        error_ = text + ": " + result.message;
    return result.ok();
}

unitkernel::ProcessId UnitBench::startClient(const std::string& args)
{
    const std::string exe = "BenchClient" + std::to_string(++clients_) + ".exe";
    if (onRealClock()) {
        return call([&](unitkernel::Kernel& k) { return k.startHostProcess(clientProgram(), exe, args); });
    }
    const unitkernel::ProcessId pid = kernel().startHostProcess(clientProgram(), exe, args);
    kernel().runUntilIdle();
    return pid;
}

std::optional<Figures> UnitBench::runClient(const std::string& args)
{
    // startClient raises clients_ before it names the program, so adding one here pairs the
    // numbers: the first client gets BenchClient1.exe and figures-1.txt.
    const auto out = outputFolder_ / ("figures-" + std::to_string(clients_ + 1) + ".txt");
    const unitkernel::ProcessId pid = startClient(args + " " + out.string());
    auto ended = [pid](unitkernel::Kernel& k) { return !k.process(pid) || !k.process(pid)->alive; };
    if (onRealClock()) {
        waitRealTime(ended, 600000);
    } else {
        auto& k = kernel();
        k.runUntil([&] { return ended(k); }, 600000);
    }
    const auto info = onRealClock() ? call([pid](unitkernel::Kernel& k) { return k.process(pid); }) : kernel().process(pid);
    // A wait that ran out needs no test of its own: the client is then still alive and fails here,
    // as does a process the kernel no longer knows, reported as exit "?".
    if (!info || info->alive || info->exitCode != 0) {
        error_ = "bench_client " + args + " failed (exit " + (info ? std::to_string(info->exitCode) : "?") + ")";
        return std::nullopt;
    }
    Figures figures;
    std::ifstream in(out);
    std::string key;
    double value = 0;
    while (in >> key >> value)
        figures.emplace_back(key, value);
    return figures;
}

int UnitBench::hostPid(const std::string& exe) const
{
    for (const auto& p : session_->kernel().processes())
        if (p.alive && p.exe == exe)
            return p.hostPid;
    return 0;
}

bool UnitBench::bootRealTime()
{
    if (!error_.empty() || session_->boot(error_) == 0)
        return false;
    startRealTime();
    return true;
}

void UnitBench::startRealTime()
{
    realTime_ = std::thread([this] { session_->kernel().runRealTime(stop_); });
}

bool UnitBench::waitRealTime(const std::function<bool(unitkernel::Kernel&)>& done, double limitMs,
                             std::chrono::milliseconds period)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < limitMs) {
        // The references captured here stay valid because call blocks until done has returned. A
        // condition may be noticed about one period late.
        if (call([&](unitkernel::Kernel& k) { return done(k); }))
            return true;
        std::this_thread::sleep_for(period);
    }
    return false;
}

}  // namespace bench
