/*
 * Stateless steps that key handling takes around a program switch. Target windows are looked up
 * afresh on each call, and nothing is sent when one is absent. Both public flushes go through one
 * bounded drain of the message queue.
 */
#include "coordination/CKeyActions.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "core/CGlobal.h"

namespace {

constexpr WPARAM kTripCloseOverlay = 10;
constexpr UINT kDashboardFlushLast = WM_DIMMER;  // 1524..1529; 1530 stays
// A program that keeps posting keys cannot hold the main thread here for ever.
constexpr int kMostFlushed = 1024;

}  // namespace

void CKeyActions::CloseTripOverlay(CGlobal& global)
{
    if (HWND trip = global.FindAppWindow(APP_TRIP))
        SendNotifyMessage(trip, WM_TRIP_MENU, kTripCloseOverlay, 0);
}

void CKeyActions::KeyClick(CGlobal& global)
{
    if (HWND sound = global.FindAppWindow(APP_WAVESOUND))
        PostMessage(sound, WM_PLAY_SOUND, WAVE_SOUND_BEEP, 0);
}

bool CKeyActions::SwitchBlocked(const CGlobal& global)
{
    return global.bPopupOpen == 1 || FindWindow(nullptr, APP_POWER_OFF_WINDOW) != nullptr;
}

void CKeyActions::Flush(UINT first, UINT last)
{
    MSG dropped{};
    // The null window handle covers every window of the calling thread, and both ends of the range
    // are included. The loop ends at the first empty peek or after 1024 removals.
    for (int i = 0; i < kMostFlushed && PeekMessage(&dropped, nullptr, first, last, PM_REMOVE); ++i) {
    }
}

void CKeyActions::FlushRemoteKeys()
{
    Flush(WM_REMOCON_KEY, WM_REMOCON_KEY);
}

void CKeyActions::FlushDashboardMessages()
{
    Flush(WM_DEVICE_FIRST, kDashboardFlushLast);
}
