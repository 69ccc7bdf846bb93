/*
 * Accepts connections on a Unix socket, owns them by descriptor and keeps those that have not said
 * Hello in a second map ordered by arrival. The event loop drives it through the listener and one
 * timer; events of a connection go to the handler given at construction, which finds the
 * Connection by its descriptor. A connection leaves the waiting map through forget(), reached from
 * saidHello() or close(). The single timer serves both Hello deadlines and pauses of the listener,
 * so a change to either is followed by arm().
 */
#include "ConnectionTable.h"

#include <protocol/Limits.h>
#include <protocol/PayloadBounds.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace unitkernel {

namespace {

// Connections taken off the queue in one go: the listener stays readable for the next round,
// so that a stream of connections cannot keep the loop from everything else.
constexpr int kAcceptBatch = 64;
// How long the listener is left alone when not even the spare descriptor helps.
constexpr auto kListenPause = std::chrono::milliseconds(100);

std::string duration(int ms) { return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms"; }

std::string count(std::uint64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int openSpare() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

}  // namespace

// Raises the limits to at least 1. With maxWaitingForHello at 0 the loop in makeRoom() would go on
// with an empty map and dereference its begin().
ConnectionTable::ConnectionTable(EventLoop& loop, Limits limits, EventHandler onEvent, Reporter report)
    : m_loop(loop), m_limits(limits), m_onEvent(std::move(onEvent)), m_report(std::move(report))
{
    m_limits.maxWaitingForHello = std::max<std::size_t>(m_limits.maxWaitingForHello, 1);
    m_limits.helloTimeoutMs = std::max(m_limits.helloTimeoutMs, 1);
}

ConnectionTable::~ConnectionTable() { closeAll(); }

bool ConnectionTable::listen(const std::filesystem::path& socketPath, std::string& error)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Equal length is refused too, because strcpy() below also writes the terminating null.
    if (socketPath.string().size() >= sizeof addr.sun_path) {
        error = "socket path too long: " + socketPath.string();
        return false;
    }
    std::strcpy(addr.sun_path, socketPath.c_str());
    m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listenFd, 64) != 0) {
        error = "cannot listen on " + socketPath.string() + ": " + std::strerror(errno);
        return false;
    }
    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (m_timerFd < 0) {
        error = std::string("cannot create a timer: ") + std::strerror(errno);
        return false;
    }
    // Held in reserve so that refuseOne() can free one descriptor when accept4() finds none.
    m_spareFd = openSpare();
    m_loop.watch(m_listenFd, EPOLLIN, [this](std::uint32_t) { onListenReadable(); });
    m_loop.watch(m_timerFd, EPOLLIN, [this](std::uint32_t) { onTimer(); });
    return true;
}

void ConnectionTable::closeAll()
{
    // m_strangers holds plain pointers into m_connections, so it is emptied before their owners
    // go.
    m_strangers.clear();
    for (auto& [fd, conn] : m_connections)
        m_loop.unwatch(fd);
    m_connections.clear();
    for (int* fd : {&m_listenFd, &m_timerFd, &m_spareFd}) {
        if (*fd < 0)
            continue;
        // The spare descriptor was never given to the loop, so there is nothing to unwatch.
        if (fd != &m_spareFd)
            m_loop.unwatch(*fd);
        ::close(*fd);
        *fd = -1;
    }
    m_armedFor.reset();
}

Connection* ConnectionTable::find(int fd)
{
    auto it = m_connections.find(fd);
    return it == m_connections.end() ? nullptr : it->second.get();
}

void ConnectionTable::close(Connection* conn)
{
    if (conn == nullptr)
        return;
    // Copied first, since erasing the map entry destroys the Connection and closes its descriptor.
    // forget() and unwatch() must come before that, while the pointer and the descriptor are still
    // valid.
    const int fd = conn->fd();
    forget(*conn);
    m_loop.unwatch(fd);
    m_connections.erase(fd);
}

void ConnectionTable::saidHello(Connection& conn)
{
    conn.saidHello = true;
    forget(conn);
}

// Until its Hello a connection may hold one header plus the largest Hello payload; afterwards its
// buffer has no limit here and only the size of each frame is bounded.
std::size_t ConnectionTable::maxBuffered(const Connection& conn)
{
    return conn.saidHello ? std::numeric_limits<std::size_t>::max()
                          : protocol::FrameHeader::kSize + protocol::kMaxHelloPayload;
}

std::uint32_t ConnectionTable::maxPayload(const Connection& conn)
{
    return conn.saidHello ? protocol::kMaxFramePayload : static_cast<std::uint32_t>(protocol::kMaxHelloPayload);
}

