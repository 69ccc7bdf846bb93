// The kernel's epoll set: host file descriptors with callbacks, plus an eventfd through which
// other threads wake the loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

struct epoll_event;

namespace unitkernel {

class EventLoop {
public:
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // `early` descriptors run before the others of the same batch: the output pipes, so that
    // what a client printed before its request is logged before the request is handled.
    void watch(int fd, std::uint32_t events, std::function<void(std::uint32_t)> callback, bool early = false);
    void modify(int fd, std::uint32_t events);
    void unwatch(int fd);
    // Waits up to timeoutMs (-1 forever) and runs the callbacks of ready descriptors; false
    // when nothing happened. With spinUs, it first looks without sleeping for that long.
    bool poll(int timeoutMs, int spinUs = 0);
    // How long the last poll looked without sleeping.
    std::chrono::steady_clock::duration lastSpin() const { return m_lastSpin; }
    // Thread-safe.
    void wake();

private:
    int waitWithoutSleeping(epoll_event* events, int spinUs);

    int m_epoll = -1;
    int m_wakeFd = -1;
    // Callbacks are shared so that one removed while its batch runs stays alive until done.
    struct Watch {
        std::shared_ptr<std::function<void(std::uint32_t)>> callback;
        bool early = false;
    };
    std::unordered_map<int, Watch> m_callbacks;

public:
    static constexpr int kBatch = 256;
    // True when the last batch was full, so some ready descriptors may not have been seen.
    bool lastBatchFull() const { return m_lastBatchFull; }

private:
    bool m_lastBatchFull = false;
    std::chrono::steady_clock::duration m_lastSpin{};
};

}  // namespace unitkernel
