// One client thread's socket: collects request frames and writes replies without blocking the
// kernel (a reply the client does not read yet waits in the out buffer).
#pragma once

#include <protocol/FrameHeader.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace unitkernel {

class Connection {
public:
    explicit Connection(int fd) : m_fd(fd) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd() const { return m_fd; }
    // Reads what the socket has, until `maxBuffered` bytes wait to be handled (the rest stays in
    // the socket for the next round). false on EOF or error (the peer is gone).
    bool readAvailable(std::size_t maxBuffered = std::numeric_limits<std::size_t>::max());
    // The next complete frame, if any. `error` says why the next header was refused: invalid, or
    // announcing a payload of more than `maxPayload` bytes.
    bool nextFrame(protocol::FrameHeader& header, std::vector<std::uint8_t>& payload, std::string& error,
                   std::uint32_t maxPayload);
    // Received bytes not handled yet.
    std::size_t buffered() const { return m_in.size(); }
    // Queues a frame and writes as much as the socket takes; false if the peer is gone.
    bool send(std::vector<std::uint8_t> frame);
    // Writes queued bytes after EPOLLOUT; false if the peer is gone.
    bool flush();
    bool hasPendingOutput() const { return m_outPos < m_out.size(); }
    // The host pid of the peer (SO_PEERCRED), or -1.
    int peerPid() const;

    std::uint64_t threadKey = 0;  // the ThreadRecord this connection belongs to (0 before Hello)
    bool saidHello = false;       // a valid Hello came (the thread may still wait for its creator)
    // While the connection waits for its Hello: its place among those (oldest first; 0 once it
    // said Hello) and the wall-clock moment it is closed unless it has.
    std::uint64_t waitSerial = 0;
    std::chrono::steady_clock::time_point helloDeadline{};
    // A thread's connection that said Hello before its creator's CreateThread: the process
    // that keeps it among its early threads (0 for none) and the serial it keeps it under.
    std::uint32_t earlyProcess = 0;
    std::uint64_t earlySerial = 0;

private:
    int m_fd;
    std::vector<std::uint8_t> m_in;
    std::vector<std::uint8_t> m_out;
    std::size_t m_outPos = 0;
};

}  // namespace unitkernel
