/*
 * Wraps one epoll set and hands ready descriptors to callbacks kept by descriptor number. A poll
 * may first look repeatedly without sleeping, then waits in epoll_wait, and goes over the batch
 * twice so that early descriptors run first. An eventfd watched like the others lets wake end a
 * sleeping poll.
 */
#include "EventLoop.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace unitkernel {

EventLoop::EventLoop()
{
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_epoll < 0 || m_wakeFd < 0) {
        std::perror("unit kernel: epoll/eventfd");
        std::abort();
    }
    watch(m_wakeFd, EPOLLIN, [this](std::uint32_t) {
        // Drains the counter, or the level-triggered descriptor would be ready again at the next
        // poll. It is non-blocking, so the read fails once the counter is empty and the loop ends.
        std::uint64_t n = 0;
        while (read(m_wakeFd, &n, sizeof n) > 0) {
        }
    });
}

EventLoop::~EventLoop()
{
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    if (m_epoll >= 0)
        close(m_epoll);
}

void EventLoop::watch(int fd, std::uint32_t events, std::function<void(std::uint32_t)> callback, bool early)
{
    epoll_event ev{};
    ev.events = events;
    ev.data.fd = fd;
    // The add fails for a descriptor already in the set; its event mask is then changed instead,
    // and the new callback replaces the old one.
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev) != 0)
        epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &ev);
    m_callbacks[fd] = Watch{std::make_shared<std::function<void(std::uint32_t)>>(std::move(callback)), early};
}

void EventLoop::modify(int fd, std::uint32_t events)
{
    epoll_event ev{};
    ev.events = events;
    ev.data.fd = fd;
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &ev);
}

void EventLoop::unwatch(int fd)
{
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    m_callbacks.erase(fd);
}

int EventLoop::waitWithoutSleeping(epoll_event* events, int spinUs)
{
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::microseconds(spinUs);
    int n = 0;
    auto now = start;
    do {
        n = epoll_wait(m_epoll, events, kBatch, 0);
        now = std::chrono::steady_clock::now();
    } while (n == 0 && now < until);
    m_lastSpin = now - start;
    return n;
}

bool EventLoop::poll(int timeoutMs, int spinUs)
{
    epoll_event events[kBatch];
    m_lastSpin = {};
    // A timeout of 0 never sleeps, so looking ahead is skipped. The time spent looking is not
    // taken off timeoutMs.
    int n = spinUs > 0 && timeoutMs != 0 ? waitWithoutSleeping(events, spinUs) : 0;
    if (n == 0)
        n = epoll_wait(m_epoll, events, kBatch, timeoutMs);
    m_lastBatchFull = n == kBatch;
    // An error, such as a signal interrupting the wait, counts as nothing having happened.
    if (n <= 0)
        return false;
    for (bool early : {true, false}) {
        for (int i = 0; i < n; ++i) {
            auto it = m_callbacks.find(events[i].data.fd);
            if (it == m_callbacks.end() || it->second.early != early)
                continue;  // removed by an earlier callback of this batch, or not its turn
            auto callback = it->second.callback;
            (*callback)(events[i].events);
        }
    }
    return true;
}

void EventLoop::wake()
{
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t r = write(m_wakeFd, &one, sizeof one);
}

}  // namespace unitkernel
