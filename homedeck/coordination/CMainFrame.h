// Homedeck's main frame "HX_HOMEDECK": the top-level window every program of the unit finds by
// name, and the hub of Homedeck's coordination. It draws nothing itself (the home screen window
// covers it); it keeps the home screen in step with Wardkeep's broadcasts, runs the start-up
// timeline on its timers, and dispatches what other programs send to Homedeck.
#pragma once

#include "coordination/CAntennaLevel.h"
#include "coordination/CFrameStartup.h"
#include "coordination/CGpsPoll.h"
#include "coordination/CHardKeys.h"
#include "coordination/CMediaAppState.h"
#include "coordination/CNaviLink.h"
#include "coordination/CScreenSaver.h"
#include "coordination/CWardkeepLink.h"

#include "homescreen/ScreenDesc.h"

#include <fw/Framework.h>

class CBrowserWnd;
class CConfigInfo;
class CGlobal;
class CGui_Main;
class CPhoneLinkSession;
class CVoiceCommands;

// The process-wide objects the frame works with.
struct FrameParts {
    CGlobal& global;
    CGui_Main& launcher;
    CConfigInfo& config;
    CBrowserWnd& home;
    CVoiceCommands& voice;
    CPhoneLinkSession& phoneLink;
    RefreshCallback clockRefresh;  // the home screen's refresh callback: the shell core's clock
};

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(const FrameParts& parts);
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- members of the frame, in declaration order ----
    bool m_bAutoGuide = false;       // an auto-guide request waits for TID_START_APP
    bool m_bMute = false;            // last mute state broadcast by Wardkeep
    bool m_bKeyBusy = false;         // a dashboard key is being handled
    int m_nGpsStatus = 0;            // last receiver status word
    int m_nGpsSpeed = 0;             // last ground speed, km/h
    int m_bGpsFix = 0;               // 1 while the GPS indicator shows a fix
    int m_bStartLastProgram = 0;     // restore the last media program once the navigation is up
    HWND hStorageWnd = nullptr;      // Wardkeep's window, found once at creation

    // ---- for the coordination handlers ----
    const FrameParts& Parts() const { return m_parts; }
    // Kills and sets again: the timer runs one period from now.
    void RestartTimer(UINT_PTR id, UINT elapse);
    void StopTimer(UINT_PTR id);
    // Requests to Wardkeep's window found at creation (none when it was missing: answer 0).
    LRESULT AskWardkeep(UINT item, LPARAM lParam);
    void AskWardkeepNoWait(UINT item, LPARAM lParam);
    void SetWardkeepNoWait(UINT item, LPARAM lParam);
    void SendWardkeepNoWait(UINT message, WPARAM wParam, LPARAM lParam);
    // The trip program's display, allowed (1) or forbidden (0); sent waiting.
    void TripDisplay(int allowed);
    void EnableHomeInput(BOOL enable);
    // SetSuspended (0, indicators) of the home screen.
    void RedrawIndicatorRow();
    void InvalidateHome();

    // 1 while the frame is the active window (message 3044 answers it).
    static int bHomedeckActive;

protected:
    const MessageMap* GetMessageMap() const override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSetFocus();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    LRESULT OnAvInEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnPowerButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoconKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnWardkeepBroadcast(WPARAM wParam, LPARAM lParam);
    LRESULT OnNaviMessage(WPARAM wParam, LPARAM lParam);

private:
    void CreateHomeScreen();
    void ReadInitialButtonStates();
    void FinishCreation();
    // Steps 2..5 of the window procedure; true when the message was taken.
    bool TakeRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The numbered messages; true when the message ends here (no default processing).
    bool TakeNumberedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool TakeSwitchRequest(UINT message, LPARAM lParam, LRESULT& result);
    void OnAutoVolumeNotice(WPARAM wParam);
    void OnPopupResult(WPARAM wParam);
    void OnMediaNoticeTimer();
    void CloseAllApplications();

    FrameParts m_parts;
    bool m_bFontAdded = false;
    CWardkeepLink m_wardkeep;
    CFrameStartup m_startup;
    CScreenSaver m_screenSaver;
    CAntennaLevel m_antenna;
    CMediaAppState m_media;
    CNaviLink m_naviLink;
    CHardKeys m_hardKeys;
    CGpsPoll m_gpsPoll;

    // Registered message ids, for the message map rows.
    static UINT s_uWardkeepBroadcast;
    static UINT s_uNaviBroadcast;
};
