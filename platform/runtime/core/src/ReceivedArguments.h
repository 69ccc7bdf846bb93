// The receiver's side of a sent message whose data travelled with it: the window procedure is
// handed pointers to copies that live for the call (a WM_COPYDATA record, a WM_SETTEXT text, a
// WM_GETTEXT buffer, the window manager's WINDOWPOS), and what it leaves in them goes back
// with its answer.
#pragma once

#include <protocol/Messages.h>

#include <ce/windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ceruntime {

class ReceivedArguments {
public:
    explicit ReceivedArguments(const protocol::Delivery& d);
    ReceivedArguments(const ReceivedArguments&) = delete;
    ReceivedArguments& operator=(const ReceivedArguments&) = delete;

    WPARAM wParam() const { return m_wParam; }
    LPARAM lParam() const { return m_lParam; }
    // The bytes that go back with the answer (empty for most messages).
    std::vector<std::uint8_t> reply() const;

private:
    void takeMarshalled(const protocol::Delivery& d);

    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    COPYDATASTRUCT m_copyData{};
    std::string m_text;
    std::vector<char> m_buffer;
    bool m_windowPos = false;
    bool m_textOut = false;
    WINDOWPOS m_pos{};
};

}  // namespace ceruntime
