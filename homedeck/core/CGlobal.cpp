#include "core/CGlobal.h"

#include "common/AppTypes.h"
#include "common/WardkeepItems.h"
#include "common/WindowNames.h"
#include "core/CClockFace.h"
#include "core/CModelProfile.h"
#include "core/CStorageChange.h"
#include "core/CTripStarter.h"
#include "core/HomedeckPaths.h"
#include "core/IShellSeams.h"
#include "core/LauncherMessages.h"

#include <ce/tlhelp32.h>

#include <cstdint>

namespace {

constexpr int kDmbCloseReminders = 5;
constexpr DWORD kDmbCloseReminderMs = 1000;
constexpr DWORD kTpegShellCloseMs = 500;

// Home-screen indicators of the clock.
constexpr int kIndicatorFirstDigit = 4;
constexpr int kIndicatorPM = 9;

// Folds only the letters a to z, so "DMB.EXE" equals "Dmb.exe" while other bytes must match
// exactly.
bool SameNameIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const char ca = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 'a' + 'A') : *a;
        const char cb = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (ca != cb)
            return false;
    }
    // The loop stops at the shorter name's end. "Dmb" against "Dmb.exe" then compares the
    // terminator with '.', so a mere prefix does not match.
    return *a == *b;
}

}  // namespace

CGlobal::CGlobal(CHomedeckMessages& messages) : m_messages(messages) {}

int CGlobal::IsMediaActive(int mediaCode) const
{
    if (mediaCode < MEDIA_AUDIO || mediaCode > MEDIA_MOVIE)
        return 0;
    return bMediaActive[mediaCode - 1];
}

void CGlobal::SetMediaActive(int mediaCode, int active)
{
    if (mediaCode >= MEDIA_AUDIO && mediaCode <= MEDIA_MOVIE)
        bMediaActive[mediaCode - 1] = active;
}

void CGlobal::AttachShell(IShellSeams* shell)
{
    m_pShell = shell;
}

// Yields a usable object even before AttachShell or after attaching null. Callers that ask anew
// each time pick up a later attachment.
IShellSeams& CGlobal::Shell()
{
    return m_pShell != nullptr ? *m_pShell : m_detachedShell;
}

void CGlobal::AttachLauncher(CGui_Main* launcher)
{
    m_pLauncher = launcher;
}

// ---- general operations ----

void CGlobal::ShowPopup(int mode, int a, int b)
{
    // No popup covers the rear-camera picture; the action around it still runs.
    if (AskWardkeep(WKT_G_RearCamStatus, 0) == 1)
        return;
    Shell().RunPopup(mode, a, b);
}

// Without a Wardkeep window this is 0, the same value that makes CGui_Main show the driving
// caution.
int CGlobal::GetCautionSetting()
{
    return static_cast<int>(AskWardkeep(WKT_A_CautionPopup, 0));
}

