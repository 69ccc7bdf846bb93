// What the settings protocol and the frame ask of the storage-device watcher (the SD card and
// USB disk mask, the presence of the SD card's programs). The watcher object implements it.
#pragma once

#include <ce/wintypes.h>

class CStorageWatch {
public:
    virtual void StartWatch() = 0;
    virtual void StopWatch() = 0;
    // The mask found by the last check: 1 SD card, 4 USB disk.
    virtual UINT CurrentMask() const = 0;
    // The mask before the last change the watcher broadcast.
    virtual UINT PreviousMask() const = 0;
    // Measures the mask again (CurrentMask changes, PreviousMask does not).
    virtual BOOL CheckDevice() = 0;
    // Refreshes the presence of the three SD programs, posts the code-5 report for the one
    // asked for (0 trip, 1 voice launcher, 2 phone link) and answers whether it runs.
    virtual int CheckPrograms(LPARAM program) = 0;

protected:
    ~CStorageWatch() = default;
};
