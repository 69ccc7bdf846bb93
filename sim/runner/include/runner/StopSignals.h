// SIGINT and SIGTERM as a request to end `unit run` cleanly. The signals are blocked in the
// thread that creates this object (and so in every thread it starts afterwards: create it
// first) and taken by a thread of its own, which calls `onStop` for each one (a second
// Ctrl-C while the unit is going down may be taken as "now"). The unit's programs do not
// inherit the blocked signals: the kernel clears the mask when it starts them.
#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace sim {

class StopSignals {
public:
    explicit StopSignals(std::function<void(int signal)> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void wait();

    std::function<void(int)> onStop_;
    sigset_t signals_{};
    sigset_t previous_{};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace sim