// SendMessage returns only after the navigation has handled the record, so callers may pass data
// from their own stack. A result of 0 can mean no window or the navigation's own answer.
LRESULT CGlobal::SendToNavigation(ULONG_PTR code, DWORD size, const void* data)
{
    HWND navi = FindAppWindow(APP_NAVI);
    if (navi == nullptr)
        return 0;
    COPYDATASTRUCT record{code, size, size != 0 ? const_cast<void*>(data) : nullptr};
    return SendMessage(navi, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

void CGlobal::NotifyNavigation(int n)
{
    const ULONG_PTR code = n == 0 ? NaviCmd::APP_STATE_0 : n == 1 ? NaviCmd::APP_STATE_1 : NaviCmd::APP_SWITCH;
    SendToNavigation(code, 0, nullptr);
}

// Code 1 with on = 1 goes out as {2, 1}. Code 4 is accepted here although IsMediaActive stops at
// 3, and an unlisted code sends nothing.
void CGlobal::NotifyNavigationMedia(int mediaCode, int on)
{
    // The navigation numbers the media differently from the media programs.
    std::int32_t naviMedia;
    switch (mediaCode) {
    case 1: naviMedia = 2; break;
    case 2: naviMedia = 0; break;
    case 3: naviMedia = 1; break;
    case 4: naviMedia = 3; break;
    default: return;
    }
    const std::int32_t payload[2] = {naviMedia, on == 1 ? 1 : 0};
    SendToNavigation(NaviCmd::MEDIA_STATE, sizeof payload, payload);
}

void CGlobal::SendNavigationValue(int value)
{
    const std::int32_t payload = value;
    SendToNavigation(NaviCmd::VALUE, sizeof payload, &payload);
}

void CGlobal::UpdateClock(int force)
{
    stClockNow = SYSTEMTIME{};
    GetLocalTime(&stClockNow);
    if (!CClockFace::NeedsUpdate(stClockNow, stClockShown, force))
        return;
    // Copied before the hour below is rewritten, because the shown time must stay in 24-hour form.
    // At 15:07, digits 0 and 3 turn stClockNow.wHour into 3 while stClockShown.wHour remains 15.
    stClockShown = stClockNow;
    const ClockFace face = CClockFace::FromTime(stClockNow);
    stClockNow.wHour = static_cast<WORD>(face.nDigits[0] * 10 + face.nDigits[1]);
    Shell().SetIndicatorState(kIndicatorPM, face.bPM);
    for (int i = 0; i < 4; ++i)
        nClockDigits[i] = face.nDigits[static_cast<std::size_t>(i)];
    ShowClock();
}

// Repeats the stored digits on indicators 4 to 7 without reading the time. The broadcast carries
// the 24-hour time and waits for the top-level windows to handle it.
void CGlobal::ShowClock()
{
    for (int i = 0; i < 4; ++i)
        Shell().SetIndicatorState(kIndicatorFirstDigit + i, nClockDigits[i]);
    SendMessage(HWND_BROADCAST, m_messages.Id(HM_TIME_CHANGE), stClockShown.wHour, stClockShown.wMinute);
}

void CGlobal::SetYesNoPopupResult(int flag)
{
    nYesNoResult = flag;
}

// ---- Wardkeep ----

HWND CGlobal::FindWardkeepWindow()
{
    return FindWindow(nullptr, WINDOW_NAME_WARDKEEP);
}

// A result of 0 is ambiguous: Wardkeep may have answered 0 or may not be running.
LRESULT CGlobal::AskWardkeep(UINT item, LPARAM lParam)
{
    HWND wardkeep = FindWardkeepWindow();
    if (wardkeep == nullptr)
        return 0;
    return SendMessage(wardkeep, m_messages.Id(HM_GET_Wardkeep_INFO), item, lParam);
}

void CGlobal::PostWardkeep(UINT item, LPARAM lParam)
{
    if (HWND wardkeep = FindWardkeepWindow())
        PostMessage(wardkeep, m_messages.Id(HM_SET_Wardkeep_INFO), item, lParam);
}

// A notify message to another program's window does not wait, yet it is delivered ahead of
// messages posted to that window, including those from PostWardkeep.
void CGlobal::NotifyWardkeep(UINT item, LPARAM lParam)
{
    if (HWND wardkeep = FindWardkeepWindow())
        SendNotifyMessage(wardkeep, m_messages.Id(HM_SET_Wardkeep_INFO), item, lParam);
}

void CGlobal::NotifyWardkeepMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HWND wardkeep = FindWardkeepWindow())
        SendNotifyMessage(wardkeep, message, wParam, lParam);
}

// ---- application table and primitives ----

