/*
 * Turns dashboard messages into a trip page choice, program switches, program closes and map
 * commands for the navigation program. A key passes the time gap in OnHardKey, then OnDicKey marks
 * the frame busy around Act, which picks the action. The DMB, audio, movie and AV-in keys go
 * through SwitchTo and its conditions, while the home and close keys reach the frame directly.
 * OnDicKey is public and does not apply the time gap itself.
 */
#include "coordination/CDashboardKeys.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "coordination/CKeyActions.h"
#include "coordination/CNaviCommandSender.h"
#include "coordination/CNaviNotices.h"
#include "coordination/CVoiceCommands.h"
#include "coordination/IFrameLink.h"
#include "coordination/RemoteKeyCodes.h"
#include "core/CGlobal.h"
#include "core/CGui_Main.h"

#include <cstdint>

namespace {

constexpr UINT kTripPageMessage = WM_DEVICE_FIRST;  // 1524, wParam the trip page 0 or 1

// Dashboard key codes (WM_HARDKEY wParam).
enum DashboardKey : WPARAM {
    KEY_NAVI = 112,
    KEY_DMB = 113,
    KEY_AUDIO = 114,
    KEY_MOVIE = 115,
    KEY_AVIN = 117,
    KEY_HOME = 127,
    KEY_MAP_MENU = 256,
    KEY_CLOSE_DMB = 257,
    KEY_CLOSE_AUDIO = 258,
    KEY_CLOSE_MOVIE = 259,
    KEY_MAP_HOME = 512,
    KEY_MAP_3 = 513,
    KEY_MAP_13 = 514,
    KEY_MAP_4 = 515,
};

}  // namespace

void CDashboardKeys::OnDashboardMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == kTripPageMessage && (wParam == 0 || wParam == 1))
        m_frame.Voice().nTripPage = static_cast<int>(wParam);
    else if (message == WM_HARDKEY)
        OnHardKey(wParam);
    // The flush also runs when the key was dropped or the message was not acted on.
    CKeyActions::FlushDashboardMessages();
}

void CDashboardKeys::OnHardKey(WPARAM key)
{
    // The unsigned difference stays right when the tick count wraps to 0. After a key handled at
    // 1000, one at 1400 is dropped and one at 1401 passes.
    const DWORD now = GetTickCount();
    if (now - m_dwLastKeyTick <= kKeyGapMs)
        return;  // a bounce of the last key, or a second press too soon
    OnDicKey(key);
    // The gap counts from the moment the key was taken up, not from the end of its action, and a
    // dropped key does not extend it.
    m_dwLastKeyTick = now;
}

void CDashboardKeys::OnDicKey(WPARAM key)
{
    NKDbgPrintf("[TRIP - %s] wParam - %d \r\n", "CMainFrame::OnDicKey", static_cast<int>(key));
    m_frame.KeyBusy() = true;
    Act(key);
    m_frame.KeyBusy() = false;
}

bool CDashboardKeys::SwitchAllowed()
{
    const CGlobal& global = m_frame.State();
    return global.nNaviState >= NAVI_RUNNING && global.bRouteSearchActive != 1 && global.bCautionShown != 1;
}

void CDashboardKeys::SwitchTo(UINT appType, bool closePopup, bool click)
{
    // A refused switch must leave the overlay, the popup and the waiting movie start as they are,
    // so this test comes first.
    if (!SwitchAllowed())
        return;
    CGlobal& global = m_frame.State();
    CKeyActions::CloseTripOverlay(global);
    // A dashboard key answers the question of a waiting movie start with "no".
    m_frame.Launcher().bCheckNaviEndPopup = 0;
    if (closePopup) {
        if (HWND popup = global.FindAppWindow(APP_MSGPOPUP))
            PostMessage(popup, WM_CLOSE, 0, 0);
    }
    if (click)
        CKeyActions::KeyClick(global);
    m_frame.ExtProcessing(appType, 0);
}

void CDashboardKeys::MapCommandKey()
{
    CGlobal& global = m_frame.State();
    HWND navi = global.FindAppWindow(APP_NAVI);
    if (navi == nullptr)
        return;
    HWND menu = global.FindAppWindow(APP_MAPMINIMENU);
    HWND foreground = GetForegroundWindow();
    // A missing menu gives a null handle; testing foreground for null first keeps "no foreground
    // window" from matching it.
    if (foreground == nullptr || (foreground != navi && foreground != menu))
        return;
    if (menu != nullptr)
        PostMessage(menu, WM_CLOSE, 0, 0);
    // Unlike KEY_MAP_3, which sends MAP_3 with no data, this sends four zero bytes with it.
    const std::int32_t value = 0;
    CNaviCommandSender::SendPlain(VonuCommand::MAP_3, sizeof value, &value);
}

void CDashboardKeys::Act(WPARAM key)
{
    CGlobal& global = m_frame.State();
    switch (key) {
    case KEY_NAVI:
        // Needs only a running navigation; a route search or a shown caution does not block this
        // key.
        if (global.nNaviState >= NAVI_RUNNING) {
            CKeyActions::CloseTripOverlay(global);
            PostMessage(HWND_BROADCAST, WM_REMOCON_KEY, RemoteKey::NAVI, 0);
        }
        break;
    case KEY_DMB: SwitchTo(APP_DMB, true, true); break;
    case KEY_AUDIO: SwitchTo(APP_AUDIO, true, false); break;
    case KEY_MOVIE: SwitchTo(APP_MOVIE, false, true); break;
    case KEY_AVIN: SwitchTo(APP_AVIN, false, true); break;
    case KEY_HOME: m_frame.ExtProcessing(APP_HOME, 0); break;
    case KEY_MAP_MENU: MapCommandKey(); break;
    case KEY_CLOSE_DMB: m_frame.CloseApp(APP_DMB, 0); break;
    case KEY_CLOSE_AUDIO: m_frame.CloseApp(APP_AUDIO, 0); break;
    case KEY_CLOSE_MOVIE: m_frame.CloseApp(APP_MOVIE, 0); break;
    case KEY_MAP_HOME: {
        const std::int32_t home = 0;
        CNaviCommandSender::SendPlain(VonuCommand::MAP_HOME, sizeof home, &home);
        break;
    }
    case KEY_MAP_3: CNaviCommandSender::SendPlain(VonuCommand::MAP_3, 0, nullptr); break;
    case KEY_MAP_13: CNaviCommandSender::SendPlain(VonuCommand::MAP_13, 0, nullptr); break;
    case KEY_MAP_4: CNaviCommandSender::SendPlain(VonuCommand::MAP_4, 0, nullptr); break;
    default: break;
    }
}
