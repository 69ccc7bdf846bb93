/*
 * Decides which programs may share the screen and closes, hides, raises or starts them
 * accordingly. OnMainButton handles some buttons itself and passes the launch buttons to
 * ExtProcessing, which looks up the navigation window, runs the common closing steps and then the
 * steps of the requested type. A program that already has a window is mostly resumed or raised,
 * otherwise it is started from the application table. The requests share the state in CGlobal, the
 * shell's pending voice commands and bCheckNaviEndPopup, which carries the user's answer from one
 * request to the next.
 */
#include "core/CGui_Main.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "common/NaviCodes.h"
#include "common/WardkeepItems.h"
#include "core/CGlobal.h"
#include "core/FrameTimerIds.h"
#include "core/HomedeckPaths.h"
#include "core/IShellSeams.h"
#include "core/LauncherMessages.h"
#include "core/PopupModes.h"

#include <cstdint>
#include <string>

namespace {

constexpr char kFunction[] = "CGui_Main::ExtProcessing";
constexpr char kTraceNaviRunning[] = "VIDEO_BTN !! hTmpNavi != NULL<<<<<--------------------------------";
constexpr char kTraceNoNaviEndAnswer[] = "VIDEO_BTN !! bCheckNaviEndPopup == false<<<<<--------------------------------";

constexpr UINT kCautionEndMs = 1500;
constexpr UINT kMediaNoticeMs = 1000;
constexpr UINT kEnableHomeMs = 2000;
constexpr DWORD kMovieCloseMs = 500;

// Home-screen buttons with an action of their own.
constexpr int kButtonNavi = 3;
constexpr int kButtonPhoneLink = 13;
constexpr int kButtonFmTransmitter = 14;
constexpr int kButtonVoice = 15;
constexpr int kButtonVolume = 16;
constexpr int kButtonTrip = 17;
constexpr int kButtonScreenOff = 28;
// Buttons 0 to 12 double as application types, so the index is passed to ExtProcessing unchanged.
constexpr int kLastLaunchButton = 12;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

bool IsNaviType(UINT type)
{
    return type == APP_NAVI || type == APP_NAVI_HOME || type == APP_NAVI_ALT;
}

bool TakesScreenFromPhoneLink(UINT type)
{
    return type == APP_DMB || type == APP_MOVIE || type == APP_AUDIO || type == APP_AVIN;
}

}  // namespace

// Registers itself so that CGlobal can hand the launcher to its storage-change handling. The
// global record must outlive this object's use of it.
CGui_Main::CGui_Main(CGlobal& global) : m_global(global)
{
    m_global.AttachLauncher(this);
}

IShellSeams& CGui_Main::Shell()
{
    return m_global.Shell();
}

// ---- ExtProcessing ----

int CGui_Main::ExtProcessing(UINT uiAppType, int nOption)
{
    // Looked up once, before anything is closed, and passed on; null means the navigation has no
    // window. The result is 0 when a movie waits for the user's answer, a manual's file is absent
    // or the settings are already open, and 1 otherwise, even where a popup took the place of the
    // program.
    HWND hTmpNavi = m_global.FindAppWindow(APP_NAVI);
    RunPrologue(uiAppType);
    switch (uiAppType) {
    case APP_SPEEDOMETER: m_global.RunApp(APP_SPEEDOMETER); return 1;
    case APP_PHOTO: return ShowPhoto(hTmpNavi);
    case APP_AVIN: return ShowAvIn();
    case APP_NAVI: return ShowNavi(hTmpNavi, nOption);
    case APP_NAVI_HOME:
    case APP_NAVI_ALT: return ShowNaviWithMapCommand(uiAppType, hTmpNavi);
    case APP_DMB: return ShowDmb(hTmpNavi, nOption);
    case APP_MOVIE: return ShowMovie(hTmpNavi, nOption);
    case APP_AUDIO: return ShowAudio(hTmpNavi, nOption);
    case APP_MANUAL:
    case APP_NAVI_MANUAL: return ShowManual(uiAppType, hTmpNavi);
    case APP_TEXT: return ShowText(hTmpNavi);
    case APP_SETTING: return ShowSetting();
    case APP_HOME: return ShowHome(nOption);
    default: return 1;
    }
}

