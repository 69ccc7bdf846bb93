// Homedeck's process-wide state record `Global` and its general operations: popups, messages to
// the navigation program and to Wardkeep, the home-screen clock, the application table and the
// primitives that find, start and close the unit's programs. Everything here runs on the main
// (user-interface) thread.
#pragma once

#include "core/CApplicationTable.h"
#include "core/CDetachedShell.h"
#include "core/CHomedeckMessages.h"

#include <ce/windows.h>

#include <string>

class CGui_Main;
class IShellSeams;

// Media application codes, as the media programs announce themselves.
enum MediaCode : int {
    MEDIA_AUDIO = 1,
    MEDIA_DMB = 2,
    MEDIA_MOVIE = 3,
};

class CGlobal {
public:
    explicit CGlobal(CHomedeckMessages& messages);
    CGlobal(const CGlobal&) = delete;
    CGlobal& operator=(const CGlobal&) = delete;

    // ---- state, in the record's order ----
    SYSTEMTIME stClockNow{};    // local time read by the last clock update (hour converted to 12-hour)
    SYSTEMTIME stClockShown{};  // local time (24-hour) of the clock on screen
    int nClockDigits[4]{};      // hour tens, hour units, minute tens, minute units (12-hour)
    UINT uiCurrentInput = 0;    // storage mask last reported by Wardkeep (bit 0 SD, bit 2 USB)
    int bPopupOpen = 0;
    int bNaviRunning = 0;
    int nNaviState = 5;
    int nYesNoResult = 0;
    int bMediaActive[3]{};      // by media code 1..3; use IsMediaActive / SetMediaActive
    DWORD dwBootTick = 0;
    DWORD dwFrameTick = 0;
    short nModelClass = 0;
    int bVoiceModel = 0;
    int bPhoneLinkInstalled = 0;
    int bRouteSearchActive = 0;
    int bCautionShown = 0;
    int bRearCamAtStart = 0;
    int bVoiceGuideActive = 0;
    int bActivateCooldown = 0;
    int bDmbOnSent = 0;
    // 1 once the power-off close-down has run: from then on Homedeck starts no program until
    // the unit boots again (a new process starts with 0).
    int bClosedDown = 0;

    // The media flags are kept per code 1 (audio), 2 (DMB), 3 (movie); other codes read as
    // inactive and are not stored.
    int IsMediaActive(int mediaCode) const;
    void SetMediaActive(int mediaCode, int active);

    // ---- the parts built on top of the core ----
    void AttachShell(IShellSeams* shell);
    IShellSeams& Shell();
    void AttachLauncher(CGui_Main* launcher);
    CHomedeckMessages& Messages() { return m_messages; }

    // ---- general operations ----
    void ShowPopup(int mode, int a, int b);
    int GetCautionSetting();
    LRESULT SendToNavigation(ULONG_PTR code, DWORD size, const void* data);
    void NotifyNavigation(int n);
    void NotifyNavigationMedia(int mediaCode, int on);
    void SendNavigationValue(int value);
    void UpdateClock(int force);
    void ShowClock();
    void SetYesNoPopupResult(int flag);

    // ---- Wardkeep, looked up by name at the moment of sending ----
    HWND FindWardkeepWindow();
    LRESULT AskWardkeep(UINT item, LPARAM lParam);          // GET_Wardkeep_INFO, waiting
    void PostWardkeep(UINT item, LPARAM lParam);            // SET_Wardkeep_INFO, posted
    void NotifyWardkeep(UINT item, LPARAM lParam);          // SET_Wardkeep_INFO, not waiting
    void NotifyWardkeepMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // ---- application table and primitives ----
    const AppRow& GetExcutionInfo(UINT uiAppType) const { return m_table.GetExcutionInfo(uiAppType); }
    CApplicationTable& ApplicationTable() { return m_table; }
    // The executable's file name of a row ("Dmb.exe"), as a process snapshot names it.
    std::string ExecutableFileName(UINT uiAppType) const;
    HWND FindAppWindow(UINT uiAppType);
    int IsAppInstalled(UINT uiAppType);
    int FileExists(const char* path);
    BOOL RunApp(UINT uiAppType);
    BOOL RunAppWithArgs(UINT uiAppType, const char* args);
    int CloseApp(UINT uiAppType, WPARAM wParam);
    int IsProcessRunning(const char* exeName);
    int RemoveCardFolders();

    // ---- operations of the other core parts ----
    void CheckDevice(UINT uiCurrentInput, UINT uiBeforeInput);
    int CheckLimitedFunction();
    void StartTripProgram();

private:
    BOOL StartProcess(const std::string& exePath, const std::string& commandLine);
    // With wParam 1 on model classes 2 and 3, the DMB program gets up to five more seconds
    // to end, one reminder a second.
    void WaitForDmbToEnd(HWND window, WPARAM wParam);

    CHomedeckMessages& m_messages;
    CApplicationTable m_table;
    CDetachedShell m_detachedShell;
    IShellSeams* m_pShell = nullptr;
    CGui_Main* m_pLauncher = nullptr;
};
