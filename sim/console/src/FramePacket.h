// The binary WebSocket message that carries screen pixels to the browser (decoded by
// web/js/screen.js). Little-endian:
//
//   offset 0   "UF" (0x55 0x46), version 1, flags (bit 0: key frame, the whole screen)
//   offset 4   u16 screen width, u16 screen height
//   offset 8   u32 frame number (the console's own count), u16 rectangle count, u16 0
//   then for each rectangle: u16 x, y, width, height, u32 PNG length, the PNG bytes
//
// The browser decodes every PNG of a message before drawing any, so a frame never shows half
// old, half new.
#pragma once

#include "ScreenRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace unitconsole {

class FramePacket {
public:
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::uint8_t kKeyFrame = 1;
    static constexpr std::size_t kHeaderBytes = 16;
    static constexpr std::size_t kRectHeaderBytes = 12;

    FramePacket(int screenWidth, int screenHeight, std::uint32_t frameNumber, bool keyFrame);

    void addRect(const ScreenRect& rect, const std::vector<std::uint8_t>& png);
    // The message; the rectangle count is filled in.
    std::string finish();

private:
    void put16(std::size_t at, unsigned value);
    void append16(unsigned value);
    void append32(std::uint32_t value);

    std::string m_bytes;
    unsigned m_rects = 0;
};

}  // namespace unitconsole
