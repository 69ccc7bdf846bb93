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

}  // namespace protocol
