#include "coordination/CPhoneLinkSession.h"

#include "common/AppTypes.h"
#include "common/MessageNames.h"
#include "coordination/IFrameLink.h"
#include "core/CGlobal.h"

#include <initializer_list>

CPhoneLinkSession g_PhoneLink;

namespace {

constexpr int kFullAudioLevel = 100;

constexpr char kPhoneLinkKey[] = "SOFTWARE\\XLK";
constexpr char kStateKey[] = "SOFTWARE\\XLK\\State";
constexpr char kUiKey[] = "SOFTWARE\\XLK\\Config\\UI";
constexpr char kEnableRendering[] = "EnableRendering";
constexpr char kSafeDrivingState[] = "SafeDrivingState";
constexpr char kSafeDrivingMode[] = "SafeDrivingMode";

// The named events shared with the phone-link program.
constexpr char kOutputEnable[] = "XLKOutputEnable";
constexpr char kOutputDisable[] = "XLKOutputDisable";
constexpr char kOutputDisableAck[] = "XLKOutputDisableAck";
constexpr char kAudioEnable[] = "XLKAudioEnable";
constexpr char kAudioDisable[] = "XLKAudioDisable";
constexpr char kAudioEnableAck[] = "XLKAudioEnableAck";
constexpr char kAudioDisableAck[] = "XLKAudioDisableAck";

// An auto-reset event, not signalled; the one the program made first when it exists.
HANDLE OpenOrCreateEvent(const char* name)
{
    if (HANDLE existing = OpenEvent(EVENT_ALL_ACCESS, FALSE, name))
        return existing;
    return CreateEvent(nullptr, FALSE, FALSE, name);
}

void CreateOnce(HANDLE& handle, const char* name)
{
    if (handle == nullptr)
        handle = name != nullptr ? OpenOrCreateEvent(name) : CreateEvent(nullptr, FALSE, FALSE, nullptr);
}

void CloseOnce(HANDLE& handle)
{
    if (handle != nullptr)
        CloseHandle(handle);
    handle = nullptr;
}

// A 32-bit value under HKEY_LOCAL_MACHINE; the key is made when it is missing. Nothing is
// written when the key can be neither opened nor made.
void WriteDword(const char* keyPath, const char* valueName, DWORD value)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        DWORD disposition = 0;
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &key, &disposition) != ERROR_SUCCESS)
            return;
    }
    RegSetValueEx(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// The key whose presence tells the model profile that the phone link is installed.
bool PhoneLinkInstalled()
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kPhoneLinkKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void Signal(HANDLE event)
{
    if (event != nullptr)
        SetEvent(event);
}

}  // namespace

// ---- the session's objects ----

void CPhoneLinkSession::CreateEvents()
{
    CreateOnce(hOutputEnable, kOutputEnable);
    CreateOnce(hOutputDisable, kOutputDisable);
    CreateOnce(hOutputDisableAck, kOutputDisableAck);
    CreateOnce(hAudioEnable, kAudioEnable);
    CreateOnce(hAudioDisable, kAudioDisable);
    CreateOnce(hAudioEnableAck, kAudioEnableAck);
    CreateOnce(hAudioDisableAck, kAudioDisableAck);
    CreateOnce(hStop, nullptr);
}

int CPhoneLinkSession::Init()
{
    if (hThread != nullptr)
        return 1;  // the session runs already; a second thread would only wait beside it
    CreateEvents();
    // The thread waits on these two; without them it could not wait at all.
    if (hStop != nullptr && hOutputDisableAck != nullptr)
        hThread = CreateThread(nullptr, 0, &CPhoneLinkSession::AckThread, this, 0, nullptr);
    if (hThread == nullptr)
        return 0;
    nAudioLevel = kFullAudioLevel;
    // Writing the start values would make the phone-link key, and from the next start on the
    // unit would count as one with a phone link: a unit without it keeps its registry as it is.
    if (!PhoneLinkInstalled())
        return 1;
    WriteDword(kStateKey, kEnableRendering, 1);
    WriteDword(kUiKey, kSafeDrivingMode, 0);
    return 1;
}

DWORD WINAPI CPhoneLinkSession::AckThread(LPVOID parameter)
{
    auto* session = static_cast<CPhoneLinkSession*>(parameter);
    const HANDLE waits[2] = {session->hStop, session->hOutputDisableAck};
    for (;;) {
        const DWORD result = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (result == WAIT_OBJECT_0)
            return 0;
        if (result == WAIT_OBJECT_0 + 1) {
            ++session->m_nOutputDisableAcks;
            continue;
        }
        // The handles are gone: waiting again would only spin.
        if (result == WAIT_FAILED)
            return 1;
    }
}

