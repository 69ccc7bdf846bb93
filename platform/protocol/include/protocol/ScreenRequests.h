// The requests of the screen (shared screen, visible regions, painting, input), in the same
// notation as ProtocolList.h, which includes them at the end of the request list.
//
// The screen itself is not sent over the socket: the kernel keeps it in a file of the unit's
// private runtime folder that every program maps (ScreenMemoryHeader below, then the pixels).
// Regions travel as Bytes: packed ScreenWireRect records (four little-endian i32 each).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#define UNIT_SCREEN_REQUESTS(X)                                                                       \
    X(ScreenOpen)                                                                                     \
    X(ScreenWindow)                                                                                   \
    X(ScreenBeginPaint)                                                                               \
    X(ScreenInvalidate)                                                                               \
    X(ScreenUpdateRect)

namespace protocol {

// A window's visible region with several thousand pieces is already absurd; more is refused.
inline constexpr std::uint32_t kMaxRegionRects = 16384;
inline constexpr std::uint32_t kMaxRegionBytes = kMaxRegionRects * 16;

}  // namespace protocol

// Where the screen file is and how its pixels are laid out. `size` is the whole file.
#define ScreenOpen_REQUEST(F)
#define ScreenOpen_REPLY(F)                                                                           \
    F(Bool, ok, 0)                                                                                    \
    F(Str, path, protocol::kMaxPath)                                                                  \
    F(U32, width, 0) F(U32, height, 0) F(U32, stride, 0) F(U64, pixelOffset, 0) F(U64, size, 0)
// What a window DC needs: whether the window exists, its client origin on the screen and its
// visible region (screen coordinates), as of layout generation `generation`. hwnd 0 is the
// whole screen.
#define UNIT_SCREEN_WINDOW_FIELDS(F)                                                                  \
    F(Bool, exists, 0)                                                                                \
    F(I32, originX, 0)                                                                                \
    F(I32, originY, 0) F(U64, generation, 0) F(Bytes, visible, protocol::kMaxRegionBytes)
#define ScreenWindow_REQUEST(F) F(U64, hwnd, 0)
#define ScreenWindow_REPLY(F) UNIT_SCREEN_WINDOW_FIELDS(F)
// Takes the update region (client coordinates) of a window of the calling thread and validates
// it; `erase` tells whether erasing was asked for. The window fields spare the paint DC a
// second request. ok is false for a window of another thread or none.
#define ScreenBeginPaint_REQUEST(F) F(U64, hwnd, 0)
#define ScreenBeginPaint_REPLY(F)                                                                     \
    F(Bool, ok, 0) F(Bool, erase, 0) F(Bytes, update, protocol::kMaxRegionBytes) UNIT_SCREEN_WINDOW_FIELDS(F)
// op 0 InvalidateRect, 1 ValidateRect; without a rectangle the whole client area. hwnd 0
// invalidates every window (the whole screen).
#define ScreenInvalidate_REQUEST(F)                                                                   \
    F(U64, hwnd, 0)                                                                                   \
    F(Enum, op, 1)                                                                                    \
    F(Bool, hasRect, 0) F(I32, left, 0) F(I32, top, 0) F(I32, right, 0) F(I32, bottom, 0) F(Bool, erase, 0)
#define ScreenInvalidate_REPLY(F) F(Bool, ok, 0)
// The bounds of the update region (client coordinates); empty is all zero.
#define ScreenUpdateRect_REQUEST(F) F(U64, hwnd, 0)
#define ScreenUpdateRect_REPLY(F)                                                                     \
    F(Bool, ok, 0) F(Bool, erase, 0) F(I32, left, 0) F(I32, top, 0) F(I32, right, 0) F(I32, bottom, 0)

namespace protocol {

// The start of the shared screen file. Both counters are read and written without requests,
// through std::atomic_ref: programs compare `layoutGeneration` before each drawing call to know
// whether their clip is still right, and add one to `drawSerial` whenever they are about to draw
// on the screen.
struct ScreenMemoryHeader {
    static constexpr std::uint32_t kMagic = 0x52435355;  // "USCR"
    static constexpr std::uint32_t kVersion = 1;

    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t stride;  // bytes per row
    std::uint32_t reserved;
    std::uint64_t pixelOffset;  // from the start of the file, page aligned
    alignas(8) std::uint64_t layoutGeneration;
    alignas(8) std::uint64_t drawSerial;

    std::atomic_ref<std::uint64_t> generation() { return std::atomic_ref<std::uint64_t>(layoutGeneration); }
    std::atomic_ref<std::uint64_t> draws() { return std::atomic_ref<std::uint64_t>(drawSerial); }
};
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free, "the counters are shared between processes");
static_assert(std::atomic_ref<std::uint64_t>::required_alignment <= 8);

struct ScreenWireRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

inline std::vector<std::uint8_t> packRects(std::span<const ScreenWireRect> rects)
{
    std::vector<std::uint8_t> out;
    std::size_t count = std::min<std::size_t>(rects.size(), kMaxRegionRects);
    out.reserve(count * 16);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::int32_t v : {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom}) {
            auto u = static_cast<std::uint32_t>(v);
            for (int b = 0; b < 4; ++b)
                out.push_back(static_cast<std::uint8_t>(u >> (8 * b)));
        }
    }
    return out;
}

// False when the bytes are not a whole number of rectangles.
inline bool unpackRects(std::span<const std::uint8_t> bytes, std::vector<ScreenWireRect>& out)
{
    out.clear();
    if (bytes.size() % 16 != 0)
        return false;
    out.reserve(bytes.size() / 16);
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        std::int32_t v[4];
        for (int k = 0; k < 4; ++k) {
            std::uint32_t u = 0;
            for (int b = 0; b < 4; ++b)
                u |= static_cast<std::uint32_t>(bytes[at + 4 * k + b]) << (8 * b);
            v[k] = static_cast<std::int32_t>(u);
        }
        out.push_back(ScreenWireRect{v[0], v[1], v[2], v[3]});
    }
    return true;
}

}  // namespace protocol
