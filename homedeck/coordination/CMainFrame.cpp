/*
 * Runs the main window from creation to shutdown and routes what arrives in between. A message
 * goes first to the phone-link session, then past the registered names and the numbered messages;
 * what is left goes to the base class. Much of the work is handed to handler objects, which call
 * back into the frame's timer and Wardkeep services. Creation has to find Wardkeep's window before
 * it asks for the volume and button states, and the home screen takes no touches until a timer
 * enables it. Timer ids tie the parts together: one part starts an id and OnTimer routes its
 * expiry.
 */
#include "coordination/CMainFrame.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/WardkeepItems.h"
#include "common/WindowNames.h"
#include "coordination/CPhoneLinkSession.h"
#include "coordination/CRearCamera.h"
#include "coordination/CVoiceCommands.h"
#include "coordination/FrameMessages.h"
#include "coordination/FrameTimerTable.h"
#include "coordination/FrameTrace.h"
#include "coordination/GpsApi.h"
#include "core/CConfigInfo.h"
#include "core/CGlobal.h"
#include "core/CGui_Main.h"
#include "core/LauncherMessages.h"
#include "core/PopupModes.h"
#include "homescreen/CBrowserWnd.h"
#include "homescreen/CHomeScreenDesc.h"
#include "homescreen/CImageDrawer.h"
#include "homescreen/CPowerOffClose.h"
#include "homescreen/HomeScreenIds.h"
#include "homescreen/TextRoutines.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

int CMainFrame::bHomedeckActive = 0;
// Both ids stay 0 until the constructor looks them up. The message map keeps their addresses, so
// they need static storage.
UINT CMainFrame::s_uWardkeepBroadcast = 0;
UINT CMainFrame::s_uNaviBroadcast = 0;

namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 480;
constexpr DWORD kBeforePhoneLinkReportMs = 100;
constexpr DWORD kBeforeStorageReportMs = 200;
constexpr DWORD kBetweenClosesMs = 20;
constexpr UINT kLastClosedType = 23;
constexpr LPARAM kVoiceNoticeHomedeckUp = 999;
constexpr WPARAM kPowerOff = 2;
constexpr WPARAM kTripDisplay = 12;

// Gives the power-off sequence a plain function pointer through which it can stop the GPS API.
void CloseGpsPort()
{
    StopGpsApi();
}

}  // namespace

// m_parts is declared before the handlers, so it is already set when they are given the frame. The
// window does not exist yet at this point, so a handler's constructor must not use its handle.
CMainFrame::CMainFrame(const FrameParts& parts)
    : m_parts(parts), m_wardkeep(*this), m_startup(*this), m_screenSaver(*this), m_antenna(*this), m_media(*this),
      m_naviLink(*this), m_hardKeys(*this), m_gpsPoll(*this)
{
    s_uWardkeepBroadcast = parts.global.Messages().Id(HM_Wardkeep_BROADCAST);
    s_uNaviBroadcast = parts.global.Messages().Id(HM_ZENTRAMAP_MSG_BROADCAST);
    // AddFontResource returns the number of fonts added, 0 on failure. The flag makes the
    // destructor remove the font only when this call added it, which keeps the two calls paired.
    m_bFontAdded = AddFontResource(POPUP_FONT_FILE) > 0;
}

CMainFrame::~CMainFrame()
{
    if (m_bFontAdded)
        RemoveFontResource(POPUP_FONT_FILE);
}

