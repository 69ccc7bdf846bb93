/*
 * Reads status and speed from the port, stores them in the frame and broadcasts speed and fix
 * under two message numbers. The broadcasts go out on each poll, even without a fix or a usable
 * speed, while the indicator is touched only on a change.
 */
#include "coordination/CGpsSpeedReport.h"

#include "coordination/CGpsPort.h"
#include "coordination/IFrameLink.h"
#include "core/CGlobal.h"
#include "homescreen/HomeScreenIds.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kKmhPerKnot = 1.852;
}  // namespace

// 54 knots give 100.008, so 100 km/h. The range checks precede the cast because converting a
// double that does not fit an int is undefined.
int CGpsSpeedReport::SpeedKmh(double knots)
{
    const double kmh = std::floor(knots * kKmhPerKnot);
    if (std::isnan(kmh))
        return SpeedKmh(-1.0);  // no speed: the same value as a port that does not answer
    if (kmh <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (kmh >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(kmh);
}

void CGpsSpeedReport::Poll()
{
    int& status = m_frame.GpsStatus();
    int& speed = m_frame.GpsSpeed();
    int& fix = m_frame.GpsFix();
    status = m_port.ReceiverStatus();
    speed = SpeedKmh(m_port.GroundSpeed());
    const bool hasFix = (static_cast<unsigned>(status) & CGpsPort::kStatusFix) != 0;
    // Only a change is drawn: the poll runs for the program's whole life.
    if (hasFix != (fix == 1)) {
        fix = hasFix ? 1 : 0;
        m_frame.SetIndicatorState(HS_IND_GPS, fix);
        m_frame.RedrawIndicatorRow();
    }
    // Going through LPARAM keeps the sign, so a receiver that casts back to int gets -2 for no
    // speed.
    const WPARAM kmh = static_cast<WPARAM>(static_cast<LPARAM>(speed));
    SendNotifyMessage(HWND_BROADCAST, kSpeedBroadcast, kmh, fix);
    SendNotifyMessage(HWND_BROADCAST, m_frame.State().Messages().Id(HM_GPS_INFO), kmh, fix);
}
