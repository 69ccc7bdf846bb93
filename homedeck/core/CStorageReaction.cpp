/*
 * Decides by comparing whole mask values, not single bits: 1 to 0 and 5 to 4 are card removals, 4
 * to 0 and 5 to 1 are USB removals.
 */
#include "core/CStorageReaction.h"

StorageReaction CStorageReaction::Decide(UINT uiCurrentInput, UINT uiBeforeInput)
{
    StorageReaction reaction;
    if (uiCurrentInput == 0) {
        if (uiBeforeInput == 1) {
            reaction.bRestartBootCheck = true;
            reaction.bCardRemoval = true;
        } else {
            reaction.bUsbRemovedPopup = uiBeforeInput == 4;
            reaction.bCloseTripAndManual = true;
        }
    } else if (uiCurrentInput <= 3) {
        // Masks 1 to 3 can ask for the popup and nothing else.
        reaction.bUsbRemovedPopup = uiBeforeInput > 3;
    } else if (uiCurrentInput == 4) {
        if (uiBeforeInput > 4) {
            reaction.bRestartBootCheck = true;
            reaction.bCardRemoval = true;
        }
        reaction.bCloseTripAndManual = true;
    }
    return reaction;
}
