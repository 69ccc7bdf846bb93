// The 8-byte header in front of every request and reply on a unit connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace protocol {

struct FrameHeader {
    static constexpr std::size_t kSize = 8;

    std::uint32_t length = 0;  // payload bytes after the header
    std::uint16_t op = 0;      // the request's Op; a reply carries the op of its request
    std::uint16_t reserved = 0;

    void writeTo(std::uint8_t* out) const;
    // Reads a header from exactly kSize bytes; nothing when the length is out of bounds or
    // the reserved field is not zero.
    static std::optional<FrameHeader> read(std::span<const std::uint8_t> bytes);
};

// The op of the one frame that is not a reply: with spin waits on (the real clock), the kernel
// sends it, without payload, when a request will not be answered soon (the thread now waits for
// a message, an object, a sleep or a start), so that the thread stops looking for the answer
// and sleeps. The answer follows later as usual. No request has this op.
inline constexpr std::uint16_t kWaitingNoticeOp = 0xFFFF;

// The other such frame: the longest the thread should look for a frame from now on, in µs
// (4 bytes, little-endian; 0: sleep at once), sent in front of an answer or a waiting notice
// when it changed, mostly because every CPU the unit runs on has become busy (or free again).
// Until the first one, the spin time of the Hello answer holds.
inline constexpr std::uint16_t kSpinNoticeOp = 0xFFFE;
inline constexpr std::uint32_t kSpinNoticeLength = 4;

}  // namespace protocol
