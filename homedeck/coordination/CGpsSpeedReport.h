// The work of the main frame's GPS poll (TID_GPS, every 900 ms): the receiver's status and
// ground speed from the port, the fix on home-screen indicator 0 (redrawn only when it changes),
// and the speed in km/h with the fix to every top-level window, for Wardkeep's automatic volume.
#pragma once

class CGpsPort;
class IFrameLink;

class CGpsSpeedReport {
public:
    CGpsSpeedReport(IFrameLink& frame, CGpsPort& port) : m_frame(frame), m_port(port) {}

    // One poll.
    void Poll();

    // Knots to whole km/h, rounded down (the port's -1.0 knots gives -2). Values beyond the
    // range of an int are held at its ends.
    static int SpeedKmh(double knots);

    static constexpr unsigned kSpeedBroadcast = 2772;

private:
    IFrameLink& m_frame;
    CGpsPort& m_port;
};
