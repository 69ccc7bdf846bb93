// The AV-input and rear-camera picture (WM_AVINEVENT): while it is up the trip menu folds, the
// backlight goes to full and the volume bar gives way; with detail 2 (reverse gear) the
// parking-line overlay program is started when the user has it enabled. When the picture
// ends, the trip menu and the brightness come back and the overlay is closed.
#pragma once

#include "wardkeep/device/CVolumeBar.h"

#include <ce/windows.h>

class CRearCamera {
public:
    explicit CRearCamera(CVolumeBar& bar) : m_bar(bar) {}

    // Always answers 0.
    LRESULT OnAvInEvent(WPARAM state, LPARAM detail);

    void StartParkingLine();
    static void StopParkingLine();

private:
    void OnPictureStart(LPARAM detail);
    static void OnPictureEnd();
    static void TripMenu(LPARAM show);

    CVolumeBar& m_bar;
};