const MessageMap* CMainFrame::GetMessageMap() const
{
    // Built once, on the first call, with the base class's map as its parent. The two broadcast
    // rows take the address of an id instead of a constant, because a registered message number is
    // known only at run time.
    static const MessageMap map(CFrameWnd::GetMessageMap(), {
        OnMessage(WM_CREATE, &CMainFrame::OnCreate),
        OnMessage(WM_SETFOCUS, &CMainFrame::OnSetFocus),
        OnMessage(WM_DESTROY, &CMainFrame::OnDestroy),
        OnMessage(WM_TIMER, &CMainFrame::OnTimer),
        OnMessage(WM_ACTIVATE, &CMainFrame::OnActivate),
        OnMessage(WM_AVINEVENT, &CMainFrame::OnAvInEvent),
        OnMessage(WM_POWER_BTN, &CMainFrame::OnPowerButton),
        OnMessage(WM_REMOCON_KEY, &CMainFrame::OnRemoconKey),
        OnMessage(&s_uWardkeepBroadcast, &CMainFrame::OnWardkeepBroadcast),
        OnMessage(&s_uNaviBroadcast, &CMainFrame::OnNaviMessage),
    });
    return &map;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // A plain class of the program's own: no cursor, brush or icon.
    cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

// ---- creation ----

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from WM_CREATE makes the window creation fail, so nothing below runs without a
    // working base frame.
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    SetWindowText(WINDOW_NAME_HOMEDECK);
    // Every request to Wardkeep uses this handle, and it is not looked up again. When it is null,
    // creation still goes on: waiting requests answer 0 and the others send nothing.
    hStorageWnd = FindWindow(nullptr, WINDOW_NAME_WARDKEEP);
    if (hStorageWnd == nullptr)
        FrameTrace("hStorageWnd is NULL. \r\n");
    const LRESULT volumeMute = AskWardkeep(WKT_A_VolumeMute, 0);
    // One answer carries two values. For example 0x0001000F gives 15 in the low word, kept as the
    // system volume, and 1 in the high word, which is only traced below.
    m_parts.launcher.nSysVolume = LOWORD(volumeMute);
    CreateHomeScreen();
    CGlobal& global = m_parts.global;
    // The voice button's state comes with the report about the voice launcher.
    if (global.bVoiceModel == 1)
        AskWardkeepNoWait(WKT_G_SDProgramState, SD_PROGRAM_VOICE);
    if (global.bPhoneLinkInstalled == 1) {
        Sleep(kBeforePhoneLinkReportMs);
        AskWardkeepNoWait(WKT_G_SDProgramState, SD_PROGRAM_PHONELINK);
    }
    FrameTrace("g_CGui_Main.nSysVolume - %d\r\n", m_parts.launcher.nSysVolume);
    FrameTrace("g_CGui_Main.nSysVolume - %d\r\n", static_cast<int>(HIWORD(volumeMute)));
    ReadInitialButtonStates();
    Sleep(kBeforeStorageReportMs);
    AskWardkeepNoWait(WKT_G_DeviceState, 1);
    FinishCreation();
    return 0;
}

void CMainFrame::CreateHomeScreen()
{
    auto desc = std::make_unique<ScreenDesc>();
    // Clears the whole description first, so a field that Fill leaves alone reads as zero. The
    // unique_ptr frees it when this function returns, after the home window has been created.
    std::memset(desc.get(), 0, sizeof(ScreenDesc));
    CHomeScreenDesc::Fill(*desc, m_parts.global.bPhoneLinkInstalled == 1, &g_ImageDrawer, m_parts.clockRefresh);
    CBrowserWnd& home = m_parts.home;
    home.LoadDescription(*desc);
    home.Create(this, 0, 0, kScreenWidth, kScreenHeight, HOME_SCREEN_CONTROL_ID);
    m_parts.global.UpdateClock(1);
    home.BringToTop();
    EnableHomeInput(FALSE);  // TID_ENABLE_HOME lets the touches in
}

