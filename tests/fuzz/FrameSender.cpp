// A unit program that speaks garbage: it connects to the unit like any program (Hello with its
// token), then sends the bytes of the file its command line names exactly as they are, as if
// they were request frames, closes its sending side and reads whatever comes back until the
// kernel closes the connection. The kernel must cut it off or serve it, and carry on.
#include <protocol/Messages.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

int ConnectToUnit()
{
    const char* path = std::getenv("UNIT_SOCKET");
    if (path == nullptr) {
        std::exit(10);
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path, sizeof addr.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::exit(10);
    }
    return fd;
}

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadFrame(int fd, std::vector<std::uint8_t>& payload)
{
    std::uint8_t header[protocol::FrameHeader::kSize];
    if (recv(fd, header, sizeof header, MSG_WAITALL) != static_cast<ssize_t>(sizeof header)) {
        return false;
    }
    const auto h = protocol::FrameHeader::read(std::span<const std::uint8_t>(header, sizeof header));
    if (!h) {
        return false;
    }
    payload.resize(h->length);
    return h->length == 0 || recv(fd, payload.data(), h->length, MSG_WAITALL) == static_cast<ssize_t>(h->length);
}

}  // namespace

int main()
{
    const int fd = ConnectToUnit();
    protocol::HelloRequest hello;
    const char* token = std::getenv("UNIT_TOKEN");
    hello.token = token != nullptr ? token : "";
    std::vector<std::uint8_t> payload;
    protocol::HelloReply reply;
    if (!SendAll(fd, protocol::encodeFrame(hello)) || !ReadFrame(fd, payload) ||
        !protocol::decodePayload(payload, reply)) {
        return 12;
    }
    std::ifstream in(reply.commandLine, std::ios::binary);
    const std::vector<std::uint8_t> garbage((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SendAll(fd, garbage);
    shutdown(fd, SHUT_WR);
    while (ReadFrame(fd, payload)) {
    }
    close(fd);
    return 0;
}
