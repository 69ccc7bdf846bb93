// One client thread's socket: collects request frames and writes replies without blocking the
// kernel (a reply the client does not read yet waits in the out buffer).
#pragma once

#include <protocol/FrameHeader.h>

#include <cstdint>
#include <functional>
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
    // Reads what the socket has. false on EOF or error (the peer is gone).
    bool readAvailable();
    // The next complete frame, if any. `malformed` is set when the header is invalid.
    bool nextFrame(protocol::FrameHeader& header, std::vector<std::uint8_t>& payload, bool& malformed);
    // Queues a frame and writes as much as the socket takes; false if the peer is gone.
    bool send(std::vector<std::uint8_t> frame);
    // Writes queued bytes after EPOLLOUT; false if the peer is gone.
    bool flush();
    bool hasPendingOutput() const { return m_outPos < m_out.size(); }
    // The host pid of the peer (SO_PEERCRED), or -1.
    int peerPid() const;

    std::uint64_t threadKey = 0;  // the ThreadRecord this connection belongs to (0 before Hello)

private:
    int m_fd;
    std::vector<std::uint8_t> m_in;
    std::vector<std::uint8_t> m_out;
    std::size_t m_outPos = 0;
};

}  // namespace unitkernel
