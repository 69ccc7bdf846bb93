// One thread's connection to the unit kernel.
#pragma once

#include <protocol/Messages.h>
#include <protocol/SpinHistory.h>

#include <chrono>

#include <cstdint>
#include <string>
#include <memory>
#include <optional>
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
    // Looks for bytes without sleeping for up to `spinUs`; false when none came.
    bool fillWithoutSleeping(std::uint32_t spinUs);
    // Reads the header of the answer to the current call (nothing when it is not a valid
    // header), taking the notices in front of it; false when the connection failed.
    bool readAnswerHeader(std::optional<protocol::FrameHeader>& h);
    bool takeSpinNotice();
    // The history of the wait going on: the answer itself, or its end after a waiting notice.
    protocol::SpinHistory& waitHistory() { return m_answerLate ? m_lateAnswers : m_answers; }
    // The wait that began at `since` has ended: noted in its history, and the next begins now.
    void waitEnded(std::chrono::steady_clock::time_point& since);

    int m_fd;
    // Spin waits (real clock). The longest look is the Hello answer's (0: sleep at once, as
    // before that answer); the kernel's spin notices lower it to 0 and back while every CPU
    // is busy. Each kind of wait is looked through only while its recent ones were short.
    std::uint32_t m_spinLimitUs = 0;
    std::uint32_t m_spinUs = 0;
    bool m_spinTold = false;  // a spin notice came before the Hello answer
    protocol::SpinHistory m_answers;
    protocol::SpinHistory m_lateAnswers{false};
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
