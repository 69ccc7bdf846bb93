/*
 * Keeps the record of running media programs in step with their start and end notices, and passes
 * each change to the navigation. Ends are settled late, through timers on the frame, so that a
 * program starting right after another has ended is taken into account.
 */
#include "coordination/CMediaAppState.h"

#include "common/AppTypes.h"
#include "common/WardkeepItems.h"
#include "coordination/CMainFrame.h"
#include "coordination/FrameTimerTable.h"
#include "coordination/FrameTrace.h"
#include "core/CGlobal.h"

namespace {

// Relies on the media codes being consecutive, as does the loop in OnAppStateTimer.
bool IsMediaCode(WPARAM code)
{
    return code >= MEDIA_AUDIO && code <= MEDIA_MOVIE;
}

}  // namespace

void CMediaAppState::OnStarted(WPARAM code)
{
    if (!IsMediaCode(code))
        return;
    CGlobal& global = m_frame.Parts().global;
    const int media = static_cast<int>(code);
    global.SetMediaActive(media, 1);
    m_frame.SetWardkeepNoWait(WKT_A_LastApplicationMode, static_cast<LPARAM>(code));
    global.NotifyNavigationMedia(media, 1);
    if (code == MEDIA_DMB) {
        FrameTrace("TPEGSHELL START KILLTIMER !! <<<<<--------------------------------");
        // Cancels a TPEG shell start still pending from an earlier DMB end.
        m_frame.StopTimer(TID_TPEG_START);
    }
}

void CMediaAppState::OnEnded(WPARAM code, LPARAM flag)
{
    CGlobal& global = m_frame.Parts().global;
    if (IsMediaCode(code)) {
        const int media = static_cast<int>(code);
        global.SetMediaActive(media, 0);
        global.NotifyNavigationMedia(media, 0);
        if (code == MEDIA_DMB && flag == 1) {
            FrameTrace("TPEGSHELL START TIMER !! <<<<<--------------------------------");
            m_frame.RestartTimer(TID_TPEG_START, TPEG_START_MS);
        }
    }
    // Runs for unknown codes too. Restarting gives a successor time to report: if audio starts
    // before expiry, its active flag keeps the stored mode from being cleared.
    m_frame.RestartTimer(TID_APP_STATE, APP_STATE_MS);
    m_frame.EnableHomeInput(FALSE);
    m_frame.RestartTimer(TID_ENABLE_HOME, ENABLE_HOME_AFTER_MEDIA_END_MS);
}

void CMediaAppState::OnAppStateTimer()
{
    m_frame.StopTimer(TID_APP_STATE);
    CGlobal& global = m_frame.Parts().global;
    for (int media = MEDIA_AUDIO; media <= MEDIA_MOVIE; ++media) {
        if (global.IsMediaActive(media) == 1)
            return;
    }
    m_frame.SetWardkeepNoWait(WKT_A_LastApplicationMode, 0);
}

void CMediaAppState::OnTpegStartTimer()
{
    m_frame.StopTimer(TID_TPEG_START);
    FrameTrace("TPEGSHELL START !! <<<<<--------------------------------");
    CGlobal& global = m_frame.Parts().global;
    // DMB may have come back without its notice having stopped the timer, so the process itself is
    // checked before the shell is launched.
    if (global.IsProcessRunning(global.ExecutableFileName(APP_DMB).c_str())) {
        FrameTrace("TPEGSHELL Failed !! <<<<<--------------------------------");
        return;
    }
    global.RunApp(APP_TPEGSHELL);
}