// Runs for every request, including types the switch does not list. The photo and text viewers are
// spared for settings, photo and text: ShowPhoto and ShowText each close the other viewer
// themselves, and ShowSetting leaves both open.
void CGui_Main::RunPrologue(UINT uiAppType)
{
    m_global.CloseApp(APP_NAVI_MANUAL, 0);
    if (uiAppType != APP_SETTING && uiAppType != APP_PHOTO && uiAppType != APP_TEXT)
        CloseAll({APP_PHOTO, APP_TEXT});
    if (m_global.bPhoneLinkInstalled == 1)
        CoordinatePhoneLink(uiAppType);
    TraceExtProcessing(921);
}

// A DMB, movie, audio or AV-in request asks the phone link to end and stops there. Other types
// switch its renderer off and hide its window, so it can come back later. A navigation request
// does both on model classes other than 2 and 3, and only hides it on those two.
void CGui_Main::CoordinatePhoneLink(UINT uiAppType)
{
    IShellSeams& shell = Shell();
    if (IsNaviType(uiAppType) && m_global.nModelClass != 2 && m_global.nModelClass != 3)
        shell.PhoneLinkRequestAppKill();
    if (TakesScreenFromPhoneLink(uiAppType)) {
        shell.PhoneLinkRequestAppKill();
        return;
    }
    shell.PhoneLinkSetRendererEnable(0);
    Hide(FindWindow(APP_PHONELINK_WINDOW_CLASS, m_global.GetExcutionInfo(APP_PHONELINK).windowName.c_str()));
}

void CGui_Main::TraceExtProcessing(int line)
{
    NKDbgPrintf("[%s - %d] ExtProcessing\r\n", kFunction, line);
}

int CGui_Main::ShowPhoto(HWND hTmpNavi)
{
    CloseAll({APP_AVIN, APP_SETTING, APP_TEXT});
    // Media programs may go on playing behind the photos when no navigation is running. With the
    // navigation present they are closed and the navigation is hidden.
    if (hTmpNavi != nullptr) {
        CloseAll({APP_MOVIE, APP_DMB, APP_AUDIO});
        Hide(hTmpNavi);
    }
    if (HWND photo = m_global.FindAppWindow(APP_PHOTO)) {
        PostMessage(photo, LauncherMsg::RESUME_APP, LauncherMsg::RESUME_APP_WPARAM, 0);
        RaiseWithoutForeground(photo);
    } else {
        m_global.RunApp(APP_PHOTO);
    }
    return 1;
}

int CGui_Main::ShowAvIn()
{
    // While the trip program holds the AV input, Wardkeep reports a non-zero audio type.
    if (m_global.AskWardkeep(WKT_G_AudioType, 0) != 0) {
        m_global.ShowPopup(POPUP_AVIN_LIMITED_BY_TRIP, 1, 0);
        return 1;
    }
    CloseAll({APP_DMB, APP_MOVIE, APP_SETTING, APP_PHOTO, APP_TEXT, APP_AUDIO});
    m_global.RunApp(APP_AVIN);
    return 1;
}

int CGui_Main::ShowNavi(HWND hTmpNavi, int nOption)
{
    if (hTmpNavi == nullptr) {
        StartNavigation(nOption);
        return 1;
    }
    BringNaviForward(hTmpNavi, 993, true);
    return 1;
}

// A running navigation gets the map command at once, after it has been raised. Otherwise the
// command is left in the shell's voice state.
int CGui_Main::ShowNaviWithMapCommand(UINT uiAppType, HWND hTmpNavi)
{
    const bool home = uiAppType == APP_NAVI_HOME;
    if (hTmpNavi == nullptr) {
        // The map command is delivered once the navigation has started.
        VoiceLaunchState& voice = Shell().VoiceCommands();
        // Stored before the start below, so the command is already waiting when the navigation
        // comes up: 10 for APP_NAVI_HOME, 11 for APP_NAVI_ALT.
        voice.uiMapCtrlNum = home ? 10 : 11;
        voice.bDelayMapVoiceControl = 1;
        StartNavigation(1);
        return 1;
    }
    BringNaviForward(hTmpNavi, home ? 1025 : 0, home);
    const std::int32_t value = home ? 0 : 1;
    m_global.SendToNavigation(home ? NaviCmd::MAP_HOME : NaviCmd::MAP_ALTERNATIVE, sizeof value, &value);
    return 1;
}

