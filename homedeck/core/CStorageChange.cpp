/*
 * Carries out the reaction to a new storage mask. Run drops repeats, stores the mask, asks
 * CStorageReaction for a decision and performs the flagged steps in a fixed order. A card removal
 * splits on whether the navigation window exists: with it, the launcher goes home and the unit is
 * reset; without it, the trip program's window decides between a reset and a plain popup.
 */
#include "core/CStorageChange.h"

#include "common/AppTypes.h"
#include "common/WardkeepItems.h"
#include "core/CGlobal.h"
#include "core/CGui_Main.h"
#include "core/CStorageReaction.h"
#include "core/FrameTimerIds.h"
#include "core/IShellSeams.h"
#include "core/LauncherMessages.h"
#include "core/PopupModes.h"

#include <ce/windows.h>

namespace {
constexpr UINT kBootCheckAfterChangeMs = 1000;
constexpr UINT kTripStartAfterChangeMs = 2000;

// The last number in the trace shows how far a card removal under navigation got.
void TraceStep(int step)
{
    NKDbgPrintf("CheckDevice =============================== %d \r\n", step);
}
}  // namespace

void CStorageChange::Run(UINT uiCurrentInput, UINT uiBeforeInput)
{
    // Compares with the stored mask, not with uiBeforeInput, so a repeated broadcast shows no
    // second popup and asks for no second reset.
    if (uiCurrentInput == m_global.uiCurrentInput)
        return;
    IShellSeams& shell = m_global.Shell();
    // Must precede the reaction, since a card removal under navigation kills this same timer
    // again.
    if (m_global.bRearCamAtStart == 0)
        shell.SetFrameTimer(TID_TRIP_START, kTripStartAfterChangeMs);
    m_global.uiCurrentInput = uiCurrentInput;

    const StorageReaction reaction = CStorageReaction::Decide(uiCurrentInput, uiBeforeInput);
    if (reaction.bRestartBootCheck)
        shell.SetFrameTimer(TID_BOOT_CHECK, kBootCheckAfterChangeMs);
    if (reaction.bUsbRemovedPopup)
        m_global.ShowPopup(POPUP_USB_REMOVED, 1, 0);
    if (reaction.bCardRemoval)
        OnCardRemoved();
    // A change from 5 to 4 sets both this flag and bCardRemoval, so the two programs are closed
    // here even when the navigation branch returned early.
    if (reaction.bCloseTripAndManual)
        CloseTripAndManual();
    NKDbgPrintf("[2]========>>> uiBeforeInput = %d, uiCurrentInput = %d \r\n", static_cast<int>(uiBeforeInput),
                static_cast<int>(uiCurrentInput));
}

void CStorageChange::OnCardRemoved()
{
    if (m_global.FindAppWindow(APP_NAVI) != nullptr) {
        OnCardRemovedUnderNavigation();
        return;
    }
    if (m_global.FindAppWindow(APP_TRIP) != nullptr) {
        m_global.ShowPopup(POPUP_TRIP_CARD_REMOVED, 1, 0);
        m_global.PostWardkeep(WKT_S_ResetSystem, 0);
    } else {
        m_global.ShowPopup(POPUP_CHECK_SD_AND_MAP, 1, 0);
    }
    m_global.NotifyWardkeep(WKT_A_FirstNavi, 0);
    CloseTripAndManual();
}

void CStorageChange::OnCardRemovedUnderNavigation()
{
    // The navigation ran from the card: bring up the home screen, tidy the card folders and
    // restart the unit once the driver has seen why.
    TraceStep(1);
    m_global.SendToNavigation(NaviCmd::STORAGE_CHANGE, 0, nullptr);
    TraceStep(2);
    if (m_pLauncher != nullptr)
        m_pLauncher->ExtProcessing(APP_HOME, 0);
    TraceStep(3);
    m_global.RemoveCardFolders();
    TraceStep(4);
    m_global.SendNavigationValue(2);
    TraceStep(5);
    m_global.Shell().KillFrameTimer(TID_TRIP_START);
    TraceStep(6);
    m_global.ShowPopup(POPUP_NAVI_CARD_REMOVED, 1, 0);
    TraceStep(7);
    // Requested last, after the folders are tidied and the popup is up.
    m_global.PostWardkeep(WKT_S_ResetSystem, 0);
}

void CStorageChange::CloseTripAndManual()
{
    m_global.CloseApp(APP_TRIP, 0);
    m_global.CloseApp(APP_NAVI_MANUAL, 0);
}