void CMainFrame::ReadInitialButtonStates()
{
    CBrowserWnd& home = m_parts.home;
    const LRESULT fmt = AskWardkeep(WKT_A_FmtPowerEnable, 0);
    // The power state is in the high word: 0x00010000 shows the button as on. A missing Wardkeep
    // answers 0 and so shows it as off.
    home.SetButtonSubState(HS_BUTTON_FMT, HIWORD(fmt) == 1 ? FMT_STATE_ON : FMT_STATE_OFF);
    const int nCheckAutoVolume = static_cast<int>(AskWardkeep(WKT_A_AutoVolumeControl, 0));
    FrameTrace("nCheckAutoVolume - %d\r\n", nCheckAutoVolume);
    if (nCheckAutoVolume == 1)
        home.SetButtonSubState(HS_BUTTON_SOUND, SOUND_STATE_AUTO_VOLUME);
    else
        AskWardkeepNoWait(WKT_A_VolumeMute, 1);  // the volume comes back as a broadcast
}

// Last stage of creation: starts the periodic timers, tells the other programs that Homedeck is
// up, and begins the start-up timeline. The home screen must exist by now, since the broadcasts
// and timers can lead to changes on it.
void CMainFrame::FinishCreation()
{
    CGlobal& global = m_parts.global;
    SetTimer(TID_CLOCK, CLOCK_MS);
    SendNotifyMessage(HWND_BROADCAST, WM_SYSTEM_READY, 0, 0);
    SetTimer(TID_SCREEN_SAVER, SCREEN_SAVER_MS);
    SetTimer(TID_START_MODE, START_MODE_MS);
    global.UpdateClock(0);
    AskWardkeepNoWait(WKT_G_DeviceState, 1);
    ::PostMessage(HWND_BROADCAST, global.Messages().Id(HM_VANTOR_VOICECOMMAND), 0, kVoiceNoticeHomedeckUp);
    // Started before its timer, so the first poll finds the GPS API already opened.
    StartGpsApi();
    SetTimer(TID_GPS, GPS_MS);
    global.dwFrameTick = GetTickCount();
    FrameTrace("==================>>> Delayed time = %d", static_cast<int>(global.dwFrameTick - global.dwBootTick));
    // With the camera view showing, creation ends here: neither the trip program nor the
    // boot-check timer is started, and the flag records that this is still to be done.
    if (CRearCamera::Status() == 1) {
        global.bRearCamAtStart = 1;  // the trip program waits for the camera view to close
        return;
    }
    global.StartTripProgram();
    SetTimer(TID_BOOT_CHECK, BOOT_CHECK_MS);
}

void CMainFrame::OnSetFocus()
{
    // The focus would go to an embedded view, and the frame has none: no window keeps it.
}

void CMainFrame::OnDestroy()
{
    CFrameWnd::OnDestroy();
    StopGpsApi();
    // The window handle still exists while WM_DESTROY is handled, so the timers can be killed by
    // id here.
    for (UINT_PTR id : {TID_CLOCK, TID_ENABLE_HOME, TID_BOOT_CHECK, TID_SCREEN_SAVER, TID_TRIP_START})
        KillTimer(id);
    CloseAllApplications();
}

// Closes the other programs by posting, so no program's own shutdown is waited for. The pause runs
// for absent programs too: types 0 to 23 make 24 rounds of 20 ms, about 480 ms in which this
// thread handles no messages. Wardkeep gets its own WM_CLOSE after the loop.
void CMainFrame::CloseAllApplications()
{
    CGlobal& global = m_parts.global;
    for (UINT type = 0; type <= kLastClosedType; ++type) {
        if (HWND window = global.FindAppWindow(type))
            ::PostMessage(window, WM_CLOSE, 0, 0);
        Sleep(kBetweenClosesMs);
    }
    if (HWND wardkeep = global.FindAppWindow(APP_WARDKEEP))
        ::PostMessage(wardkeep, WM_CLOSE, 0, 0);
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CFrameWnd::OnActivate(state, other, minimized);
    // Gaining and losing activation both count as activity, so the screen saver's period starts
    // over in either case.
    RestartTimer(TID_SCREEN_SAVER, SCREEN_SAVER_MS);
    if (state == WA_INACTIVE) {
        NKDbgPrintf("WA_INACTIVE::Homedeck ===============================FALSE\r\n");
        // Other programs read this flag through IS_HOMEDECK_ACTIVE, so it has to change on both
        // paths of this handler.
        bHomedeckActive = 0;
        m_parts.global.UpdateClock(0);
        return;
    }
    NKDbgPrintf("WA_ACTIVE::Homedeck ===============================FALSE\r\n");
    bHomedeckActive = 1;
    CBrowserWnd& home = m_parts.home;
    home.SetSuspended(0, REDRAW_INVALIDATE);
    // The home screen lets go of anything left pressed.
    if (home.GetSafeHwnd() != nullptr)
        home.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
}

