// Little-endian fields of Homedeck's binary files, independent of the host's byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace LittleEndian {

// The four bytes may lie at any address, since they are read one at a time. Bytes 78 56 34 12 give
// 0x12345678.
inline std::uint32_t GetUInt32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before its shift, because p[3] promoted to a signed int and
    // shifted by 24 could reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::int32_t GetInt32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(GetUInt32(p));
}

inline void PutInt32(std::uint8_t* p, std::int32_t value)
{
    // Going through unsigned makes the shifts plain bit moves for negative values too: -2 is
    // stored as FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(bits);
    p[1] = static_cast<std::uint8_t>(bits >> 8);
    p[2] = static_cast<std::uint8_t>(bits >> 16);
    p[3] = static_cast<std::uint8_t>(bits >> 24);
}

inline float GetFloat32(const std::uint8_t* p)
{
    const std::uint32_t bits = GetUInt32(p);
    float value;
    // Copying the bits keeps the float's exact pattern without reading an integer through a float
    // pointer.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutFloat32(std::uint8_t* p, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt32(p, static_cast<std::int32_t>(bits));
}

inline std::uint16_t GetUInt16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace LittleEndian
