// What Homedeck does when the storage-device mask changes: the decision table over the pair
// (current mask, mask before), bit 0 the SD card and bit 2 a USB device. Pure decision; the
// reaction itself is CStorageChange's job.
#pragma once

#include <ce/wintypes.h>

struct StorageReaction {
    bool bRestartBootCheck = false;  // restart TID_BOOT_CHECK at 1000 ms
    bool bCardRemoval = false;       // the SD card was taken out
    bool bUsbRemovedPopup = false;   // popup 3 "USB device removed"
    bool bCloseTripAndManual = false; // close the trip program and the manual viewer
};

class CStorageReaction {
public:
    static StorageReaction Decide(UINT uiCurrentInput, UINT uiBeforeInput);
};
