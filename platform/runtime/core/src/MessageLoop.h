// How a thread handles what the kernel hands it while a call is in progress: sent messages are
// dispatched to the window procedure and answered with the next Pump request, until the call
// ends (Done) or, for GetMessage/PeekMessage, a message is retrieved.
#pragma once

#include <protocol/Messages.h>

#include <ce/winuser.h>

namespace ceruntime {

struct ThreadMessageState {
    DWORD lastTime = 0;
    POINT lastPos{};
    int inSendFromOther = 0;  // depth of sent messages from other threads being handled
};
ThreadMessageState& messageState();

// Calls the procedure of a window of this process (0 when there is none).
LRESULT callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Dispatches sent messages until the delivery is no longer a sent message. `next` is the
// request that continues the call (its replyId/replyResult are filled in). False when the
// kernel cannot be reached.
bool runDeliveries(protocol::Delivery& d, protocol::PumpRequest next);

// Sends a request answered with a delivery and runs it to its end; the result of the call,
// with the last error set from the kernel's answer. `ok` is false when the call failed.
template <class Request>
protocol::Delivery completeCall(const Request& request, bool& ok);

}  // namespace ceruntime

#include "runtime/KernelLink.h"

#include <ce/winbase.h>

namespace ceruntime {

template <class Request>
protocol::Delivery completeCall(const Request& request, bool& ok)
{
    protocol::Delivery d;
    ok = false;
    if (!callDelivery(request, d))
        return d;
    protocol::PumpRequest next;
    next.mode = static_cast<std::uint32_t>(protocol::PumpMode::Continue);
    if (!runDeliveries(d, next))
        return d;
    ok = d.error == 0;
    if (d.error != 0)
        SetLastError(d.error);
    return d;
}

}  // namespace ceruntime
