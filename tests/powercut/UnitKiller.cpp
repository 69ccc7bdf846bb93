/*
 * Opens a pidfd for each process, then lets a thread sleep until the deadline and send SIGKILL
 * through them. The thread reads the descriptor list without a lock, so the list changes only
 * while no thread runs.
 */
#include "UnitKiller.h"

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Through syscall(): Debian 12's <sys/pidfd.h> declares these without C linkage for C++.
int openPidfd(int pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool killByPidfd(int fd) { return ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0) == 0; }

}  // namespace

UnitKiller::~UnitKiller()
{
    finish();
}

void UnitKiller::arm(const std::vector<int>& pids, std::chrono::microseconds delay)
{
    // An earlier cut must end first: assigning over a joinable std::thread terminates the program.
    finish();
    for (int pid : pids) {
        const int fd = openPidfd(pid);
        if (fd >= 0) {
            pidfds_.push_back(fd);
        }
    }
    killed_ = 0;
    const auto at = std::chrono::steady_clock::now() + delay;
    thread_ = std::thread([this, at] {
        std::this_thread::sleep_until(at);
        int killed = 0;
        for (int fd : pidfds_) {
            killed += killByPidfd(fd) ? 1 : 0;
        }
        killed_ = killed;
    });
}

int UnitKiller::finish()
{
    if (thread_.joinable()) {
        thread_.join();
    }
    // Closed only after the join, or the thread could signal through a closed descriptor.
    closeAll();
    return killed_;
}

void UnitKiller::closeAll()
{
    for (int fd : pidfds_) {
        ::close(fd);
    }
    pidfds_.clear();
}
