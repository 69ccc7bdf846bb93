/*
 * Looks up the navigation window anew for each command and waits while it handles the WM_COPYDATA
 * record, so no window handle is kept between commands.
 */
#include "coordination/CNaviCommandSender.h"

#include "common/AppTypes.h"

LRESULT CNaviCommandSender::Send(ULONG_PTR command, DWORD length, const void* payload)
{
    HWND navi = FindWindow(nullptr, AppWindowName(APP_NAVI));
    if (navi == nullptr)
        return 0;
    // The platform copies the payload for the receiver; the record only lends it.
    COPYDATASTRUCT record{command, length, length != 0 ? const_cast<void*>(payload) : nullptr};
    // SendMessage returns after the receiver has handled the record, so the local record and the
    // caller's payload stay valid throughout.
    return SendMessage(navi, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

LRESULT CNaviCommandSender::SendMessageToVonu(ULONG_PTR command, DWORD length, const void* payload)
{
    const LRESULT result = Send(command, length, payload);
    NKDbgPrintf("=============================== SendMessageToVonu ========================================= \r\n");
    return result;
}

LRESULT CNaviCommandSender::SendValueToVonu(ULONG_PTR command, std::int32_t value)
{
    // The parameter's own address will do, as the send ends before it goes out of scope.
    return SendMessageToVonu(command, sizeof value, &value);
}

LRESULT CNaviCommandSender::SendPlain(ULONG_PTR command, DWORD length, const void* payload)
{
    return Send(command, length, payload);
}
