// One thread's connection to the unit kernel.
#pragma once

#include <protocol/Messages.h>

#include <cstdint>
#include <string>
#include <memory>
#include <vector>

namespace ceruntime {

class ThreadConnection {
public:
    // Connects and says Hello; waits for the kernel's answer, which is the thread's first turn.
    // nullptr when the kernel cannot be reached or refuses.
    static ThreadConnection* open(std::uint64_t threadSerial, protocol::HelloReply& hello);
    // The calling thread's connection, or nullptr.
    static ThreadConnection* current();
    static void setCurrent(ThreadConnection* conn);

    ~ThreadConnection();
    bool call(const std::vector<std::uint8_t>& request, protocol::Op op, std::vector<std::uint8_t>& payload);
    void sendOnly(const std::vector<std::uint8_t>& request);
    void close();

    std::uint32_t threadId = 0;

private:
    explicit ThreadConnection(int fd) : m_fd(fd) {}
    bool writeAll(const std::vector<std::uint8_t>& bytes);
    bool readExact(std::uint8_t* out, std::size_t n);
    bool fill();
    // Looks for bytes without sleeping for up to m_spinWaitUs; false when none came.
    bool fillWithoutSleeping();

    int m_fd;
    // Set from the kernel's Hello answer (0: sleep at once, as before the answer).
    std::uint32_t m_spinWaitUs = 0;
    // The kernel said the answer to the current call will not come soon.
    bool m_answerLate = false;
    // Bytes received and not yet consumed: a reply usually arrives in one piece, so one
    // recv() serves both its header and its payload.
    static constexpr std::size_t kReceiveBuffer = 65536;
    std::unique_ptr<std::uint8_t[]> m_in;  // received bytes [m_inPos, m_inEnd) not yet taken
    std::size_t m_inPos = 0;
    std::size_t m_inEnd = 0;
};

}  // namespace ceruntime