ConnectionStats ConnectionTable::stats() const
{
    // m_totals carries just the running counters; the current figures are worked out afresh on
    // each call.
    ConnectionStats out = m_totals;
    out.open = m_connections.size();
    out.waitingForHello = m_strangers.size();
    out.bufferedBytes = 0;
    for (const auto& [fd, conn] : m_connections)
        out.bufferedBytes += conn->buffered();
    return out;
}

// ---- accepting ----

void ConnectionTable::onListenReadable()
{
    // The descriptor is tested on each pass because add() can run the event handler through
    // makeRoom(), and closeAll() sets it to -1.
    for (int i = 0; i < kAcceptBatch && m_listenFd >= 0; ++i) {
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            if (m_outOfDescriptors)
                descriptorsBack();
            add(fd);
            continue;
        }
        const int error = errno;
        // Neither error says that the queue is empty: the call was interrupted, or that one client
        // gave up before it was accepted.
        if (error == EINTR || error == ECONNABORTED)
            continue;
        if ((error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) && refuseOne(error))
            continue;
        return;
    }
}

bool ConnectionTable::refuseOne(int error)
{
    // Reported before anything else, since this resets m_refusedNow at the start of a shortage and
    // the count below belongs to that shortage.
    outOfDescriptors(error);
    // The spare descriptor makes room for exactly the one connection at the head of the queue,
    // which is closed at once: its client learns at once, and the listener drains.
    if (m_spareFd >= 0) {
        ::close(m_spareFd);
        m_spareFd = -1;
    }
    const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    const int acceptError = errno;
    if (fd >= 0) {
        ::close(fd);
        ++m_refusedNow;
        ++m_totals.refusedNoDescriptor;
    }
    m_spareFd = openSpare();
    // Going on needs both a connection taken off the queue and a new spare; without the spare the
    // next refusal would have no descriptor to give up.
    if (fd >= 0 && m_spareFd >= 0)
        return true;
    // The queue was already empty, so the listener is not readable and needs no pause.
    if (fd < 0 && (acceptError == EAGAIN || acceptError == EWOULDBLOCK))
        return false;
    // Another thread of the host took the descriptor, or none is left for anyone: leave the
    // listener alone for a moment instead of being woken for it again and again.
    pauseListening();
    return false;
}

void ConnectionTable::outOfDescriptors(int error)
{
    // One report per shortage: further refusals are only counted until an accept succeeds and
    // descriptorsBack() gives the sum.
    if (m_outOfDescriptors)
        return;
    m_outOfDescriptors = true;
    m_refusedNow = 0;
    m_report(std::string("kernel: no file descriptor left for a new connection (") + std::strerror(error) +
             "); new connections are closed at once until some are free");
}

void ConnectionTable::descriptorsBack()
{
    m_outOfDescriptors = false;
    m_report("kernel: file descriptors are free again; " + count(m_refusedNow, "connection was", "connections were") +
             " closed at once meanwhile");
}

void ConnectionTable::pauseListening()
{
    if (m_listenPausedUntil)
        return;
    // An empty event mask keeps the listener registered but stops its EPOLLIN wakeups; clients can
    // still queue up meanwhile. onTimer() restores the mask once the pause is over.
    m_loop.modify(m_listenFd, 0);
    m_listenPausedUntil = Clock::now() + kListenPause;
    arm();
}

void ConnectionTable::add(int fd)
{
    // Comes before the new connection is entered, so the newcomer can't be the one closed and the
    // map stays within its limit.
    makeRoom();
    auto conn = std::make_unique<Connection>(fd);
    conn->waitSerial = m_nextWaitSerial++;
    // Without a check installed, every peer gets the ordinary timeout. For one of the unit's
    // processes the longer of the two timeouts counts, so a large helloTimeoutMs is never
    // shortened.
    const bool unitPeer = m_isUnitPeer && m_isUnitPeer(conn->peerPid());
    const int timeoutMs = unitPeer ? std::max(m_limits.unitProcessHelloTimeoutMs, m_limits.helloTimeoutMs)
                                   : m_limits.helloTimeoutMs;
    conn->helloDeadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    m_strangers[conn->waitSerial] = conn.get();
    m_connections[fd] = std::move(conn);
    // Captures the descriptor and not the pointer, because the Connection may be destroyed while
    // the handler runs.
    m_loop.watch(fd, EPOLLIN | EPOLLRDHUP, [this, fd](std::uint32_t events) { m_onEvent(fd, events); });
    arm();
}

// ---- strangers ----

void ConnectionTable::makeRoom()
{
    // Each pass takes one entry out of m_strangers, whether closeStranger() closes it or its Hello
    // turns up at the last moment, so the loop ends.
    while (m_strangers.size() >= m_limits.maxWaitingForHello) {
        if (!m_makingRoom) {
            m_makingRoom = true;
            m_closedForRoomNow = 0;
            m_report("kernel: " + std::to_string(m_strangers.size()) +
                     " connections wait for their Hello; the oldest is closed for each new one");
        }
        Connection& oldest = *m_strangers.begin()->second;
        closeStranger(oldest, m_closedForRoomNow, m_totals.closedForRoom);
    }
}