// ---- the window procedure ----

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The session sees each message before the frame does, including those that the steps below
    // end early.
    if (m_parts.global.bPhoneLinkInstalled == 1)
        m_parts.phoneLink.MsgProc(message, wParam, lParam);  // whatever it did, processing goes on
    LRESULT result = 0;
    if (TakeRegisteredMessage(message, wParam, lParam, result))
        return result;
    if (TakeNumberedMessage(message, wParam, lParam, result))
        return result;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// Compares at run time because registered ids cannot be case labels. A match ends the message with
// result 0, and neither the numbered messages nor the base class sees it; false leaves the message
// to the next step.
bool CMainFrame::TakeRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    CHomedeckMessages& ids = m_parts.global.Messages();
    // An id of 0 (the name could not be registered) matches nothing.
    auto is = [&](HomedeckMessage name) {
        const UINT id = ids.Id(name);
        return id != 0 && id == message;
    };
    result = 0;
    if (is(HM_VANTOR_VOICECOMMAND)) {
        m_parts.voice.ProcessVoiceCommand(message, wParam, lParam);
        return true;
    }
    if (is(HM_ANTENNA_LEVEL)) {
        m_antenna.OnAntennaLevel(wParam);
        return true;
    }
    if (is(HM_SET_AUTO_GUIDE)) {
        m_bAutoGuide = true;
        return true;
    }
    if (is(HM_HOMEDECK_START_MODE)) {
        m_parts.config.m_nStartMode = static_cast<std::int32_t>(wParam);
        // Saved at once, so the new start mode does not depend on an orderly shutdown.
        m_parts.config.Save();
        return true;
    }
    return false;
}

// Returns true only for a refusal. After a switch that was carried out it returns false, and the
// caller then lets the default processing supply the answer.
bool CMainFrame::TakeSwitchRequest(UINT message, LPARAM lParam, LRESULT& result)
{
    // Refused while a Homedeck popup is open: result 0 and no default processing.
    if (m_parts.global.bPopupOpen == 1) {
        result = 0;
        return true;
    }
    CGui_Main& launcher = m_parts.launcher;
    switch (message) {
    case FrameMsg::SWITCH_HOME: launcher.ExtProcessing(APP_HOME, static_cast<int>(lParam)); break;
    case FrameMsg::SWITCH_SETTING: launcher.ExtProcessing(APP_SETTING, 0); break;
    case FrameMsg::SWITCH_PHOTO: launcher.ExtProcessing(APP_PHOTO, 0); break;
    // The caller passes just the seven SWITCH_ numbers, so what remains after audio, navigation
    // and DMB is the movie request. A new switch number needs its own case, or it would open the
    // movie program.
    default: {
        const UINT type = message == FrameMsg::SWITCH_AUDIO  ? APP_AUDIO
                          : message == FrameMsg::SWITCH_NAVI ? APP_NAVI
                          : message == FrameMsg::SWITCH_DMB  ? APP_DMB
                                                             : APP_MOVIE;
        // Touches are blocked before the switch begins, and the timer that allows them again
        // starts after ExtProcessing returns, so its full period follows the switch.
        EnableHomeInput(FALSE);
        launcher.ExtProcessing(type, 1);
        RestartTimer(TID_ENABLE_HOME, ENABLE_HOME_AFTER_SWITCH_MS);
        break;
    }
    }
    return false;
}

