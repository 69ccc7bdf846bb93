// Wardkeep's settings server as its frame window uses it. The frame (a CFrameWnd of the
// framework) owns one CWardkeepServer and calls it from its message map and its window
// procedure:
//   WM_CREATE -> OnCreate, WM_TIMER -> OnTimer, WM_ACTIVATE -> OnActivate,
//   WM_DESTROY -> OnDestroy; the window procedure first calls ForwardToHomedeck, then
//   OnRegisteredMessage and OnNumberedMessage, then the framework's default processing.
// The volume bar and the storage watcher plug in through AttachVolumeBar/AttachStorageWatch.
#pragma once

#include "wardkeep/settings/CFrameState.h"
#include "wardkeep/settings/CGetInfoHandler.h"
#include "wardkeep/settings/CNaviNotifyHandler.h"
#include "wardkeep/settings/CSetInfoHandler.h"
#include "wardkeep/settings/CStorageWatch.h"
#include "wardkeep/settings/CVolumeBarActions.h"

#include <ce/wintypes.h>

class CWardkeepServer {
public:
    CWardkeepServer();

    // Program initialisation, before the application object's InitInstance: the message ids,
    // then the settings (defaults are applied and saved here when the file is missing or bad).
    static void InitializeProgram();

    // The single-instance mutex "HX_Wardkeep": its handle, or null when another copy runs
    // (the caller then ends at once, without a window).
    static HANDLE TakeSingleInstance();
    static void ReleaseSingleInstance(HANDLE mutex);

    void AttachVolumeBar(CVolumeBarActions* bar);
    void AttachStorageWatch(CStorageWatch* watch);

    // After the frame has created itself.
    void OnCreate(HWND frame);
    void OnTimer(UINT_PTR id);
    void OnActivate(UINT state);
    void OnDestroy();

    // Device messages 1524..1537 (but 1530 and 1536) go on to Homedeck before anything else.
    void ForwardToHomedeck(UINT message, WPARAM wParam, LPARAM lParam);

    // GET/SET_Wardkeep_INFO, MMS_MSG_BROADCAST, GPS_INFO, NOTIFY_APP_STATE. Returns false for
    // any other message.
    bool OnRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The numbered messages of the settings server and the display: 1524, 1525, 1537, 1529,
    // 1533, 4037, 4038. Returns false for any other message.
    bool OnNumberedMessage(UINT message, WPARAM wParam, LPARAM lParam);

    CFrameState& Frame() { return m_frame; }

private:
    static void ReadBootVersion();
    static void ReadAudioType();

    CFrameState m_frame;
    CGetInfoHandler m_get;
    CSetInfoHandler m_set;
    CNaviNotifyHandler m_navi;
    CVolumeBarActions* m_bar = nullptr;
    CStorageWatch* m_watch = nullptr;
};
