// A long run of a real unit on the virtual clock: Homedeck's GPS poll and clock run as they do
// in the car while the host presses volume keys, plugs the USB disk in and out and changes the
// vehicle speed every few seconds. After a warm-up the unit's footprint is taken, the run goes
// on for hours of unit time, and the footprint is taken again at the same point of the event
// cycle: memory, descriptors, handles, objects, windows and threads must not have grown, no
// program may have ended, and the clock must have shown every minute on time. Then a program
// is started and ended (closed or killed, in turn) over and over: the kernel's tables of
// records and its resident memory must be where they were before.
#pragma once

#include "ClockWatch.h"
#include "KernelTables.h"
#include "UnitFootprint.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace sim {
class LineExecutor;
class UnitSession;
}

struct LongRunOptions {
    double hours = 1.0;            // unit time measured, after the warm-up
    std::uint32_t warmUpMinutes = 10;
    std::uint32_t seed = 1;
    std::optional<std::filesystem::path> root;  // default: a temporary folder
    bool verbose = false;          // the footprint every hour
    // Off under the sanitizers: their allocator holds freed memory back on purpose (quarantine),
    // so resident memory grows without a leak.
    bool checkMemory = true;
    std::uint32_t restarts = 1000;  // starts and ends of a program after the hours (0: none)
};

class LongRun {
public:
    static constexpr int exitOk = 0;
    static constexpr int exitFailed = 1;
    static constexpr int exitCannotRun = 2;
    // Resident memory may move by allocator slack; more than this is growth.
    static constexpr std::uint64_t rssSlackKb = 512;

    LongRun(LongRunOptions options, std::ostream& out);
    ~LongRun();

    int run();

private:
    struct Counts {
        std::uint64_t keys = 0;
        std::uint64_t storage = 0;
        std::uint64_t speeds = 0;
        std::uint64_t exits = 0;  // programs that ended (a crash, a reset)
    };

    bool layOut(std::string& error);
    bool boot(std::string& error);
    // One cycle of events (30 s of unit time).
    void cycle();
    void event(const std::string& line);
    void traceLine(const std::string& line);
    void compare(const UnitFootprint& start, const UnitFootprint& end);
    // Starts and ends the restarted program `times` times; false once one failed.
    bool restart(std::uint32_t times);
    void restarts();
    void judgeClock(std::uint64_t endMs);
    void report(const UnitFootprint& start, const UnitFootprint& end, std::uint64_t endMs,
                std::chrono::steady_clock::duration wall) const;
    void fail(const std::string& why);

    LongRunOptions options_;
    std::ostream& out_;
    std::mt19937 random_;
    std::filesystem::path root_;
    std::unique_ptr<sim::UnitSession> session_;
    std::unique_ptr<sim::LineExecutor> executor_;
    std::unique_ptr<ClockWatch> clock_;
    std::uint64_t startMs_ = 0;
    bool measuring_ = false;
    Counts counts_;
    bool restarting_ = false;  // the restarted program's exits are expected
    std::vector<std::string> failures_;
};
