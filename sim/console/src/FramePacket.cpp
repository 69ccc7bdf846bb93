/*
 * Builds the message by appending little-endian fields to one byte string. The constructor writes
 * the header with a rectangle count of zero, addRect() appends each rectangle, and finish() fills
 * in the count, known only then. finish() moves the buffer out, so it has to be the last call.
 */
#include "FramePacket.h"

namespace unitconsole {

FramePacket::FramePacket(int screenWidth, int screenHeight, std::uint32_t frameNumber, bool keyFrame)
{
    m_bytes.reserve(1024);
    m_bytes += 'U';
    m_bytes += 'F';
    m_bytes += static_cast<char>(kVersion);
    m_bytes += static_cast<char>(keyFrame ? kKeyFrame : 0);
    append16(static_cast<unsigned>(screenWidth));
    append16(static_cast<unsigned>(screenHeight));
    append32(frameNumber);
    append16(0);  // rectangle count, set by finish()
    append16(0);
}

void FramePacket::addRect(const ScreenRect& rect, const std::vector<std::uint8_t>& png)
{
    append16(static_cast<unsigned>(rect.x));
    append16(static_cast<unsigned>(rect.y));
    append16(static_cast<unsigned>(rect.width));
    append16(static_cast<unsigned>(rect.height));
    append32(static_cast<std::uint32_t>(png.size()));
    m_bytes.append(reinterpret_cast<const char*>(png.data()), png.size());
    ++m_rects;
}

std::string FramePacket::finish()
{
    // The count sits after four bytes of signature, version and flags, four of screen size and
    // four of frame number.
    put16(12, m_rects);
    return std::move(m_bytes);
}

void FramePacket::put16(std::size_t at, unsigned value)
{
    m_bytes[at] = static_cast<char>(value & 0xFFu);
    m_bytes[at + 1] = static_cast<char>((value >> 8) & 0xFFu);
}

void FramePacket::append16(unsigned value)
{
    m_bytes += static_cast<char>(value & 0xFFu);
    m_bytes += static_cast<char>((value >> 8) & 0xFFu);
}

void FramePacket::append32(std::uint32_t value)
{
    // Low half first: 0x00012345 is stored as 45 23 01 00.
    append16(value & 0xFFFFu);
    append16(value >> 16);
}

}  // namespace unitconsole
