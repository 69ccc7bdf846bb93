// Turns the backend's screen into frame messages: a delta (the changed rectangles) whenever the
// pixels change, and a key frame (the whole screen) for a browser that joins or fell behind.
// Thread-safe; poll() is called by the live feed's timer, keyFrame() by any session.
#pragma once

#include "console/ConsoleBackend.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace unitconsole {

struct EncodedFrame {
    std::uint32_t number = 0;  // this frame's number; numbers start at 1 and grow by one
    bool key = false;          // true: the whole screen, drawable whatever the browser showed
    std::shared_ptr<const std::string> bytes;  // the FramePacket message
};

class ScreenPump {
public:
    // A frame bigger than this is taken for a broken backend and not sent.
    static constexpr int kMaxSide = 4096;

    explicit ScreenPump(ConsoleBackend& backend);

    // The next frame when the pixels changed since the last one: a delta that applies to frame
    // number - 1, or a key frame when the screen size changed.
    std::optional<EncodedFrame> poll();
    // The current screen as a key frame; empty bytes when the backend has given no screen yet.
    EncodedFrame keyFrame();
    // Width and height of the last frame, 0 x 0 before the first.
    std::pair<int, int> size() const;

private:
    bool takeScreen();
    EncodedFrame encodeKeyFrame();

    ConsoleBackend& m_backend;
    mutable std::mutex m_mutex;
    ScreenFrame m_incoming;
    std::vector<std::uint32_t> m_shown;  // pixels of frame m_number, top byte cleared
    int m_width = 0;
    int m_height = 0;
    std::uint64_t m_serial = 0;
    std::uint32_t m_number = 0;
    std::shared_ptr<const std::string> m_keyBytes;  // key frame of m_number, made on demand
};

}  // namespace unitconsole
