#include "ThreadConnection.h"

#include "ProcessContext.h"
#include "runtime/KernelLink.h"

#include <ce/winbase.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ceruntime {

namespace {

thread_local ThreadConnection* t_connection = nullptr;

[[noreturn]] void lostKernel(const char* what)
{
    std::fprintf(stderr, "%s: lost the unit kernel (%s)\n", ProcessContext::get().exeName.c_str(), what);
    std::fflush(stderr);
    _exit(112);
}

}  // namespace

ThreadConnection* ThreadConnection::current() { return t_connection; }

void ThreadConnection::setCurrent(ThreadConnection* conn) { t_connection = conn; }

ThreadConnection* ThreadConnection::open(std::uint64_t threadSerial, protocol::HelloReply& hello)
{
    ProcessContext& ctx = ProcessContext::get();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (ctx.socketPath.empty() || ctx.socketPath.size() >= sizeof addr.sun_path)
        return nullptr;
    std::strcpy(addr.sun_path, ctx.socketPath.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto* conn = new ThreadConnection(fd);
    protocol::HelloRequest request;
    request.token = ctx.token;
    request.threadSerial = threadSerial;
    std::vector<std::uint8_t> payload;
    if (!conn->call(protocol::encodeFrame(request), protocol::Op::Hello, payload) ||
        !protocol::decodePayload(payload, hello)) {
        delete conn;
        return nullptr;
    }
    conn->threadId = hello.threadId;
    conn->m_spinLimitUs = hello.spinWaitUs;
    if (!conn->m_spinTold)
        conn->m_spinUs = hello.spinWaitUs;
    return conn;
}

ThreadConnection::~ThreadConnection() { close(); }

void ThreadConnection::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool ThreadConnection::writeAll(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
    return true;
}

bool ThreadConnection::fill()
{
    // Only called once everything received has been taken: the buffer is refilled from its
    // start. It is allocated once and never cleared, since zeroing 64 KiB for every message
    // would cost more than the message.
    if (!m_in)
        m_in = std::make_unique_for_overwrite<std::uint8_t[]>(kReceiveBuffer);
    m_inPos = 0;
    m_inEnd = 0;
    if (m_spinUs > 0 && waitHistory().worthSpinning() && fillWithoutSleeping(m_spinUs))
        return true;
    for (;;) {
        ssize_t r = ::recv(m_fd, m_in.get(), kReceiveBuffer, 0);
        if (r > 0) {
            m_inEnd = static_cast<std::size_t>(r);
            return true;
        }
        if (r < 0 && errno == EINTR)
            continue;
        return false;
    }
}

bool ThreadConnection::fillWithoutSleeping(std::uint32_t spinUs)
{
    // The kernel mostly answers within microseconds; sleeping and being woken for it would cost
    // more than the whole request. A closed connection or an error is left to the blocking recv.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spinUs);
    do {
        ssize_t r = ::recv(m_fd, m_in.get(), kReceiveBuffer, MSG_DONTWAIT);
        if (r > 0) {
            m_inEnd = static_cast<std::size_t>(r);
            return true;
        }
        if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

bool ThreadConnection::readExact(std::uint8_t* out, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        if (m_inPos == m_inEnd && !fill())
            return false;
        std::size_t take = std::min(n - done, m_inEnd - m_inPos);
        std::memcpy(out + done, m_in.get() + m_inPos, take);
        m_inPos += take;
        done += take;
    }
    return true;
}

bool ThreadConnection::call(const std::vector<std::uint8_t>& request, protocol::Op op, std::vector<std::uint8_t>& payload)
{
    if (m_fd < 0)
        return false;
    // Whatever the program printed goes to the debug log before the kernel handles this request.
    std::fflush(stdout);
    std::fflush(stderr);
    if (!writeAll(request)) {
        if (op == protocol::Op::Hello)
            return false;
        lostKernel("write");
    }
    m_answerLate = false;
    std::optional<protocol::FrameHeader> h;
    if (!readAnswerHeader(h)) {
        if (op == protocol::Op::Hello)
            return false;
        lostKernel("read");
    }
    if (!h || h->op != static_cast<std::uint16_t>(op))
        lostKernel("unexpected reply");
    payload.resize(h->length);
    if (!readExact(payload.data(), payload.size()))
        lostKernel("read");
    return true;
}

bool ThreadConnection::readAnswerHeader(std::optional<protocol::FrameHeader>& h)
{
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::uint8_t header[protocol::FrameHeader::kSize];
        if (!readExact(header, sizeof header))
            return false;
        h = protocol::FrameHeader::read(std::span<const std::uint8_t>(header, sizeof header));
        if (h && h->op == protocol::kSpinNoticeOp && h->length == protocol::kSpinNoticeLength) {
            if (!takeSpinNotice())
                return false;
            continue;
        }
        waitEnded(since);
        if (!h || h->op != protocol::kWaitingNoticeOp || h->length != 0)
            return true;
        m_answerLate = true;  // the answer will not come soon: from now on its own history counts
    }
}

bool ThreadConnection::takeSpinNotice()
{
    std::uint8_t value[protocol::kSpinNoticeLength];
    if (!readExact(value, sizeof value))
        return false;
    m_spinUs = value[0] | value[1] << 8 | value[2] << 16 | static_cast<std::uint32_t>(value[3]) << 24;
    m_spinTold = true;
    return true;
}

void ThreadConnection::waitEnded(std::chrono::steady_clock::time_point& since)
{
    // Nothing to learn without spin waits (the virtual clock, before the Hello answer), and
    // while told not to look the kernel sends no waiting notices, so a wait cannot be told
    // from an answer: the histories keep what they knew for when looking is allowed again.
    if (m_spinUs == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    waitHistory().record(now - since, std::chrono::microseconds(m_spinLimitUs));
    since = now;
}

void ThreadConnection::sendOnly(const std::vector<std::uint8_t>& request)
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (m_fd >= 0)
        writeAll(request);
}

// ---- KernelLink ----

bool connected() { return t_connection != nullptr; }

bool callFrame(const std::vector<std::uint8_t>& request, protocol::Op op, std::vector<std::uint8_t>& payload)
{
    ThreadConnection* conn = t_connection;
    if (conn == nullptr) {
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    return conn->call(request, op, payload);
}

void sendOnly(const std::vector<std::uint8_t>& request)
{
    if (ThreadConnection* conn = t_connection)
        conn->sendOnly(request);
}

}  // namespace ceruntime