// There are three ways out. A break runs the default processing and returns its answer, an early
// return of true keeps the result set here, and false means that the message was not recognised
// and WindowProc continues.
bool CMainFrame::TakeNumberedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    CGlobal& global = m_parts.global;
    switch (message) {
    case WM_HOMESCREEN_CLICK:
        m_parts.launcher.OnMainButton(static_cast<int>(wParam));
        break;
    case WM_HOMESCREEN_PRESS:
        // Every button clicks, except the one that switches the screen off.
        if (wParam != HS_BUTTON_SCREEN_OFF) {
            if (HWND sound = global.FindAppWindow(APP_WAVESOUND))
                ::PostMessage(sound, WM_PLAY_SOUND, WAVE_SOUND_BEEP, 0);
        }
        break;
    case WM_HOMESCREEN_TOUCHUP:
        RestartTimer(TID_SCREEN_SAVER, SCREEN_SAVER_MS);
        break;
    case WM_HOMESCREEN_TOUCHDOWN:
        break;
    case FrameMsg::VOLUMEBAR_REQUEST:
        SendWardkeepNoWait(WM_VOLUMEBAR, LauncherMsg::VOLUMEBAR_TOGGLE, 0);
        break;
    case FrameMsg::AUTO_VOLUME_LABEL: {
        char text[32];
        // Always fits: five characters of label, at most 11 for a 32-bit int and the terminator
        // make 17 of the 32 bytes. A wParam of 3 gives "AVC: 3".
        std::snprintf(text, sizeof text, "AVC: %d", static_cast<int>(wParam));
        m_parts.home.SetLabelShown(HS_LABEL_AUTO_VOLUME, true);
        m_parts.home.SetLabelText(HS_LABEL_AUTO_VOLUME, text);
        break;
    }
    case FrameMsg::SWITCH_HOME:
    case FrameMsg::SWITCH_AUDIO:
    case FrameMsg::SWITCH_NAVI:
    case FrameMsg::SWITCH_DMB:
    case FrameMsg::SWITCH_MOVIE:
    case FrameMsg::SWITCH_SETTING:
    case FrameMsg::SWITCH_PHOTO:
        if (TakeSwitchRequest(message, lParam, result))
            return true;
        break;
    case FrameMsg::AUTO_GUIDE:
        m_bAutoGuide = true;
        break;
    case FrameMsg::AUTO_VOLUME_NOTICE:
        OnAutoVolumeNotice(wParam);
        break;
    case FrameMsg::SCREEN_SAVER_IMAGES_MISSING:
        global.ShowPopup(POPUP_NO_SCREEN_SAVER_IMAGES, 1, 0);
        break;
    case FrameMsg::IS_HOMEDECK_ACTIVE:
        result = bHomedeckActive;
        return true;
    case FrameMsg::MEDIA_APP_ENDED:
        m_media.OnEnded(wParam, lParam);
        break;
    case WM_MEDIA_APP_STARTED:
        m_media.OnStarted(wParam);
        break;
    case WM_SYSTEM_READY:
        m_parts.phoneLink.RequestAppKill();
        break;
    case FrameMsg::POPUP_RESULT:
        OnPopupResult(wParam);
        break;
    default:
        // Checked after the named cases, so a number inside the dashboard range that has its own
        // case never reaches the hard keys.
        if (message < FrameMsg::DASHBOARD_FIRST || message > FrameMsg::DASHBOARD_LAST)
            return false;
        // The first dashboard number also hides the volume bar. This send waits, so Wardkeep has
        // handled it before the key itself is processed.
        if (message == FrameMsg::DASHBOARD_FIRST && hStorageWnd != nullptr)
            ::SendMessage(hStorageWnd, WM_VOLUMEBAR, LauncherMsg::VOLUMEBAR_HIDE, 0);
        m_hardKeys.OnDashboardMessage(message, wParam, lParam);
        break;
    }
    // Handled, and then the default frame processing answers.
    result = CFrameWnd::WindowProc(message, wParam, lParam);
    return true;
}

