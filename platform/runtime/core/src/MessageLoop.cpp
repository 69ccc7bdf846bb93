#include "MessageLoop.h"

#include "LocalWindows.h"
#include "ReceivedArguments.h"

#include <cstring>

namespace ceruntime {

ThreadMessageState& messageState()
{
    thread_local ThreadMessageState state;
    return state;
}

LRESULT callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto w = LocalWindows::get().find(hwnd);
    if (!w || w->proc == nullptr)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

namespace {

// The procedure is handed copies of what travelled with the message; what it leaves in them
// goes back with its answer (WM_WINDOWPOSCHANGING's WINDOWPOS, WM_GETTEXT's text).
LRESULT dispatchSent(const protocol::Delivery& d, std::vector<std::uint8_t>& replyData)
{
    bool fromOther = (d.flags & protocol::kDeliveryFromOther) != 0;
    ThreadMessageState& state = messageState();
    if (fromOther)
        ++state.inSendFromOther;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(d.hwnd));
    LRESULT result = 0;
    {
        ReceivedArguments arguments(d);
        result = callWindowProcedure(hwnd, d.message, arguments.wParam(), arguments.lParam());
        replyData = arguments.reply();
    }
    if (d.message == WM_NCDESTROY && (d.flags & protocol::kDeliverySystem))
        LocalWindows::get().remove(hwnd);  // the last message a window gets
    if (fromOther)
        --state.inSendFromOther;
    return result;
}

}  // namespace

bool runDeliveries(protocol::Delivery& d, protocol::PumpRequest next)
{
    while (d.kind == static_cast<std::uint32_t>(protocol::DeliveryKind::Sent)) {
        next.replyId = d.id;
        next.replyResult = dispatchSent(d, next.replyData);
        if (!callDelivery(next, d))
            return false;
    }
    return true;
}

}  // namespace ceruntime
