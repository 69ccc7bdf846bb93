#include "coordination/CRemoteKeys.h"

#include "common/AppTypes.h"
#include "common/WardkeepItems.h"
#include "coordination/CKeyActions.h"
#include "coordination/CNaviNotices.h"
#include "coordination/IFrameLink.h"
#include "coordination/RemoteKeyCodes.h"
#include "core/CGlobal.h"

namespace {

// VANTOR_VOICECOMMAND notices (wParam 0) to the voice launcher.
constexpr LPARAM kNoticeKeyPressed = 11;
constexpr LPARAM kNoticeStartRecognition = 24;
// To every top-level window once the home screen is shown for the home key.
constexpr UINT kHomeKeyDone = 4155;
// The map mini menu makes way for the navigation (1236 with 1, 1).
constexpr UINT kMenuMakeWay = 1236;
constexpr WPARAM kLowestClickingKey = 112;
constexpr LPARAM kClickAlreadySounded = 1;

}  // namespace

LRESULT CRemoteKeys::OnRemoconKey(WPARAM key, LPARAM lParam)
{
    CGlobal& global = m_frame.State();
    // No second key from the remote while this one is handled.
    m_frame.SetWardkeepNoWait(WKT_S_Remocon, 0);
    PostMessage(HWND_BROADCAST, global.Messages().Id(HM_VANTOR_VOICECOMMAND), 0, kNoticeKeyPressed);
    // Before the navigation's warning screen has closed nothing may switch; the remote's DMB
    // key is the dashboard's and does nothing here.
    if (global.nNaviState < NAVI_RUNNING || key == RemoteKey::DASHBOARD_ONLY)
        CKeyActions::FlushRemoteKeys();
    else
        Handle(key, lParam);
    m_frame.SetWardkeepNoWait(WKT_S_Remocon, 1);
    return 1;
}

void CRemoteKeys::Handle(WPARAM key, LPARAM lParam)
{
    const DWORD now = GetTickCount();
    const DWORD sinceLastKey = now - m_dwLastKeyTick;  // unsigned: right across the wrap
    if (key > kLowestClickingKey && lParam != kClickAlreadySounded && key != RemoteKey::VOICE) {
        CKeyActions::KeyClick(m_frame.State());
        NKDbgPrintf("Remocon_Process ==> Sound On\r\n");
    }
    if (!Act(key, sinceLastKey))
        return;
    m_dwLastKeyTick = now;
    CKeyActions::FlushRemoteKeys();
}

bool CRemoteKeys::Act(WPARAM key, DWORD sinceLastKey)
{
    switch (key) {
    case RemoteKey::HOME: return GoHome();
    case RemoteKey::AVIN_CLOSE:
    case RemoteKey::AVIN_CLOSE_2: m_frame.CloseApp(APP_AVIN, 0); return true;
    case RemoteKey::VOICE:
        PostMessage(HWND_BROADCAST, m_frame.State().Messages().Id(HM_VANTOR_VOICECOMMAND), 0,
                    kNoticeStartRecognition);
        return true;
    case RemoteKey::NAVI: return SwitchToNavi(sinceLastKey);
    case RemoteKey::PHOTO: return SwitchToPhoto(sinceLastKey);
    case RemoteKey::DMB: return SwitchToMedia(APP_DMB, kSwitchLimitMs, true, sinceLastKey);
    case RemoteKey::MOVIE: return SwitchToMedia(APP_MOVIE, kMovieLimitMs, false, sinceLastKey);
    case RemoteKey::AUDIO: return SwitchToMedia(APP_AUDIO, kSwitchLimitMs, false, sinceLastKey);
    default: return true;
    }
}

bool CRemoteKeys::GoHome()
{
    CGlobal& global = m_frame.State();
    CKeyActions::CloseTripOverlay(global);
    if (CKeyActions::SwitchBlocked(global))
        return false;
    m_frame.ExtProcessing(APP_HOME, 0);
    SendMessage(HWND_BROADCAST, kHomeKeyDone, 1, 0);
    return true;
}

bool CRemoteKeys::SwitchToNavi(DWORD sinceLastKey)
{
    if (sinceLastKey < kSwitchLimitMs)
        return true;  // swallowed
    CGlobal& global = m_frame.State();
    CKeyActions::CloseTripOverlay(global);
    if (CKeyActions::SwitchBlocked(global))
        return false;
    if (HWND menu = global.FindAppWindow(APP_MAPMINIMENU))
        SendMessage(menu, kMenuMakeWay, 1, 1);
    m_frame.ExtProcessing(APP_NAVI, 1);
    return true;
}

bool CRemoteKeys::SwitchToPhoto(DWORD sinceLastKey)
{
    if (sinceLastKey < kSwitchLimitMs)
        return true;
    CGlobal& global = m_frame.State();
    CKeyActions::CloseTripOverlay(global);
    if (CKeyActions::SwitchBlocked(global))
        return false;
    if (HWND menu = global.FindAppWindow(APP_MAPMINIMENU))
        SendMessage(menu, WM_CLOSE, 0, 0);
    m_frame.ExtProcessing(APP_PHOTO, 0);
    return true;
}

bool CRemoteKeys::SwitchToMedia(UINT appType, DWORD limit, bool closeSettingFirst, DWORD sinceLastKey)
{
    if (sinceLastKey < limit)
        return true;
    if (closeSettingFirst)
        m_frame.CloseApp(APP_SETTING, 0);
    CGlobal& global = m_frame.State();
    CKeyActions::CloseTripOverlay(global);
    if (CKeyActions::SwitchBlocked(global))
        return false;
    if (HWND menu = global.FindAppWindow(APP_MAPMINIMENU))
        SendMessage(menu, WM_CLOSE, 0, 0);
    // A program that runs already is not started twice; the settings program makes way.
    if (global.FindAppWindow(appType) != nullptr)
        m_frame.CloseApp(APP_SETTING, 0);
    else
        m_frame.ExtProcessing(appType, 1);
    return true;
}
