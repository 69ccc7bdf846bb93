// The GPS port driver: a stream device "COM%d:" with two device I/O control requests, the
// ground speed (knots) and the receiver status (bit 1 set = position fix).
#pragma once

// 1 when the port is open, 0 otherwise.
int StartGpsApi();
// 1 when a handle was closed, 0 otherwise.
int StopGpsApi();
// Knots; -1.0 when the port is not open or the request fails.
double GetGroundSpeed();
// The status word; 0 when the port is not open or the request fails.
int GetReceiverStatus();
