/*
 * Reacts to the navigation program's notifications by switching the remote-control receiver,
 * setting the shared busy flag in m_frame and passing on destinations and volume changes. Start-up
 * sets the flag and starts a timer; the flag is cleared by the closed warning screen or by that
 * timer, whichever comes first. The timer clears only the flag and leaves the receiver as it is.
 */
#include "wardkeep/settings/CNaviNotifyHandler.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/NaviCodes.h"
#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/settings/CAutoGuideDestination.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/NaviLink.h"
#include "wardkeep/settings/SharedInfoStore.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"
#include "wardkeep/settings/WardkeepTimers.h"

#include <ce/iocontrol.h>
#include <ce/windows.h>

namespace {

// WM_TRIP_MENU wParam 12: lParam 1 shows the trip program's menu again.
constexpr WPARAM TRIP_MENU_SHOW = 12;
// The trip program's menu is shown after the navigation's warning only for audio type 1.
constexpr int AUDIO_TYPE_TRIP_MENU = 1;

}  // namespace

LRESULT CNaviNotifyHandler::OnMmsMessage(WPARAM code, LPARAM lParam)
{
    switch (code) {
    case BM_NOTIFY_INIT:
        OnNaviStarting();
        break;
    case BM_NOTIFY_WARNING_CLOSED:
        OnWarningClosed();
        break;
    // Shutting down starts no timer; the end notification below undoes both steps.
    case BM_NOTIFY_DESTROY:
        SetRemocon(0);
        m_frame.nNaviBusy = 1;
        break;
    case BM_NOTIFY_DESTORY_END:
        SetRemocon(1);
        m_frame.nNaviBusy = 0;
        break;
    case BM_CHANGE_VOLUME:
        OnChangeVolume(lParam);
        break;
    default:
        break;
    }
    return 1;
}

void CNaviNotifyHandler::OnNaviStarting()
{
    SetRemocon(0);
    m_frame.nNaviBusy = 1;
    // Limits the busy time in case the warning screen is never reported closed. Setting the same
    // id again restarts the period, so a repeated start notification extends it.
    SetTimer(m_frame.hWnd, TID_NAVI_BUSY, NAVI_BUSY_MS, nullptr);
}

void CNaviNotifyHandler::OnNaviBusyTimer()
{
    // Windows timers repeat until they are killed; this one is meant to fire once.
    KillTimer(m_frame.hWnd, TID_NAVI_BUSY);
    m_frame.nNaviBusy = 0;
}

void CNaviNotifyHandler::OnWarningClosed()
{
    SetRemocon(1);
    m_frame.nNaviBusy = 0;
    DeliverPendingDestination();
    if (Global.nAudioType == AUDIO_TYPE_TRIP_MENU) {
        // The trip program is found by its window title; if it is not running, the menu step is
        // skipped.
        HWND trip = FindWindow(nullptr, AppWindowName(APP_TRIP));
        if (trip != nullptr) {
            SendNotifyMessage(trip, WM_TRIP_MENU, TRIP_MENU_SHOW, 1);
        }
    }
}

void CNaviNotifyHandler::DeliverPendingDestination()
{
    if (!g_AutoGuideDestination.IsPending()) {
        return;
    }
    // The start command carries no data and goes out before the destination itself.
    SendNaviCommand(NAVI_CD_AUTOGUIDE_START, nullptr, 0);
    DebugTrace("[%s - %d] Auto-Guide !!!!!!!! \r\n", "CMainFrame::OnMmsMessage", __LINE__);
    // The local copy keeps the bytes alive until the send call below has returned.
    CAutoGuideDestination::Bytes destination = g_AutoGuideDestination.Take();
    SendNaviCommand(NAVI_CD_AUTOGUIDE_DEST, destination.data(), static_cast<DWORD>(destination.size()));
}

// The navigation counts its volume in steps of two levels. The file is written at once.
void CNaviNotifyHandler::OnChangeVolume(LPARAM lParam)
{
    DebugTrace("BM_CHANGE_VOLUME - (%ld) \r\n", static_cast<long>(lParam));
    // The product is cut to 16 bits: 3 becomes level 6, and 0x8001 doubles to 0x10002 and leaves
    // 2.
    unsigned level = static_cast<unsigned>((static_cast<ULONG_PTR>(lParam) * 2u) & 0xFFFFu);
    g_CSoundCTL.SetVolumeFromNavi(level);
    // Only the item code is passed, so the new level has to be set before this call.
    BroadcastCurrent(WKT_A_VolumeMute);
    SaveSharedInfo(FALSE);
}