void CMainFrame::OnAutoVolumeNotice(WPARAM wParam)
{
    if (wParam != 1) {
        AskWardkeepNoWait(WKT_A_VolumeMute, 1);  // the sound state comes back as a broadcast
        return;
    }
    // The parking-line window suppresses only the popup; the sound button changes to the automatic
    // state either way.
    if (FindWindow(nullptr, AppWindowName(APP_PARKINGLINE)) == nullptr)
        m_parts.global.ShowPopup(POPUP_AUTO_VOLUME, 1, 0);
    m_parts.home.SetButtonSubState(HS_BUTTON_SOUND, SOUND_STATE_AUTO_VOLUME);
}

// Only 1 counts as consent: it closes the AV input program and sets the launcher's flag. Any other
// value clears the flag and leaves the program running.
void CMainFrame::OnPopupResult(WPARAM wParam)
{
    if (wParam == 1) {
        m_parts.global.CloseApp(APP_AVIN, 0);
        m_parts.launcher.bCheckNaviEndPopup = 1;
        FrameTrace("UM_POPUP_RESULT !! TRUE<<<<<--------------------------------");
        return;
    }
    m_parts.launcher.bCheckNaviEndPopup = 0;
    FrameTrace("UM_POPUP_RESULT !! FALSE<<<<<--------------------------------");
}

// ---- message map handlers ----

void CMainFrame::OnTimer(UINT_PTR id)
{
    CGlobal& global = m_parts.global;
    switch (id) {
    case TID_CLOCK: global.UpdateClock(0); break;
    case TID_ENABLE_HOME:
        StopTimer(TID_ENABLE_HOME);
        EnableHomeInput(TRUE);
        break;
    case TID_BOOT_CHECK: m_startup.OnBootCheckTimer(); break;
    case TID_SCREEN_SAVER: m_screenSaver.OnTimer(); break;
    case TID_LAST_PROGRAM: m_startup.OnLastProgramTimer(); break;
    case TID_MEDIA_NOTICE: OnMediaNoticeTimer(); break;
    case TID_TRIP_START: m_startup.OnTripStartTimer(); break;
    case TID_START_MODE: m_startup.OnStartModeTimer(); break;
    case TID_NAVI_COMMAND:
        StopTimer(TID_NAVI_COMMAND);
        m_parts.voice.RunMapMessage();
        break;
    case TID_TPEG_START: m_media.OnTpegStartTimer(); break;
    case TID_TRIP_REPORT: m_startup.OnTripReportTimer(); break;
    case TID_CHECK_REARCAM_TRIP_DISPLAY: m_startup.OnCheckRearCamTripDisplay(); break;
    // Ends the caution display: home touches come back and the flag is cleared together, so the
    // two do not disagree.
    case TID_CAUTION_END:
        StopTimer(TID_CAUTION_END);
        EnableHomeInput(TRUE);
        global.bCautionShown = 0;
        break;
    case TID_ACTIVATE_COOLDOWN:
        StopTimer(TID_ACTIVATE_COOLDOWN);
        global.bActivateCooldown = 0;
        break;
    case TID_START_APP: m_startup.OnStartAppTimer(); break;
    case TID_APP_STATE: m_media.OnAppStateTimer(); break;
    case TID_GPS: m_gpsPoll.OnTimer(); break;
    default: CFrameWnd::OnTimer(id); break;
    }
}

void CMainFrame::OnMediaNoticeTimer()
{
    StopTimer(TID_MEDIA_NOTICE);
    // Each media program whose window is found gets the message, whether or not it was the last
    // one in use.
    for (UINT type : {APP_DMB, APP_MOVIE, APP_AUDIO}) {
        if (HWND media = m_parts.global.FindAppWindow(type))
            ::PostMessage(media, LauncherMsg::RESUME_APP, LauncherMsg::RESUME_APP_WPARAM, 0);
    }
}

