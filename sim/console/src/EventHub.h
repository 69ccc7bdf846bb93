// Collects the unit's live output (trace, debug log, sounds) from the backend and hands it to
// the browsers in batches: one message per stream every 50 ms instead of one per line, which a
// trace storm of thousands of lines a second would otherwise turn into as many WebSocket
// messages. The most recent lines are kept for a browser that connects later.
#pragma once

#include "console/ConsoleListener.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace unitconsole {

using Message = std::shared_ptr<const std::string>;

class EventHub : public ConsoleListener {
public:
    static constexpr std::size_t kKeepTrace = 5000;
    static constexpr std::size_t kKeepLog = 2000;
    // Lines of one stream in one batch; a faster stream is thinned to its newest lines.
    static constexpr std::size_t kMaxBatch = 2000;
    static constexpr std::size_t kMaxSounds = 32;
    // Touch stamps in one batch; a drag makes about one move per 16 ms.
    static constexpr std::size_t kMaxTouches = 256;

    void traceLine(const std::string& line) override;
    void logLine(const std::string& line) override;
    void sound(const SoundEvent& event) override;
    void touched(TouchKind kind, int x, int y, std::uint64_t unitMs) override;

    // JSON messages with what arrived since the last call ("trace", "log", "sound", "touched").
    std::vector<Message> takeNews();
    // Forgets the news without sending it (when the first browser joins, the backlog already
    // holds the lines, and old sounds should not play).
    void skipNews();
    // The kept lines, for a browser that just connected ("trace" and "log" with "backlog"; none
    // for a stream without lines).
    std::vector<Message> backlog() const;

private:
    struct Stream {
        std::deque<std::string> lines;
        std::size_t keep = 0;
        std::uint64_t total = 0;  // lines ever added
        std::uint64_t sent = 0;   // lines handed out by takeNews (or skipped)
        void add(const std::string& line);
    };

    static Message batch(const char* type, Stream& stream);
    Message touchBatch();
    static Message lines(const char* type, const Stream& stream, std::size_t begin, std::size_t end,
                         std::uint64_t skipped, bool backlog);

    mutable std::mutex m_mutex;
    Stream m_trace{{}, kKeepTrace};
    Stream m_log{{}, kKeepLog};
    std::vector<SoundEvent> m_sounds;
    struct Touch {
        TouchKind kind;
        int x;
        int y;
        std::uint64_t unitMs;
    };
    std::vector<Touch> m_touches;
};

}  // namespace unitconsole
