#include "homescreen/CPowerOffClose.h"

#include "common/AppTypes.h"
#include "common/WindowNames.h"
#include "core/CGlobal.h"
#include "core/FrameTimerIds.h"

namespace {

// Application types 0..23 are closed one by one at the end.
constexpr UINT kLastClosedType = 23;
constexpr DWORD kBetweenClosesMs = 10;
// The frame's timers that must not fire while the unit goes down (11 is an old clock id), and
// those that would start a program or poll the GPS receiver after the close-down.
constexpr UINT_PTR kFrameTimers[] = {10, 11, 12, 13, 14, 19};
constexpr UINT_PTR kStartAndPollTimers[] = {TID_LAST_PROGRAM, TID_START_MODE, TID_TPEG_START, TID_START_APP, TID_GPS};

void PostClose(HWND window)
{
    // A window that is not there is nothing to close.
    if (window != nullptr)
        PostMessage(window, WM_CLOSE, 0, 0);
}

}  // namespace

void CPowerOffClose::Run(CGlobal& global, HWND frame, CloseGps closeGps)
{
    // The power-off picture has been started; nothing is started after it.
    global.bClosedDown = 1;
    CloseForegroundPrograms(global);
    if (closeGps != nullptr)
        closeGps();
    StopFrameTimers(frame);
    CloseEveryApplication(global);
    PostClose(global.FindAppWindow(APP_WARDKEEP));
}

void CPowerOffClose::CloseForegroundPrograms(CGlobal& global)
{
    PostClose(FindWindow(nullptr, WINDOW_NAME_WARDKEEP));
    for (UINT type : {APP_PHOTO, APP_AUDIO, APP_MOVIE, APP_DMB, APP_TEXT, APP_SETTING, APP_AVIN})
        PostClose(global.FindAppWindow(type));
    PostClose(FindWindow(nullptr, AppWindowName(APP_PARKINGLINE)));
    PostClose(global.FindAppWindow(APP_MAPMINIMENU));
    PostClose(FindWindow(nullptr, APP_SCREEN_SAVER_WINDOW));
}

void CPowerOffClose::StopFrameTimers(HWND frame)
{
    if (frame == nullptr)
        return;
    for (UINT_PTR id : kFrameTimers)
        KillTimer(frame, id);
    for (UINT_PTR id : kStartAndPollTimers)
        KillTimer(frame, id);
}

void CPowerOffClose::CloseEveryApplication(CGlobal& global)
{
    for (UINT type = 0; type <= kLastClosedType; ++type) {
        PostClose(global.FindAppWindow(type));
        Sleep(kBetweenClosesMs);
    }
}
