/*
 * Reacts to the camera picture starting or ending by sending window messages to other programs and
 * setting the backlight. A start hides the trip menu and sets the camera brightness first; the
 * detail value then selects either hiding the volume bar or preparing the parking-line program. An
 * end runs the same steps whatever detail the start had, so nothing about the start is remembered
 * here. Other programs are found by window title at each use, and one without a window is skipped.
 */
#include "wardkeep/device/CRearCamera.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "wardkeep/device/DisplayControl.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/NaviLink.h"
#include "wardkeep/settings/Trace.h"

#include <ce/iocontrol.h>

#include <string>

namespace {

constexpr WPARAM PICTURE_ENDS = 0;
constexpr WPARAM PICTURE_STARTS = 1;
constexpr LPARAM DETAIL_HIDE_BAR = 1;
constexpr LPARAM DETAIL_PARKING = 2;
// WM_TRIP_MENU wParam 12 hides (0) or shows (1) the trip menu; 10 folds it.
constexpr WPARAM TRIP_MENU_SHOW = 12;
constexpr WPARAM TRIP_MENU_FOLD = 10;
constexpr int CAMERA_BRIGHTNESS = 10;
// The notice to the navigation at the end of the picture, as its own number.
constexpr int NAVI_POPUP_CLOSED_USER_OFFSET = 302;

HWND FindApp(unsigned type)
{
    return FindWindow(nullptr, AppWindowName(type));
}

}  // namespace

LRESULT CRearCamera::OnAvInEvent(WPARAM state, LPARAM detail)
{
    // States other than 0 and 1 have no effect, and detail is read only for a start.
    if (state == PICTURE_STARTS) {
        OnPictureStart(detail);
    } else if (state == PICTURE_ENDS) {
        OnPictureEnd();
    }
    return 0;
}

void CRearCamera::TripMenu(LPARAM show)
{
    DebugTrace("[%s] ShowTripMenu - %d \r\n", "CMainFrame::TripMenu", static_cast<int>(show));
    HWND trip = FindApp(APP_TRIP);
    if (trip != nullptr) {
        SendMessage(trip, WM_TRIP_MENU, TRIP_MENU_SHOW, show);
    }
}

void CRearCamera::OnPictureStart(LPARAM detail)
{
    TripMenu(0);
    SetBrightness(CAMERA_BRIGHTNESS);
    if (detail == DETAIL_HIDE_BAR) {
        m_bar.HideForCamera();
    } else if (detail == DETAIL_PARKING) {
        StartParkingLine();
    }
}

void CRearCamera::OnPictureEnd()
{
    TripMenu(1);
    RestoreBrightnessAfterCamera();
    StopParkingLine();
    DebugTrace("[Wardkeep] Send Msg (WM_USER + %d) \n", NAVI_POPUP_CLOSED_USER_OFFSET);
    SendNaviPopupClosed();
}

void CRearCamera::StartParkingLine()
{
    HWND trip = FindApp(APP_TRIP);
    if (trip != nullptr) {
        // Unlike the SendMessage calls, this does not wait for the other program, so a slow trip
        // program cannot hold up the steps below.
        SendNotifyMessage(trip, WM_TRIP_MENU, TRIP_MENU_FOLD, 0);
    }
    DebugTrace("g_CSharedInfo.bParkinglineEnabled - %d !!\r\n", g_CSharedInfo.bParkinglineEnabled);
    // A message popup would cover the camera picture: it goes first, and is waited for.
    HWND popup = FindApp(APP_MSGPOPUP);
    if (popup != nullptr) {
        SendMessage(popup, WM_CLOSE, 0, 0);
    }
    // Only the value 1 starts the overlay; the menu fold and the popup close above happen in
    // either case.
    if (g_CSharedInfo.bParkinglineEnabled != 1) {
        return;
    }
    std::string commandLine;
    STARTUPINFO startup{};
    startup.cb = sizeof(STARTUPINFO);
    PROCESS_INFORMATION process{};
    if (CreateProcess(AppExecutablePath(APP_PARKINGLINE), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
        DebugTrace("ExecuteProgram Success !!\r\n");
        // Closing the two handles does not end the started program. StopParkingLine finds it again
        // by its window title, so no handle has to be kept.
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    } else {
        DebugTrace("ExecuteProgram Fail !!\r\n");
    }
}

void CRearCamera::StopParkingLine()
{
    HWND overlay = FindApp(APP_PARKINGLINE);
    if (overlay != nullptr) {
        PostMessage(overlay, WM_CLOSE, 0, 0);
    }
}
