#include "MessageLoop.h"

#include "LocalWindows.h"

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

// The window manager's WM_WINDOWPOSCHANGING/WM_WINDOWPOSCHANGED carry their WINDOWPOS as bytes.
bool carriesWindowPos(const protocol::Delivery& d)
{
    return (d.flags & protocol::kDeliverySystem) && d.data.size() == sizeof(WINDOWPOS) &&
           (d.message == WM_WINDOWPOSCHANGING || d.message == WM_WINDOWPOSCHANGED);
}

// The receiver may change WM_WINDOWPOSCHANGING's WINDOWPOS; it goes back with the answer.
LRESULT dispatchSent(const protocol::Delivery& d, std::vector<std::uint8_t>& replyData)
{
    bool fromOther = (d.flags & protocol::kDeliveryFromOther) != 0;
    ThreadMessageState& state = messageState();
    if (fromOther)
        ++state.inSendFromOther;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(d.hwnd));
    LPARAM lParam = static_cast<LPARAM>(d.lParam);
    // A copied WM_COPYDATA payload is valid for the call only.
    COPYDATASTRUCT cds{};
    if (d.copyData) {
        cds.dwData = static_cast<ULONG_PTR>(d.dwData);
        cds.cbData = static_cast<DWORD>(d.data.size());
        cds.lpData = d.data.empty() ? nullptr : const_cast<std::uint8_t*>(d.data.data());
        lParam = reinterpret_cast<LPARAM>(&cds);
    }
    WINDOWPOS pos{};
    bool windowPos = carriesWindowPos(d);
    if (windowPos) {
        std::memcpy(&pos, d.data.data(), sizeof pos);
        lParam = reinterpret_cast<LPARAM>(&pos);
    }
    LRESULT result = callWindowProcedure(hwnd, d.message, static_cast<WPARAM>(d.wParam), lParam);
    replyData.clear();
    if (windowPos && d.message == WM_WINDOWPOSCHANGING) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&pos);
        replyData.assign(bytes, bytes + sizeof pos);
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