bool ConnectionTable::closeStranger(Connection& conn, std::uint64_t& episode, std::uint64_t& total)
{
    // The handler may destroy conn, so the reference must not be used after the call; the
    // descriptor is kept to look the connection up again.
    const int fd = conn.fd();
    // Its Hello may wait unread in the socket (the loop was busy): it still counts.
    m_onEvent(fd, EPOLLIN);
    Connection* still = find(fd);
    // Gone, or no longer waiting because its Hello was taken: either way it isn't counted as
    // closed.
    if (still == nullptr || still->waitSerial == 0)
        return false;
    // Counted before close(), because forget() may report m_closedForRoomNow there if this was the
    // last stranger.
    ++episode;
    ++total;
    close(still);
    return true;
}

void ConnectionTable::forget(Connection& conn)
{
    // A serial of 0 marks a connection already forgotten, which makes a second call harmless, as
    // when one that said Hello is closed later.
    if (conn.waitSerial == 0)
        return;
    m_strangers.erase(conn.waitSerial);
    conn.waitSerial = 0;
    if (m_strangers.empty() && m_makingRoom) {
        m_makingRoom = false;
        m_report("kernel: " + count(m_closedForRoomNow, "connection was", "connections were") +
                 " closed to make room for newer ones");
    }
    arm();
}

void ConnectionTable::onTimer()
{
    std::uint64_t expirations = 0;
    // The timer descriptor stays readable until its count is read; being non-blocking, it ends the
    // loop once drained.
    while (read(m_timerFd, &expirations, sizeof expirations) > 0) {
    }
    // The timer fires once per setting. Clearing this makes arm() at the end set it again even if
    // the next moment equals the old one.
    m_armedFor.reset();
    const Clock::time_point now = Clock::now();
    if (m_listenPausedUntil && now >= *m_listenPausedUntil) {
        m_listenPausedUntil.reset();
        // The pause may have begun because no spare could be opened, so it is tried again before
        // the listener is read.
        if (m_spareFd < 0)
            m_spareFd = openSpare();
        m_loop.modify(m_listenFd, EPOLLIN);
    }
    if (!m_strangers.empty() && m_strangers.begin()->second->helloDeadline <= now &&
        now >= m_lastRound + std::chrono::milliseconds(kRoundMs)) {
        m_lastRound = now;
        // Descriptors are gathered first because closing a stranger erases it from the map being
        // walked.
        std::vector<int> late;
        for (const auto& [serial, conn] : m_strangers) {
            if (conn->helloDeadline > now)
                break;
            late.push_back(conn->fd());
        }
        std::uint64_t closed = 0;
        for (int fd : late) {
            // Looked up again, since the handler run for an earlier entry may have closed this
            // connection or taken its Hello.
            if (Connection* conn = find(fd); conn != nullptr && conn->waitSerial != 0)
                closeStranger(*conn, closed, m_totals.closedLate);
        }
        if (closed > 0)
            m_report("kernel: closed " + count(closed, "connection", "connections") + " that did not say Hello within " +
                     duration(m_limits.helloTimeoutMs));
    }
    arm();
}

std::optional<ConnectionTable::Clock::time_point> ConnectionTable::nextDue() const
{
    std::optional<Clock::time_point> next = m_listenPausedUntil;
    if (!m_strangers.empty()) {
        // Keeps rounds kRoundMs apart: after a round at 1000 ms, a deadline of 1100 ms is due at
        // 1250 ms, and strangers whose time runs out in between can share that round.
        const Clock::time_point deadline =
            std::max(m_strangers.begin()->second->helloDeadline, m_lastRound + std::chrono::milliseconds(kRoundMs));
        if (!next || deadline < *next)
            next = deadline;
    }
    return next;
}

void ConnectionTable::arm()
{
    if (m_timerFd < 0)
        return;
    const std::optional<Clock::time_point> next = nextDue();
    // Skips the system call when the due moment is unchanged, which is common as arm() runs after
    // each connection added or forgotten.
    if (next == m_armedFor)
        return;
    itimerspec spec{};
    if (next) {
        // A moment already past fires at once (a zero value would stop the timer instead).
        const auto wait = std::max<Clock::duration>(*next - Clock::now(), std::chrono::nanoseconds(1));
        const auto secs = std::chrono::duration_cast<std::chrono::seconds>(wait);
        spec.it_value.tv_sec = static_cast<time_t>(secs.count());
        spec.it_value.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(wait - secs).count());
    }
    // Flags of 0 make the time relative to now. With nothing due the spec is still all zero, which
    // stops the timer.
    timerfd_settime(m_timerFd, 0, &spec, nullptr);
    m_armedFor = next;
}

}  // namespace unitkernel
