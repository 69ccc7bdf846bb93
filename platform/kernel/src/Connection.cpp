/*
 * Moves bytes between a non-blocking socket and two buffers. Input gathers in m_in through
 * readAvailable() until nextFrame() can cut a whole frame off its front; output goes through
 * send() into m_out, and flush() carries on from m_outPos whenever the socket takes more. The
 * object owns the descriptor and closes it when destroyed.
 */
#include "Connection.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace unitkernel {

Connection::~Connection()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool Connection::readAvailable(std::size_t maxBuffered)
{
    std::uint8_t buf[65536];
    while (m_in.size() < maxBuffered) {
        const std::size_t want = std::min(sizeof buf, maxBuffered - m_in.size());
        ssize_t n = recv(m_fd, buf, want, MSG_DONTWAIT);
        if (n > 0) {
            m_in.insert(m_in.end(), buf, buf + n);
            // A short read means the socket was drained for now, which saves a further recv() that
            // would most likely report EAGAIN.
            if (static_cast<std::size_t>(n) < want)
                return true;
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    return true;
}

// False with an empty error means that more bytes are needed. A refused header stays in m_in, so
// calling again reports the same error.
bool Connection::nextFrame(protocol::FrameHeader& header, std::vector<std::uint8_t>& payload, std::string& error,
                           std::uint32_t maxPayload)
{
    error.clear();
    if (m_in.size() < protocol::FrameHeader::kSize)
        return false;
    auto h = protocol::FrameHeader::read(std::span<const std::uint8_t>(m_in.data(), protocol::FrameHeader::kSize));
    if (!h) {
        error = "invalid frame header";
        return false;
    }
    // Checked before waiting for the payload, so an oversized announcement is refused as soon as
    // its header is there.
    if (h->length > maxPayload) {
        error = "a frame of " + std::to_string(h->length) + " bytes where at most " + std::to_string(maxPayload) +
                " may come";
        return false;
    }
    std::size_t total = protocol::FrameHeader::kSize + h->length;
    if (m_in.size() < total)
        return false;
    header = *h;
    payload.assign(m_in.begin() + protocol::FrameHeader::kSize, m_in.begin() + static_cast<std::ptrdiff_t>(total));
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(total));
    return true;
}

bool Connection::send(std::vector<std::uint8_t> frame)
{
    // With everything written the new frame replaces the buffer; otherwise it is appended, so
    // frames leave in the order they were queued.
    if (m_outPos == m_out.size()) {
        m_out = std::move(frame);
        m_outPos = 0;
    } else {
        m_out.insert(m_out.end(), frame.begin(), frame.end());
    }
    return flush();
}

bool Connection::flush()
{
    while (m_outPos < m_out.size()) {
        ssize_t n = ::send(m_fd, m_out.data() + m_outPos, m_out.size() - m_outPos, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            m_outPos += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full socket is no failure: the rest stays queued from m_outPos on, and
        // hasPendingOutput() remains true.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return false;
    }
    m_out.clear();
    m_outPos = 0;
    return true;
}

int Connection::peerPid() const
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return cred.pid;
}

}  // namespace unitkernel