int CGui_Main::ShowDmb(HWND hTmpNavi, int nOption)
{
    Close(APP_AVIN);
    // The timer is stopped before APP_TPEGSHELL is closed. That close takes an extra half second
    // if the program had a window.
    Shell().KillFrameTimer(TID_TPEG_START);
    m_global.NotifyNavigation(2);
    CloseAll({APP_TPEGSHELL, APP_MOVIE, APP_SETTING, APP_AUDIO});
    ClosePhotoAndTextBesideNavi(hTmpNavi, nOption);
    if (HWND dmb = m_global.FindAppWindow(APP_DMB)) {
        ResumeMediaBesideNavi(dmb, hTmpNavi);
        return 1;
    }
    // The media flag can say active while no window is found. The popup then takes the place of a
    // second start.
    if (m_global.IsMediaActive(MEDIA_DMB) == 1) {
        m_global.ShowPopup(POPUP_MEDIA_BUSY, 1, 0);
        return 1;
    }
    ShowDrivingCaution(true);
    StartMedia(APP_DMB);
    return 1;
}

int CGui_Main::ShowMovie(HWND hTmpNavi, int nOption)
{
    // Unless nOption is 2, a running navigation ends the request here, before the movie's own
    // closing steps. The question is put only while bCheckNaviEndPopup is 0, so an answer already
    // given does not bring it up again.
    if (hTmpNavi != nullptr && nOption != 2) {
        // The message-popup program asks whether to end the navigation; its answer comes back
        // to the main frame, which then sets bCheckNaviEndPopup.
        NKDbgPrintf("%s", kTraceNaviRunning);
        if (bCheckNaviEndPopup == 0) {
            NKDbgPrintf("%s", kTraceNoNaviEndAnswer);
            m_global.RunApp(APP_MSGPOPUP);
        }
        return 0;
    }
    Shell().PhoneLinkRequestAppKill();
    Close(APP_AVIN);
    // The 1 makes CloseApp wait for the DMB process on model classes 2 and 3, up to five seconds,
    // before the movie program is resumed or started.
    m_global.CloseApp(APP_DMB, 1);
    CloseAll({APP_AUDIO, APP_SETTING});
    ClosePhotoAndTextBesideNavi(hTmpNavi, nOption);
    if (HWND movie = m_global.FindAppWindow(APP_MOVIE)) {
        SendMessage(movie, LauncherMsg::RESUME_APP, LauncherMsg::RESUME_APP_WPARAM, 0);
    } else {
        ShowDrivingCaution(false);
        StartMedia(APP_MOVIE);
    }
    // The answer serves one movie request. Left at 1, it would make StartNavigation return without
    // doing anything.
    bCheckNaviEndPopup = 0;
    return 1;
}

int CGui_Main::ShowAudio(HWND hTmpNavi, int nOption)
{
    m_global.NotifyNavigation(2);
    Close(APP_AVIN);
    // Uses the same waiting close as ShowMovie, so on model classes 2 and 3 the DMB program gets
    // time to end before audio begins.
    m_global.CloseApp(APP_DMB, 1);
    CloseAll({APP_MOVIE, APP_SETTING});
    ClosePhotoAndTextBesideNavi(hTmpNavi, nOption);
    if (HWND audio = m_global.FindAppWindow(APP_AUDIO))
        ResumeMediaBesideNavi(audio, hTmpNavi);
    else
        StartMedia(APP_AUDIO);
    return 1;
}

int CGui_Main::ShowManual(UINT uiAppType, HWND hTmpNavi)
{
    // For manuals the row's Cmd is the document's path, and RunApp later passes it as the command
    // line. It is checked before this method closes anything, so a missing manual leaves the media
    // running.
    const std::string& manual = m_global.GetExcutionInfo(uiAppType).Cmd;
    NKDbgPrintf("Global.GetExcutionInfo(uiAppType)->Cmd = %s\r\n", manual.c_str());
    if (!m_global.FileExists(manual.c_str())) {
        m_global.ShowPopup(POPUP_NO_MANUAL, 1, 0);
        return 0;
    }
    Close(APP_PHOTO);
    if (hTmpNavi != nullptr) {
        CloseAll({APP_MOVIE, APP_DMB, APP_AUDIO});
        m_global.NotifyNavigation(2);
    }
    m_global.RunApp(uiAppType);
    return 1;
}