std::string CGlobal::ExecutableFileName(UINT uiAppType) const
{
    const std::string& path = GetExcutionInfo(uiAppType).exePath;
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

HWND CGlobal::FindAppWindow(UINT uiAppType)
{
    const AppRow& row = GetExcutionInfo(uiAppType);
    if (row.windowName.empty())
        return nullptr;
    return FindWindow(nullptr, row.windowName.c_str());
}

// Looks for the executable on storage, whether or not the program is running. A row with an empty
// path counts as not installed.
int CGlobal::IsAppInstalled(UINT uiAppType)
{
    return FileExists(GetExcutionInfo(uiAppType).exePath.c_str());
}

int CGlobal::FileExists(const char* path)
{
    if (path == nullptr || *path == '\0')
        return 0;
    WIN32_FIND_DATA found{};
    HANDLE search = FindFirstFile(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    return 1;
}

BOOL CGlobal::StartProcess(const std::string& exePath, const std::string& commandLine)
{
    if (exePath.empty())
        return FALSE;
    if (bClosedDown != 0) {
        // Timers and notices that were under way when the unit began to power off end here.
        NKDbgPrintf("[%s - %d] %s not started: the unit is powering off\r\n", "CGlobal::StartProcess", __LINE__,
                    exePath.c_str());
        return FALSE;
    }
    std::string line = commandLine;  // the command line buffer is the callee's to modify
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcess(exePath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                       &startup, &process);
    if (started) {
        // Homedeck keeps no process handles: a program counts as running by its window.
        CloseHandle(process.hProcess);
        if (process.hThread != nullptr)
            CloseHandle(process.hThread);
    }
    return started;
}

BOOL CGlobal::RunApp(UINT uiAppType)
{
    const AppRow& row = GetExcutionInfo(uiAppType);
    return StartProcess(row.exePath, row.Cmd);
}

// The arguments replace the row's own Cmd instead of being added to it.
BOOL CGlobal::RunAppWithArgs(UINT uiAppType, const char* args)
{
    return StartProcess(GetExcutionInfo(uiAppType).exePath, args != nullptr ? args : "");
}

// Returns 1 whether or not a window was found. WM_CLOSE is only posted, so the program may still
// be alive on return, unless the wait below has seen it end.
int CGlobal::CloseApp(UINT uiAppType, WPARAM wParam)
{
    HWND window = FindAppWindow(uiAppType);
    if (window == nullptr)
        return 1;
    PostMessage(window, WM_CLOSE, wParam, 0);
    WaitForDmbToEnd(window, wParam);
    if (uiAppType == APP_TPEGSHELL)
        Sleep(kTpegShellCloseMs);
    return 1;
}

// Tests the DMB process whatever type is being closed, and blocks the caller meanwhile. If the
// process ends after 2.5 seconds, the checks at 1 and 2 seconds each send a reminder and the one
// at 3 seconds returns.
void CGlobal::WaitForDmbToEnd(HWND window, WPARAM wParam)
{
    if (wParam == 0 || (nModelClass != 2 && nModelClass != 3))
        return;
    const std::string dmbExe = ExecutableFileName(APP_DMB);
    for (int i = 0; i < kDmbCloseReminders; ++i) {
        Sleep(kDmbCloseReminderMs);
        if (!IsProcessRunning(dmbExe.c_str()))
            return;
        PostMessage(window, WM_CLOSE, wParam, 0);
    }
}

int CGlobal::IsProcessRunning(const char* exeName)
{
    if (exeName == nullptr || *exeName == '\0')
        return 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE || snapshot == nullptr)
        return 0;
    int running = 0;
    PROCESSENTRY32 entry{};
    // Process32First fails unless the structure size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        entry.szExeFile[MAX_PATH - 1] = '\0';
        if (SameNameIgnoringCase(entry.szExeFile, exeName)) {
            running = 1;
            break;
        }
    }
    CloseToolhelp32Snapshot(snapshot);
    return running;
}

int CGlobal::RemoveCardFolders()
{
    BOOL removed = FALSE;
    // RemoveDirectory removes only empty folders, so a folder that still holds files stays on the
    // card.
    for (const char* folder : HomedeckPath::CARD_FOLDERS)
        removed = RemoveDirectory(folder);
    return removed ? 1 : 0;
}

// ---- operations of the other core parts ----

void CGlobal::CheckDevice(UINT uiCurrentInputNow, UINT uiBeforeInput)
{
    CStorageChange(*this, m_pLauncher).Run(uiCurrentInputNow, uiBeforeInput);
}

int CGlobal::CheckLimitedFunction()
{
    return CModelProfile(*this).Run();
}

void CGlobal::StartTripProgram()
{
    CTripStarter(*this).Run();
}
