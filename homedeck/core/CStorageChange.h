// Homedeck's reaction to a change of the storage-device mask that Wardkeep broadcasts: popups,
// closing the programs that ran from the card, and a restart of the unit when the card went
// while the navigation or the trip program ran from it.
#pragma once

#include <ce/wintypes.h>

class CGlobal;
class CGui_Main;

class CStorageChange {
public:
    // Without a launcher the home screen cannot be brought up on a card removal; the rest of
    // the reaction still runs.
    CStorageChange(CGlobal& global, CGui_Main* launcher) : m_global(global), m_pLauncher(launcher) {}

    void Run(UINT uiCurrentInput, UINT uiBeforeInput);

private:
    void OnCardRemoved();
    void OnCardRemovedUnderNavigation();
    void CloseTripAndManual();

    CGlobal& m_global;
    CGui_Main* m_pLauncher;
};
