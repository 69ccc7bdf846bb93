#include "ReceivedArguments.h"

#include <protocol/PointerMessages.h>

#include <algorithm>
#include <cstring>

namespace ceruntime {

namespace p = protocol;

ReceivedArguments::ReceivedArguments(const p::Delivery& d)
    : m_message(d.message), m_wParam(static_cast<WPARAM>(d.wParam)), m_lParam(static_cast<LPARAM>(d.lParam))
{
    // The window manager's WM_WINDOWPOSCHANGING/WM_WINDOWPOSCHANGED carry their WINDOWPOS as bytes.
    m_windowPos = (d.flags & p::kDeliverySystem) && d.data.size() == sizeof(WINDOWPOS) &&
                  (d.message == WM_WINDOWPOSCHANGING || d.message == WM_WINDOWPOSCHANGED);
    if (m_windowPos) {
        std::memcpy(&m_pos, d.data.data(), sizeof m_pos);
        m_lParam = reinterpret_cast<LPARAM>(&m_pos);
    } else if (d.marshalled) {
        takeMarshalled(d);
    }
}

void ReceivedArguments::takeMarshalled(const p::Delivery& d)
{
    switch (p::pointerUse(d.message, d.wParam)) {
    case p::PointerUse::CopyData:
        // A copied WM_COPYDATA payload is valid for the call only.
        m_copyData.dwData = static_cast<ULONG_PTR>(d.dwData);
        m_copyData.cbData = static_cast<DWORD>(d.data.size());
        m_copyData.lpData = d.data.empty() ? nullptr : const_cast<std::uint8_t*>(d.data.data());
        m_lParam = reinterpret_cast<LPARAM>(&m_copyData);
        break;
    case p::PointerUse::TextIn:
        m_text.assign(d.data.begin(), d.data.end());
        m_lParam = reinterpret_cast<LPARAM>(m_text.c_str());
        break;
    case p::PointerUse::TextOut:
        // A buffer of wParam chars (the kernel keeps it within the marshalled bound), zeroed so
        // a procedure that writes nothing answers with an empty text.
        m_wParam = std::min<WPARAM>(m_wParam, p::kMaxCopyData);
        m_buffer.assign(m_wParam + 1, '\0');
        m_lParam = reinterpret_cast<LPARAM>(m_buffer.data());
        m_textOut = true;
        break;
    default:
        m_lParam = 0;  // nothing this runtime knows how to hand over
        break;
    }
}

std::vector<std::uint8_t> ReceivedArguments::reply() const
{
    if (m_windowPos && m_message == WM_WINDOWPOSCHANGING) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&m_pos);
        return std::vector<std::uint8_t>(bytes, bytes + sizeof m_pos);
    }
    if (m_textOut && m_wParam > 0) {
        const char* begin = m_buffer.data();
        const char* end = std::find(begin, begin + (m_wParam - 1), '\0');
        return std::vector<std::uint8_t>(begin, end);
    }
    return {};
}

}  // namespace ceruntime
