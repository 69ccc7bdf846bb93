#include "coordination/CGpsPoll.h"

#include "coordination/CGpsPort.h"

// The poll reads the unit's one port, the one the frame opens with StartGpsApi.
CGpsPoll::CGpsPoll(CMainFrame& frame) : m_link(frame), m_report(m_link, g_GpsPort) {}

void CGpsPoll::OnTimer()
{
    m_report.Poll();
}

int CGpsPoll::SpeedKmh(double knots)
{
    return CGpsSpeedReport::SpeedKmh(knots);
}
