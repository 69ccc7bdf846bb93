// A misbehaving unit program for the kernel tests. It first tries a connection with a wrong
// token, then connects properly and sends one malformed request, chosen by its command line
// (it learns it from the Hello reply): the kernel must cut it off and carry on.
#include <protocol/Messages.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

int connectToUnit()
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, std::getenv("UNIT_SOCKET"), sizeof addr.sun_path - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        std::exit(10);
    return fd;
}

void sendAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        std::exit(11);
}

bool readReply(int fd, std::vector<std::uint8_t>& payload)
{
    std::uint8_t header[8];
    if (recv(fd, header, 8, MSG_WAITALL) != 8)
        return false;
    auto h = protocol::FrameHeader::read(std::span<const std::uint8_t>(header, 8));
    if (!h)
        return false;
    payload.resize(h->length);
    return h->length == 0 || recv(fd, payload.data(), h->length, MSG_WAITALL) == static_cast<ssize_t>(h->length);
}

std::vector<std::uint8_t> frame(std::uint16_t op, const std::vector<std::uint8_t>& payload, std::uint16_t reserved = 0)
{
    std::vector<std::uint8_t> out(8);
    protocol::FrameHeader h;
    h.length = static_cast<std::uint32_t>(payload.size());
    h.op = op;
    h.reserved = reserved;
    h.writeTo(out.data());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<std::uint8_t> malformed(const std::string& kind)
{
    using protocol::Op;
    std::vector<std::uint8_t> payload;
    protocol::WireWriter w(payload);
    if (kind == "header")
        return frame(static_cast<std::uint16_t>(Op::Sleep), {0, 0, 0, 0}, 7);
    if (kind == "unknown")
        return frame(999, {});
    if (kind == "longstring") {
        w.putU32(protocol::kMaxDebugText + 1);
        payload.resize(payload.size() + protocol::kMaxDebugText + 1, 'x');
        return frame(static_cast<std::uint16_t>(Op::DebugOutput), payload);
    }
    if (kind == "enum") {
        w.putU64(0);
        w.putU32(99);  // EventControl op beyond 2
        return frame(static_cast<std::uint16_t>(Op::EventControl), payload);
    }
    if (kind == "trailing") {
        w.putU32(5);
        w.putU32(5);
        return frame(static_cast<std::uint16_t>(Op::Sleep), payload);
    }
    if (kind == "truncated")
        return frame(static_cast<std::uint16_t>(Op::Sleep), {1, 2});
    if (kind == "count") {
        w.putU32(protocol::kMaxWaitHandles + 1);
        for (std::uint32_t i = 0; i <= protocol::kMaxWaitHandles; ++i)
            w.putU64(i);
        w.putBool(false);
        w.putU32(0);
        w.putBool(false);
        return frame(static_cast<std::uint16_t>(Op::Wait), payload);
    }
    if (kind == "bool") {
        w.putBool(false);
        w.putStr("x");
        payload.push_back(2);  // initialOwner neither 0 nor 1
        return frame(static_cast<std::uint16_t>(Op::CreateMutex), payload);
    }
    if (kind == "hello") {
        protocol::HelloRequest again;
        again.token = "again";
        return protocol::encodeFrame(again);
    }
    if (kind == "reply") {  // answering a sent message it never got
        protocol::PumpRequest pump;
        pump.replyId = 12345;
        return protocol::encodeFrame(pump);
    }
    return frame(0, {});
}

// CreateThread for the thread of `serial`, its result logged as "<label> ok|failed error N".
int createThreadAndLog(int fd, std::uint64_t serial, const std::string& label)
{
    protocol::CreateThreadRequest create;
    create.serial = serial;
    sendAll(fd, protocol::encodeFrame(create));
    std::vector<std::uint8_t> payload;
    protocol::CreateThreadReply reply;
    if (!readReply(fd, payload) || !protocol::decodePayload(payload, reply))
        return 14;
    protocol::DebugOutputRequest note;
    note.text = label + " " + (reply.ok ? "ok" : "failed") + " error " + std::to_string(reply.error);
    sendAll(fd, protocol::encodeFrame(note));
    return readReply(fd, payload) ? 0 : 15;
}

// A thread connects and says Hello before its creator's CreateThread, then leaves at once; the
// CreateThread for it comes after. The kernel must not bind the thread to the connection it
// already closed.
int earlyThreadThatLeaves(int fd)
{
    int early = connectToUnit();
    protocol::HelloRequest hello;
    hello.token = std::getenv("UNIT_TOKEN");
    hello.threadSerial = 5;
    sendAll(early, protocol::encodeFrame(hello));
    close(early);
    usleep(500 * 1000);  // time for the kernel to see the Hello and the end
    return createThreadAndLog(fd, 5, "create thread");
}

// A thread of one of the unit's own programs that is slow to say its Hello (the host did not
// schedule it for a moment): longer than a stranger may wait, well within the own programs' grace.
int slowThreadHello(int fd)
{
    int slow = connectToUnit();
    usleep(1500 * 1000);
    protocol::HelloRequest hello;
    hello.token = std::getenv("UNIT_TOKEN");
    hello.threadSerial = 6;
    sendAll(slow, protocol::encodeFrame(hello));
    return createThreadAndLog(fd, 6, "slow thread");
}

}  // namespace

int main()
{
    // A stranger: the kernel must refuse the connection.
    int stranger = connectToUnit();
    protocol::HelloRequest bad;
    bad.token = "not-the-token";
    sendAll(stranger, protocol::encodeFrame(bad));
    std::vector<std::uint8_t> payload;
    bool answered = readReply(stranger, payload);
    close(stranger);

    int fd = connectToUnit();
    protocol::HelloRequest hello;
    hello.token = std::getenv("UNIT_TOKEN");
    sendAll(fd, protocol::encodeFrame(hello));
    protocol::HelloReply reply;
    if (!readReply(fd, payload) || !protocol::decodePayload(payload, reply))
        return 12;
    protocol::DebugOutputRequest note;
    note.text = std::string("stranger answered ") + (answered ? "yes" : "no");
    sendAll(fd, protocol::encodeFrame(note));
    if (!readReply(fd, payload))
        return 13;
    if (reply.commandLine == "earlythread")
        return earlyThreadThatLeaves(fd);
    if (reply.commandLine == "slowhello")
        return slowThreadHello(fd);
    sendAll(fd, malformed(reply.commandLine));
    // The kernel kills us; if it answered instead, say so.
    if (readReply(fd, payload))
        std::printf("the kernel answered a malformed request\n");
    return 0;
}