void CPhoneLinkSession::Shutdown()
{
    if (hThread != nullptr) {
        SetEvent(hStop);
        WaitForSingleObject(hThread, INFINITE);
        CloseOnce(hThread);
    }
    for (HANDLE* event : {&hOutputEnable, &hOutputDisable, &hOutputDisableAck, &hAudioEnable, &hAudioDisable,
                          &hAudioEnableAck, &hAudioDisableAck, &hStop})
        CloseOnce(*event);
}

HWND CPhoneLinkSession::ProgramWindow() const
{
    return FindWindow(APP_PHONELINK_WINDOW_CLASS, AppWindowName(APP_PHONELINK));
}

UINT CPhoneLinkSession::XlkMessage()
{
    if (m_pFrame != nullptr)
        return m_pFrame->State().Messages().Id(HM_XLK_MESSAGE);
    return RegisterWindowMessage(RegisteredName::XLK_MESSAGE);
}

// ---- the program's messages ----

int CPhoneLinkSession::MsgProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT xlk = XlkMessage();
    if (xlk == 0 || message != xlk)
        return 1;
    NKDbgPrintf(">>>>>>>>>>>>>>MsgProc()------Wparam ( %d ) , Lparam ( %d )\r\n", static_cast<int>(wParam),
                static_cast<int>(lParam));
    switch (wParam) {
    case Xlk::APP_STATE: OnProgramEnded(lParam); break;
    case Xlk::CONNECTION: OnConnection(lParam); break;
    case Xlk::UMS_NAVI_MAIN: return OnHomeScreenRequest(lParam);
    default: break;  // among them Homedeck's own requests, which every window receives
    }
    return 1;
}

void CPhoneLinkSession::OnProgramEnded(LPARAM state)
{
    // The program could not say it itself: the message popup shows why it ended.
    if (state == Xlk::XLK_END_WLEN && m_pFrame != nullptr)
        m_pFrame->State().RunApp(APP_MSGPOPUP_XLK);
}

void CPhoneLinkSession::OnConnection(LPARAM state)
{
    if (state != Xlk::UMS_UMS_CONNECT_SUCCESS)
        return;
    RequestAudioVolumeChange(nAudioLevel);
    SetSafeDriving(0);
    SetRendererEnable(1);
}

int CPhoneLinkSession::OnHomeScreenRequest(LPARAM mode)
{
    if (m_pFrame == nullptr || m_pFrame->State().bPopupOpen == 1)
        return 0;
    m_pFrame->ExtProcessing(APP_HOME, static_cast<int>(mode));
    return 1;
}

// ---- requests to the program ----

int CPhoneLinkSession::SetRendererEnable(int on)
{
    if (ProgramWindow() == nullptr)
        return 0;
    if (on == 0) {
        WriteDword(kStateKey, kEnableRendering, 0);
        Signal(hOutputDisable);
    } else {
        WriteDword(kStateKey, kEnableRendering, 1);
        Signal(hOutputEnable);
    }
    return 1;
}

int CPhoneLinkSession::SetSafeDriving(int)
{
    // Homedeck only ever switches the safe-driving state off.
    if (ProgramWindow() == nullptr)
        return 0;
    WriteDword(kStateKey, kSafeDrivingState, 0);
    RequestSafeDrivingMode(0);
    return 1;
}

int CPhoneLinkSession::RequestAppKill()
{
    HWND program = ProgramWindow();
    if (program == nullptr)
        return 0;
    PostMessage(program, XlkMessage(), Xlk::XLK_APP_KILL, 0);
    // The next start of the program finds its output on and the safe-driving mode off.
    WriteDword(kStateKey, kEnableRendering, 1);
    WriteDword(kUiKey, kSafeDrivingMode, 0);
    return 1;
}

int CPhoneLinkSession::RequestAudioVolumeChange(int level)
{
    PostMessage(HWND_BROADCAST, XlkMessage(), Xlk::UMR_AUDIO_VOLUME_CHANGE, level);
    return 1;
}

int CPhoneLinkSession::RequestSafeDrivingMode(int on)
{
    PostMessage(HWND_BROADCAST, XlkMessage(), Xlk::UMS_SAFEDRIVING_MODE, on);
    return 1;
}