int CGui_Main::ShowText(HWND hTmpNavi)
{
    CloseAll({APP_AVIN, APP_PHOTO});
    // Unlike ShowPhoto, this leaves the navigation window visible and only tells it of the switch.
    if (hTmpNavi != nullptr) {
        CloseAll({APP_DMB, APP_MOVIE, APP_AUDIO});
        m_global.NotifyNavigation(2);
    }
    if (HWND text = m_global.FindAppWindow(APP_TEXT)) {
        PostMessage(text, LauncherMsg::RESUME_APP, LauncherMsg::RESUME_APP_WPARAM, 0);
        RaiseWithoutForeground(text);
    } else {
        m_global.RunApp(APP_TEXT);
    }
    return 1;
}

int CGui_Main::ShowSetting()
{
    // An open settings window is neither raised nor restarted; the caller just gets 0.
    if (m_global.FindAppWindow(APP_SETTING) != nullptr)
        return 0;
    m_global.RunApp(APP_SETTING);
    return 1;
}

int CGui_Main::ShowHome(int nOption)
{
    m_global.NotifyNavigation(2);
    Close(APP_AVIN);
    IShellSeams& shell = Shell();
    HWND frame = shell.GetFrameWindow();
    HWND home = shell.GetHomeScreenWindow();
    if (frame != nullptr)
        ShowWindow(frame, SW_SHOW);
    if (home != nullptr) {
        SetWindowPos(home, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(home);
        SetFocus(home);
    }
    if (frame != nullptr) {
        PlaceFrameOnTop(frame);
        SetForegroundWindow(frame);
    }
    // Option 3 goes to the home screen but leaves the settings program open.
    if (nOption != 3)
        Close(APP_SETTING);
    // Closed last, when the frame has already been placed, so it is there as these windows
    // disappear.
    CloseAll({APP_SPEEDOMETER, APP_PHOTO, APP_TEXT});
    return 1;
}

void CGui_Main::PlaceFrameOnTop(HWND frame)
{
    // Through the topmost band and back, so the frame ends up directly behind whatever holds
    // the foreground, in front of everything else.
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) {
        SetWindowPos(frame, HWND_TOP, 0, 0, kScreenWidth, kScreenHeight, SWP_SHOWWINDOW);
        return;
    }
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, kScreenWidth, kScreenHeight, SWP_SHOWWINDOW);
    SetForegroundWindow(frame);
    SetWindowPos(frame, HWND_NOTOPMOST, 0, 0, kScreenWidth, kScreenHeight, SWP_SHOWWINDOW);
    SetWindowPos(frame, foreground, 0, 0, kScreenWidth, kScreenHeight, SWP_SHOWWINDOW);
}

// ---- steps shared by several types ----

void CGui_Main::BringNaviForward(HWND hTmpNavi, int traceLine, bool giveFocus)
{
    Close(APP_AVIN);
    m_global.NotifyNavigation(2);
    if (traceLine != 0)
        TraceExtProcessing(traceLine);
    Raise(hTmpNavi);
    Raise(hTmpNavi);
    if (giveFocus)
        SetFocus(hTmpNavi);
}

// Does nothing without a navigation window, so the viewers then stay as the prologue left them.
// Option 0 also raises the navigation; with option 1, for example, the viewers close and the
// window order is otherwise untouched.
void CGui_Main::ClosePhotoAndTextBesideNavi(HWND hTmpNavi, int nOption)
{
    if (hTmpNavi == nullptr)
        return;
    CloseAll({APP_PHOTO, APP_TEXT});
    if (nOption == 0)
        Raise(hTmpNavi);
}

// The navigation is raised first and the media program resumed last, so the resume acts on the
// final window order. Both messages wait for their receiver.
void CGui_Main::ResumeMediaBesideNavi(HWND media, HWND hTmpNavi)
{
    if (hTmpNavi != nullptr) {
        Raise(hTmpNavi);
        m_global.SendToNavigation(NAVI_CD_POPUP_CLOSED, 0, nullptr);
    }
    SendMessage(media, LauncherMsg::RESUME_APP, LauncherMsg::RESUME_APP_WPARAM, 0);
}