LRESULT CMainFrame::OnAvInEvent(WPARAM wParam, LPARAM)
{
    return m_startup.OnRearCameraNotice(wParam);
}

// Reacts to one value only and answers 0 in every case. The remote-control item is cleared first,
// then the popup is started, and then the closing sequence runs with the GPS stop as its callback.
LRESULT CMainFrame::OnPowerButton(WPARAM wParam, LPARAM)
{
    if (wParam != kPowerOff)
        return 0;
    SetWardkeepNoWait(WKT_S_Remocon, 0);
    m_parts.global.RunApp(APP_MSGPOPUP_OFF);
    CPowerOffClose::Run(m_parts.global, m_hWnd, &CloseGpsPort);
    return 0;
}

LRESULT CMainFrame::OnRemoconKey(WPARAM wParam, LPARAM lParam)
{
    return m_hardKeys.OnRemoconKey(wParam, lParam);
}

LRESULT CMainFrame::OnWardkeepBroadcast(WPARAM wParam, LPARAM lParam)
{
    return m_wardkeep.OnBroadcast(wParam, lParam);
}

LRESULT CMainFrame::OnNaviMessage(WPARAM wParam, LPARAM lParam)
{
    return m_naviLink.OnNaviMessage(wParam, lParam);
}

// ---- services for the coordination handlers ----

void CMainFrame::RestartTimer(UINT_PTR id, UINT elapse)
{
    KillTimer(id);
    SetTimer(id, elapse);
}

void CMainFrame::StopTimer(UINT_PTR id)
{
    KillTimer(id);
}

// Blocks the frame's thread until Wardkeep answers. A missing window also gives 0, so callers
// cannot tell it from a real 0: the volume becomes 0 and automatic volume counts as off.
LRESULT CMainFrame::AskWardkeep(UINT item, LPARAM lParam)
{
    if (hStorageWnd == nullptr)
        return 0;
    return ::SendMessage(hStorageWnd, m_parts.global.Messages().Id(HM_GET_Wardkeep_INFO), item, lParam);
}

// SendNotifyMessage returns without waiting for a window of another thread, so no answer comes
// back here. Where one is needed, it has to arrive as a later broadcast.
void CMainFrame::AskWardkeepNoWait(UINT item, LPARAM lParam)
{
    if (hStorageWnd != nullptr)
        SendNotifyMessage(hStorageWnd, m_parts.global.Messages().Id(HM_GET_Wardkeep_INFO), item, lParam);
}

void CMainFrame::SetWardkeepNoWait(UINT item, LPARAM lParam)
{
    if (hStorageWnd != nullptr)
        SendNotifyMessage(hStorageWnd, m_parts.global.Messages().Id(HM_SET_Wardkeep_INFO), item, lParam);
}

void CMainFrame::SendWardkeepNoWait(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hStorageWnd != nullptr)
        SendNotifyMessage(hStorageWnd, message, wParam, lParam);
}

// Looks the window up each time, because the trip program may start after the frame. Without it
// the call does nothing, and the setting is not remembered for later.
void CMainFrame::TripDisplay(int allowed)
{
    if (HWND trip = m_parts.global.FindAppWindow(APP_TRIP))
        ::SendMessage(trip, WM_TRIP_MENU, kTripDisplay, allowed);
}

// A disabled window gets no touch or key input but still paints. The handle check covers calls
// made while the home window does not exist.
void CMainFrame::EnableHomeInput(BOOL enable)
{
    if (m_parts.home.GetSafeHwnd() != nullptr)
        m_parts.home.EnableWindow(enable);
}

void CMainFrame::RedrawIndicatorRow()
{
    m_parts.home.SetSuspended(0, REDRAW_INDICATORS);
}

void CMainFrame::InvalidateHome()
{
    // FALSE leaves the background unerased; the painting itself follows with a later WM_PAINT.
    if (m_parts.home.GetSafeHwnd() != nullptr)
        m_parts.home.Invalidate(FALSE);
}
