// The unit's socket and every connection to it. Anyone who can reach the socket can connect, so
// a connection is a stranger until it says Hello: it has a second of wall time for that (a
// program's threads say it at once), may buffer no more than a Hello, and only the newest
// `maxWaitingForHello` strangers are kept. When the process has no file descriptor left, the
// connections it cannot take are accepted on a spare descriptor and closed at once, so the
// listener never stays readable and the loop never spins on it.
#pragma once

#include "Connection.h"
#include "EventLoop.h"

#include "kernel/KernelTypes.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace unitkernel {

class ConnectionTable {
public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        int helloTimeoutMs = 1000;
        int unitProcessHelloTimeoutMs = 30000;  // for a peer that is one of the unit's processes
        std::size_t maxWaitingForHello = 64;
    };
    // Called for every event of a connection; also once more, with EPOLLIN, for a stranger about
    // to be closed, so that a Hello already in its socket is still taken.
    using EventHandler = std::function<void(int fd, std::uint32_t events)>;
    using Reporter = std::function<void(const std::string&)>;
    // True when the peer process (by host pid) is one of the unit's processes.
    using PeerCheck = std::function<bool(int pid)>;

    ConnectionTable(EventLoop& loop, Limits limits, EventHandler onEvent, Reporter report);
    void setUnitPeerCheck(PeerCheck check) { m_isUnitPeer = std::move(check); }
    ~ConnectionTable();
    ConnectionTable(const ConnectionTable&) = delete;
    ConnectionTable& operator=(const ConnectionTable&) = delete;

    // Binds the socket and listens; false with the reason.
    bool listen(const std::filesystem::path& socketPath, std::string& error);
    // Closes every connection and the socket.
    void closeAll();

    Connection* find(int fd);
    void close(Connection* conn);
    // The connection said a valid Hello: it is no stranger any more.
    void saidHello(Connection& conn);
    // How many bytes the connection may hold unhandled, and the largest frame it may announce.
    static std::size_t maxBuffered(const Connection& conn);
    static std::uint32_t maxPayload(const Connection& conn);

    ConnectionStats stats() const;

private:
    void onListenReadable();
    // Takes one connection the kernel has no descriptor for off the queue and closes it; false
    // when the listener should not be read again now.
    bool refuseOne(int error);
    void outOfDescriptors(int error);
    void descriptorsBack();
    void pauseListening();
    void add(int fd);
    // Makes room for one more stranger.
    void makeRoom();
    // Closes the stranger unless a Hello already waits in its socket, counting it in both
    // counters; true when it was closed.
    bool closeStranger(Connection& conn, std::uint64_t& episode, std::uint64_t& total);
    void onTimer();
    // Sets the timer to the next moment something is due (a stranger's deadline, the end of a
    // pause of the listener), or stops it when nothing is.
    void arm();
    std::optional<Clock::time_point> nextDue() const;
    void forget(Connection& conn);

    EventLoop& m_loop;
    Limits m_limits;
    EventHandler m_onEvent;
    PeerCheck m_isUnitPeer;
    Reporter m_report;
    int m_listenFd = -1;
    int m_spareFd = -1;
    int m_timerFd = -1;
    std::optional<Clock::time_point> m_armedFor;

    std::map<int, std::unique_ptr<Connection>> m_connections;
    std::map<std::uint64_t, Connection*> m_strangers;  // by waitSerial: the oldest first
    std::uint64_t m_nextWaitSerial = 1;

    // Strangers closed at their deadline are closed in rounds, at most one every kRoundMs,
    // with one log line per round.
    static constexpr int kRoundMs = 250;
    Clock::time_point m_lastRound{};
    bool m_makingRoom = false;  // since the strangers filled their places, until none is left
    std::uint64_t m_closedForRoomNow = 0;

    bool m_outOfDescriptors = false;
    std::uint64_t m_refusedNow = 0;
    std::optional<Clock::time_point> m_listenPausedUntil;

    ConnectionStats m_totals;
};

}  // namespace unitkernel