void CGui_Main::ShowDrivingCaution(bool promptVoice)
{
    // A caution setting of 0 asks for the caution before every DMB or movie start.
    if (m_global.GetCautionSetting() != 0)
        return;
    if (promptVoice) {
        if (HWND voice = FindWindow(nullptr, AppWindowName(APP_VOICEPROMPT)))
            PostMessage(voice, WM_PLAY_SOUND, LauncherMsg::PLAY_SOUND_PROMPT, LauncherMsg::PROMPT_DRIVING_CAUTION);
    }
    m_global.bCautionShown = 1;
    m_global.ShowPopup(POPUP_DRIVING_CAUTION, 1, 0);
    // Taps on the home screen are blocked from here, and the 1.5-second frame timer is set even
    // when the rear camera suppresses the popup.
    Shell().EnableHomeScreen(FALSE);
    Shell().SetFrameTimer(TID_CAUTION_END, kCautionEndMs);
}

// A pending voice argument is used for one start only. With nMediaArg 5 the program gets "5" in
// place of the row's Cmd; then the pending flag is cleared, and the next start uses the table
// again.
void CGui_Main::StartMedia(UINT uiAppType)
{
    VoiceLaunchState& voice = Shell().VoiceCommands();
    if (voice.bMediaArgPending != 1) {
        m_global.RunApp(uiAppType);
        return;
    }
    m_global.RunAppWithArgs(uiAppType, std::to_string(voice.nMediaArg).c_str());
    voice.nMediaArg = -1;
    voice.bMediaArgPending = 0;
}

// ---- StartNavigation ----

void CGui_Main::StartNavigation(int nOption)
{
    if (bCheckNaviEndPopup == 1)
        return;
    // Either sign is enough: the process test also catches a movie program whose window is not
    // there, and the window test one whose process name is not found.
    if (m_global.IsProcessRunning(m_global.ExecutableFileName(APP_MOVIE).c_str()) ||
        m_global.FindAppWindow(APP_MOVIE) != nullptr) {
        // The message-popup program asks whether to end the movie first.
        NKDbgPrintf("%s", kTraceNoNaviEndAnswer);
        m_global.RunApp(APP_MSGPOPUP_NAVI);
        return;
    }
    Close(APP_AVIN);
    // Checked before nNaviState is reset and before the other programs are told, so a missing
    // navigation changes neither.
    if (!m_global.IsAppInstalled(APP_NAVI)) {
        m_global.NotifyWardkeep(WKT_A_FirstNavi, 0);
        m_global.ShowPopup(POPUP_CHECK_SD_AND_MAP, 1, 0);
        return;
    }
    m_global.nNaviState = 0;
    if (HWND trip = m_global.FindAppWindow(APP_TRIP))
        SendMessage(trip, LauncherMsg::TRIP_NAVI_PRESENT, 0, 0);
    m_global.RunApp(APP_NAVI);
    // Posted, so a slow media program does not delay the start. Programs without a window are
    // skipped.
    for (UINT media : {APP_DMB, APP_MOVIE, APP_AUDIO}) {
        if (HWND window = m_global.FindAppWindow(media))
            PostMessage(window, WM_REMOCON_KEY, LauncherMsg::REMOCON_NAVI_STARTING, 0);
    }
    CloseAll({APP_SETTING, APP_PHOTO, APP_TEXT});
    // Only option 0 sets this one-second timer. The navigation button and the map commands pass 1
    // and go without it.
    if (nOption == 0)
        Shell().SetFrameTimer(TID_MEDIA_NOTICE, kMediaNoticeMs);
}

// ---- OnMainButton ----

void CGui_Main::OnMainButton(int index)
{
    // The other buttons put the volume bar away first. The volume button is left out because
    // hiding the bar before its toggle would spoil the toggle.
    if (index != kButtonVolume)
        m_global.NotifyWardkeepMessage(WM_VOLUMEBAR, LauncherMsg::VOLUMEBAR_HIDE, 0);
    switch (index) {
    case kButtonPhoneLink: OpenPhoneLink(); return;
    case kButtonFmTransmitter: m_global.PostWardkeep(WKT_A_FmtPowerEnable, LauncherMsg::FMT_POWER_TOGGLE); return;
    case kButtonVoice: OnVoiceButton(); return;
    case kButtonVolume: m_global.NotifyWardkeepMessage(WM_VOLUMEBAR, LauncherMsg::VOLUMEBAR_TOGGLE, 0); return;
    case kButtonTrip: OnTripButton(); return;
    case kButtonScreenOff: m_global.NotifyWardkeep(WKT_S_LCDPower, 0); return;
    default: break;
    }
    // A launch button: the home screen takes no further taps until the program is up.
    Shell().EnableHomeScreen(FALSE);
    // Set before the launch, which may wait for closing programs. An index that launches nothing
    // also leaves the home screen disabled until this timer is handled.
    Shell().SetFrameTimer(TID_ENABLE_HOME, kEnableHomeMs);
    if (index == kButtonNavi)
        ExtProcessing(APP_NAVI, 1);
    else if (index >= 0 && index <= kLastLaunchButton)
        ExtProcessing(static_cast<UINT>(index), 0);
}

