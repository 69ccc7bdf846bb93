#include "ScreenPump.h"

#include "DirtyRegion.h"
#include "FrameEncoder.h"
#include "FramePacket.h"

namespace unitconsole {

ScreenPump::ScreenPump(ConsoleBackend& backend) : m_backend(backend) {}

std::pair<int, int> ScreenPump::size() const
{
    std::lock_guard lock(m_mutex);
    return {m_width, m_height};
}

// Fetches a newer screen into m_incoming; false when there is none or it is unusable.
bool ScreenPump::takeScreen()
{
    if (!m_backend.copyScreen(m_serial, m_incoming))
        return false;
    m_serial = m_incoming.serial;
    const int w = m_incoming.width;
    const int h = m_incoming.height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        m_incoming.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return false;
    // The top byte carries nothing; clearing it lets whole rows be compared with memcmp.
    for (std::uint32_t& p : m_incoming.pixels)
        p &= 0x00FFFFFFu;
    return true;
}

std::optional<EncodedFrame> ScreenPump::poll()
{
    std::lock_guard lock(m_mutex);
    if (!takeScreen())
        return std::nullopt;
    const bool resized = m_incoming.width != m_width || m_incoming.height != m_height;
    if (resized) {
        m_width = m_incoming.width;
        m_height = m_incoming.height;
        m_shown.swap(m_incoming.pixels);
        ++m_number;
        m_keyBytes.reset();
        return encodeKeyFrame();
    }
    const std::vector<ScreenRect> rects =
        DirtyRegion::find(m_shown.data(), m_incoming.pixels.data(), m_width, m_height);
    if (rects.empty())
        return std::nullopt;  // the serial moved but every pixel is as it was
    m_shown.swap(m_incoming.pixels);
    ++m_number;
    m_keyBytes.reset();
    FramePacket packet(m_width, m_height, m_number, false);
    for (const ScreenRect& rect : rects)
        packet.addRect(rect, FrameEncoder::encodePng(m_shown.data(), m_width, rect));
    return EncodedFrame{m_number, false, std::make_shared<const std::string>(packet.finish())};
}

EncodedFrame ScreenPump::keyFrame()
{
    std::lock_guard lock(m_mutex);
    if (m_number == 0) {
        // Nobody polled yet: take the screen now, so a browser sees it at once.
        if (!takeScreen())
            return {};
        m_width = m_incoming.width;
        m_height = m_incoming.height;
        m_shown.swap(m_incoming.pixels);
        m_number = 1;
    }
    return encodeKeyFrame();
}

EncodedFrame ScreenPump::encodeKeyFrame()
{
    if (!m_keyBytes) {
        FramePacket packet(m_width, m_height, m_number, true);
        packet.addRect({0, 0, m_width, m_height}, FrameEncoder::encodePng(m_shown.data(), m_width, {0, 0, m_width, m_height}));
        m_keyBytes = std::make_shared<const std::string>(packet.finish());
    }
    return EncodedFrame{m_number, true, m_keyBytes};
}

}  // namespace unitconsole
