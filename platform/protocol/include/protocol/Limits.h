// Bounds of the kernel <-> client protocol. The decoder refuses anything beyond them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace protocol {

inline constexpr std::uint32_t kMaxToken = 64;
inline constexpr std::uint32_t kMaxName = 260;
inline constexpr std::uint32_t kMaxPath = 1024;
inline constexpr std::uint32_t kMaxTitle = 4096;
inline constexpr std::uint32_t kMaxCommandLine = 32768;
inline constexpr std::uint32_t kMaxDebugText = 65536;
inline constexpr std::uint32_t kMaxCopyData = 1u << 20;  // WM_COPYDATA payloads up to 1 MiB
inline constexpr std::uint32_t kMaxWaitHandles = 64;
inline constexpr std::uint32_t kMaxProcesses = 4096;
inline constexpr std::uint32_t kMaxWindows = 65536;

// A frame is a FrameHeader followed by `length` payload bytes.
inline constexpr std::uint32_t kMaxFramePayload = kMaxCopyData + 64 * 1024;

}  // namespace protocol