void CGui_Main::OpenPhoneLink()
{
    if (m_global.bPhoneLinkInstalled != 1)
        return;
    // Tested by process, so the half-second pause applies only when a movie program is actually
    // running. It comes before the general closing below.
    if (m_global.IsProcessRunning(m_global.ExecutableFileName(APP_MOVIE).c_str())) {
        Close(APP_MOVIE);
        Sleep(kMovieCloseMs);
    }
    bCheckNaviEndPopup = 0;
    CloseAll({APP_SPEEDOMETER, APP_SETTING, APP_PHOTO, APP_TEXT, APP_MOVIE, APP_AUDIO, APP_DMB});
    if (m_global.nModelClass != 2 && m_global.nModelClass != 3)
        m_global.SendNavigationValue(0);
    HWND phoneLink =
        FindWindow(APP_PHONELINK_WINDOW_CLASS, m_global.GetExcutionInfo(APP_PHONELINK).windowName.c_str());
    if (phoneLink == nullptr) {
        m_global.RunApp(APP_PHONELINK);
        return;
    }
    ShowWindow(phoneLink, SW_SHOW);
    SetForegroundWindow(phoneLink);
    SetFocus(phoneLink);
    // Needed only for a window that already existed, because CoordinatePhoneLink switches the
    // renderer off when it hides it.
    Shell().PhoneLinkSetRendererEnable(1);
}

void CGui_Main::OnVoiceButton()
{
    if (m_global.bVoiceModel != 1)
        return;
    if (!m_global.IsAppInstalled(APP_VOICE)) {
        m_global.ShowPopup(POPUP_NO_VOICE_PROGRAM, 1, 0);
        return;
    }
    PostMessage(HWND_BROADCAST, m_global.Messages().Id(HM_VANTOR_VOICECOMMAND), 0,
                LauncherMsg::VOICE_NOTICE_VOICE_BUTTON);
}

void CGui_Main::OnTripButton()
{
    HWND trip = m_global.FindAppWindow(APP_TRIP);
    if (trip == nullptr) {
        // An explicit start also re-enables the automatic starts.
        DeleteFile(HomedeckPath::TRIP_NO_SELECT);
        m_global.RunApp(APP_TRIP);
        return;
    }
    // The trip program is already running, so it is asked to display itself and then to show page
    // 1. Neither call waits for it.
    SendNotifyMessage(trip, WM_TRIP_MENU, LauncherMsg::TRIP_MENU_DISPLAY, 1);
    SendNotifyMessage(trip, WM_TRIP_MENU, LauncherMsg::TRIP_MENU_SHOW_PAGE, 1);
}

// ---- window helpers ----

void CGui_Main::Close(UINT uiAppType)
{
    m_global.CloseApp(uiAppType, 0);
}

// Closes in list order and passes 0, so a DMB program in the list gets no waiting time.
void CGui_Main::CloseAll(std::initializer_list<UINT> types)
{
    for (UINT type : types)
        m_global.CloseApp(type, 0);
}

void CGui_Main::Raise(HWND window)
{
    RaiseWithoutForeground(window);
    SetForegroundWindow(window);
}

// The zero position and size are ignored because of the no-move and no-size flags. The show flag
// also brings back a window that Hide put away, such as the navigation behind the photos.
void CGui_Main::RaiseWithoutForeground(HWND window)
{
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
}

void CGui_Main::Hide(HWND window)
{
    // Callers may pass a window lookup's result directly, so null is accepted here.
    if (window != nullptr)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER | SWP_HIDEWINDOW);
}
