// The media programs' start and end notices (audio player 1, DMB 2, movie player 3): which one
// runs, the last application Wardkeep keeps, the navigation's media notice, and the TPEG shell
// that follows the end of DMB.
#pragma once

#include <ce/windows.h>

class CMainFrame;

class CMediaAppState {
public:
    explicit CMediaAppState(CMainFrame& frame) : m_frame(frame) {}

    void OnStarted(WPARAM code);                 // WM_MEDIA_APP_STARTED
    void OnEnded(WPARAM code, LPARAM flag);      // WM_MEDIA_APP_ENDED
    void OnAppStateTimer();                      // TID_APP_STATE
    void OnTpegStartTimer();                     // TID_TPEG_START

private:
    CMainFrame& m_frame;
};
