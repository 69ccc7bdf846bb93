// The GPS port driver: a stream device "COM%d:" (the port number from the registry, 7 by
// default) with two device I/O control requests, the ground speed in knots and the receiver
// status (bit 1 set = position fix). The port is opened once and kept open; its debug lines
// follow the driver's own switch "DbgMsgEnable".
#pragma once

#include <ce/windows.h>

class CGpsPort {
public:
    static constexpr int kDefaultPort = 7;
    static constexpr DWORD kIoctlGroundSpeed = CTL_CODE(0x1B, 0x814, METHOD_BUFFERED, FILE_ANY_ACCESS);
    static constexpr DWORD kIoctlReceiverStatus = CTL_CODE(0x1B, 0x81A, METHOD_BUFFERED, FILE_ANY_ACCESS);
    static constexpr DWORD kStatusFix = 0x2;

    // 1 when the port is open, 0 otherwise.
    int Start();
    // 1 when a handle was closed, 0 otherwise.
    int Stop();
    // Knots; -1.0 when the port is not open or the request fails.
    double GroundSpeed();
    // The status word; 0 when the port is not open or the request fails.
    int ReceiverStatus();

    bool IsOpen() const { return m_hPort != nullptr; }
    DWORD DebugSwitch() const { return m_dwDebug; }
    // The port number Start used ("COM%d:").
    int PortNumber() const { return m_nPort; }

private:
    // Reads "Index" and "DbgMsgEnable" under "Drivers\BuiltIn\GPS".
    void ReadRegistry();
    bool DebugOn() const { return (m_dwDebug & 1u) != 0; }
    void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    HANDLE m_hPort = nullptr;
    DWORD m_dwDebug = 1;
    int m_nPort = kDefaultPort;
};

// The unit's one GPS port, behind the free functions of GpsApi.h.
extern CGpsPort g_GpsPort;
