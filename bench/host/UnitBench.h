// One unit for one measurement: a fresh copy of a unit root (the original stays as `unit init`
// laid it out), its session on the chosen clock, and the benchmark's own unit program
// (bench_client, next to this program) started on it.
#pragma once

#include "Figures.h"

#include <runner/LineExecutor.h>
#include <runner/RootCopy.h>
#include <runner/UnitSession.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace bench {

class UnitBench {
public:
    // spinWaitUs: KernelConfig::spinWaitUs (-1: the kernel chooses).
    UnitBench(const std::filesystem::path& root, unitkernel::ClockMode clock, int spinWaitUs = -1);
    ~UnitBench();
    UnitBench(const UnitBench&) = delete;
    UnitBench& operator=(const UnitBench&) = delete;

    // Why the unit could not be set up; empty when it was.
    const std::string& error() const { return error_; }
    unitkernel::Kernel& kernel() { return session_->kernel(); }

    // Virtual clock: boots the unit and lets `settleMs` (> 0) of unit time pass.
    bool boot(std::uint32_t settleMs);
    // Virtual clock: one scenario line.
    bool line(const std::string& text);
    // Virtual clock: starts bench_client with `args` and an output file, runs the unit until it
    // has ended and returns what it wrote; nothing when it failed.
    std::optional<Figures> runClient(const std::string& args);
    // Starts bench_client with `args`; on the virtual clock it also lets it settle.
    unitkernel::ProcessId startClient(const std::string& args);
    // The Linux process of the first living unit program of that name, or 0.
    int hostPid(const std::string& exe) const;

    // Real clock: the kernel runs on a thread of its own from here on (after booting the unit,
    // or with nothing started) and `call` runs work on it; `runClient` then waits on the real
    // clock.
    bool bootRealTime();
    void startRealTime();
    // Real clock: waits until `done` holds (checked every `period`), at most `limitMs`.
    bool waitRealTime(const std::function<bool(unitkernel::Kernel&)>& done, double limitMs,
                      std::chrono::milliseconds period = std::chrono::milliseconds(5));
    bool onRealClock() const { return realTime_.joinable(); }
    template <typename F>
    auto call(F f) -> decltype(f(std::declval<unitkernel::Kernel&>()))
    {
        using R = decltype(f(std::declval<unitkernel::Kernel&>()));
        std::promise<R> promise;
        auto result = promise.get_future();
        kernel().execute([&](unitkernel::Kernel& k) { promise.set_value(f(k)); });
        return result.get();
    }

private:
    static std::filesystem::path clientProgram();

    std::string error_;
    std::optional<sim::RootCopy> copy_;
    std::unique_ptr<sim::UnitSession> session_;
    std::unique_ptr<sim::LineExecutor> executor_;
    std::filesystem::path outputFolder_;
    int clients_ = 0;
    std::atomic<bool> stop_{false};
    std::thread realTime_;
};

}  // namespace bench
