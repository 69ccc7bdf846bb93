// Connections to the unit's socket that never say Hello: anyone who can reach the socket can
// open them. Each may hold no more than a Hello, at most 64 wait at once, and each is closed a
// second (of wall time) after it came, while the programs of the unit go on starting and
// answering. Real sockets against a kernel on the virtual clock, whose unit time and trace the
// strangers must not touch.
#include "KernelFixture.h"

#include <protocol/Messages.h>
#include <protocol/PayloadBounds.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t kStrangers = 300;
constexpr std::size_t kMaxWaiting = 64;
constexpr std::size_t kMaxHelloFrame = protocol::FrameHeader::kSize + protocol::kMaxHelloPayload;

// What a stranger sends once it is connected.
enum class Sends { Nothing, HelloButItsLastByte, BigFrameButItsLastByte };

std::vector<std::uint8_t> bytesFor(Sends what)
{
    if (what == Sends::Nothing)
        return {};
    if (what == Sends::HelloButItsLastByte) {
        protocol::HelloRequest hello;
        hello.token.assign(protocol::kMaxToken, 't');
        hello.threadSerial = 7;
        std::vector<std::uint8_t> frame = protocol::encodeFrame(hello);
        frame.pop_back();
        return frame;
    }
    std::vector<std::uint8_t> frame(protocol::FrameHeader::kSize + protocol::kMaxFramePayload - 1, 'x');
    protocol::FrameHeader{protocol::kMaxFramePayload, static_cast<std::uint16_t>(protocol::Op::Hello), 0}.writeTo(
        frame.data());
    return frame;
}

class Strangers : public KernelFixture {
protected:
    void TearDown() override
    {
        for (const Stranger& s : strangers)
            close(s.fd);
        KernelFixture::TearDown();
    }

    struct Stranger {
        int fd = -1;
        std::size_t sent = 0;
        bool refused = false;  // the kernel closed it while it was still sending
    };

    // Connects `n` strangers that each send `what`, running the kernel whenever the socket's
    // queue is full or a stranger's bytes do not fit, and checks the kernel's bounds each time.
    void Connect(std::size_t n, Sends what)
    {
        const std::vector<std::uint8_t> bytes = bytesFor(what);
        for (std::size_t i = 0; i < n; ++i) {
            Stranger s;
            s.fd = ConnectOne();
            ASSERT_GE(s.fd, 0) << "the socket's queue never drained";
            strangers.push_back(s);
            SendAll(strangers.back(), bytes);
            RunAndCheckBounds();
        }
    }

