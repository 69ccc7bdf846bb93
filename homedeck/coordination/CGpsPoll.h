// The GPS poll of the main frame (TID_GPS, every 900 ms): the receiver's fix on home-screen
// indicator 0, and the speed in km/h with the fix to every top-level window.
#pragma once

#include "coordination/CGpsSpeedReport.h"
#include "coordination/CMainFrameLink.h"

class CMainFrame;

class CGpsPoll {
public:
    explicit CGpsPoll(CMainFrame& frame);
    CGpsPoll(const CGpsPoll&) = delete;
    CGpsPoll& operator=(const CGpsPoll&) = delete;

    void OnTimer();

    // Knots to whole km/h.
    static int SpeedKmh(double knots);

private:
    CMainFrameLink m_link;
    CGpsSpeedReport m_report;
};