    int ConnectOne()
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, kernel->socketPath().c_str(), sizeof addr.sun_path - 1);
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
                return fd;
            close(fd);
            if (errno != EAGAIN)
                return -1;
            RunAndCheckBounds();  // the queue is full until the kernel accepts
        }
        return -1;
    }

    void SendAll(Stranger& s, const std::vector<std::uint8_t>& bytes)
    {
        while (s.sent < bytes.size() && !s.refused) {
            const ssize_t n = send(s.fd, bytes.data() + s.sent, bytes.size() - s.sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                s.sent += static_cast<std::size_t>(n);
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                RunAndCheckBounds();
            else
                s.refused = true;
        }
    }

    void RunAndCheckBounds()
    {
        kernel->runUntilIdle();
        const unitkernel::ConnectionStats stats = kernel->connectionStats();
        peakWaiting = std::max(peakWaiting, stats.waitingForHello);
        peakBuffered = std::max(peakBuffered, stats.bufferedBytes);
    }

    // Runs the kernel until pred() holds, for at most `limit` of wall time (a liveness bound).
    bool RunUntil(const std::function<bool()>& pred, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            RunAndCheckBounds();
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // True once the kernel has closed every stranger: each reads the end of its stream.
    bool AllClosedByTheKernel()
    {
        for (const Stranger& s : strangers) {
            std::uint8_t byte = 0;
            const ssize_t n = recv(s.fd, &byte, 1, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return false;
            if (n > 0)
                ADD_FAILURE() << "the kernel answered a connection that never said Hello";
        }
        return true;
    }

    std::size_t LogLinesWith(const std::string& part) const
    {
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    std::vector<Stranger> strangers;
    std::size_t peakWaiting = 0;
    std::size_t peakBuffered = 0;
};

}  // namespace

// A frame header announcing more than a Hello can be is refused at once: the kernel reads its
// 8 bytes and closes the connection, holding none of the megabyte that follows.
TEST_F(Strangers, AFrameLargerThanAHelloIsRefusedAtItsHeader)
{
    Connect(kStrangers, Sends::BigFrameButItsLastByte);
    ASSERT_TRUE(RunUntil([&] { return kernel->connectionStats().open == 0 && AllClosedByTheKernel(); }));
    EXPECT_LE(peakWaiting, kMaxWaiting);
    EXPECT_LE(peakBuffered, kMaxWaiting * kMaxHelloFrame);
    for (const Stranger& s : strangers)
        EXPECT_LT(s.sent, bytesFor(Sends::BigFrameButItsLastByte).size());  // the kernel stopped reading
    EXPECT_EQ(LogLinesWith("did not start with a valid Hello was closed (a frame of " +
                           std::to_string(protocol::kMaxFramePayload) + " bytes where at most " +
                           std::to_string(protocol::kMaxHelloPayload) + " may come)"),
              kStrangers);
    EXPECT_EQ(kernel->now(), 0u);
    EXPECT_TRUE(trace.empty());
}

class StrangersThatWait : public Strangers, public ::testing::WithParamInterface<Sends> {};

// Strangers that send nothing, or a Hello without its last byte, wait at most 64 at once (a new
// one closes the oldest) and are closed at their deadline, without a unit millisecond passing.
TEST_P(StrangersThatWait, AreClosedAtTheirDeadlineAndNeverMoreThan64Wait)
{
    Connect(kStrangers, GetParam());
    EXPECT_LE(kernel->connectionStats().waitingForHello, kMaxWaiting);
    ASSERT_TRUE(RunUntil([&] { return kernel->connectionStats().open == 0 && AllClosedByTheKernel(); }));
    const unitkernel::ConnectionStats stats = kernel->connectionStats();
    EXPECT_EQ(stats.closedLate + stats.closedForRoom, kStrangers);
    EXPECT_GT(stats.closedForRoom, 0u);
    EXPECT_GT(stats.closedLate, 0u);
    EXPECT_EQ(stats.bufferedBytes, 0u);
    EXPECT_LE(peakWaiting, kMaxWaiting);
    EXPECT_LE(peakBuffered, kMaxWaiting * kMaxHelloFrame);
    EXPECT_GE(LogLinesWith("kernel: closed "), 1u);
    EXPECT_GE(LogLinesWith("that did not say Hello within 1 s"), 1u);
    // One line when the places fill and one when the last stranger is gone, not one a connection.
    const std::size_t episodes = LogLinesWith("connections wait for their Hello; the oldest is closed for each new one");
    EXPECT_GE(episodes, 1u);
    EXPECT_EQ(LogLinesWith("closed to make room for newer ones"), episodes);
    EXPECT_EQ(kernel->now(), 0u);
    EXPECT_TRUE(trace.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrangersThatWait,
                         ::testing::Values(Sends::Nothing, Sends::HelloButItsLastByte),
                         [](const ::testing::TestParamInfo<Sends>& info) {
                             return info.param == Sends::Nothing ? std::string("SendingNothing")
                                                                 : std::string("SendingAHelloButItsLastByte");
                         });

// While strangers fill every place, programs start, their threads connect, and they send and
// answer as always: a connection that says Hello at once is never the oldest for long.
TEST_F(Strangers, ProgramsStartAndSendWhileTheyWait)
{
    Connect(kStrangers, Sends::HelloButItsLastByte);
    ASSERT_GT(kernel->connectionStats().waitingForHello, 0u);
    run("R.exe", "receiver R");
    Connect(kStrangers, Sends::Nothing);
    run("S.exe", "sendpost R");
    EXPECT_EQ(logOf("S.exe"), (Rows{"sendpost done 0"}));
    run("Threads.exe", "threads");
    kernel->advance(100);
    EXPECT_EQ(logOf("Threads.exe"), (Rows{"created 1", "t2", "after raise 100", "t1", "t1 done", "joined 0 code 42",
                                         "t2 code 7"}));
    EXPECT_EQ(kernel->send("unit", kernel->findWindow("R"), 1031, 0, 0), 31);
    EXPECT_LE(peakWaiting, kMaxWaiting);
    ASSERT_TRUE(RunUntil([&] { return kernel->connectionStats().waitingForHello == 0; }));
    EXPECT_EQ(kernel->send("unit", kernel->findWindow("R"), 1031, 0, 0), 31);
}
