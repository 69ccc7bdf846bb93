/*
 * Opens the GPS device once and answers speed and status requests through it. Start reads the port
 * number and debug switch from the registry before it opens the device; the two queries need the
 * resulting handle and return a no-data value without it. A null m_hPort means closed, and Start,
 * Stop and both queries decide by it.
 */
#include "coordination/CGpsPort.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

CGpsPort g_GpsPort;

namespace {

constexpr char kGpsKey[] = "Drivers\\BuiltIn\\GPS";
constexpr char kIndexValue[] = "Index";
constexpr char kDebugValue[] = "DbgMsgEnable";

// A 32-bit registry value; false when it is missing or of another size.
bool ReadDword(HKEY key, const char* name, DWORD& value)
{
    DWORD read = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof read;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&read), &size) != ERROR_SUCCESS)
        return false;
    if (size != sizeof read)
        return false;
    // Written only on success, so the caller's default survives a failed read.
    value = read;
    return true;
}

}  // namespace

void CGpsPort::Trace(const char* format, ...) const
{
    // The switch is read before every line: a new value counts from the next line on.
    if (!DebugOn())
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Passing the finished text through "%s" keeps a percent sign in it from being read as a
    // format; text beyond 511 characters is cut.
    NKDbgPrintf("%s", line);
}

void CGpsPort::ReadRegistry()
{
    // Set first so that a missing key or value gives 7, even after an earlier Start used another
    // number. If the key cannot be opened, the debug switch keeps its last value.
    m_nPort = kDefaultPort;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kGpsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        Trace("Failed open key,set to default 7");
        return;
    }
    DWORD index = 0;
    if (ReadDword(key, kIndexValue, index)) {
        m_nPort = static_cast<int>(index);
        Trace("RegQueryValueEx OK ! %d", m_nPort);
    } else {
        Trace("RegQueryValueEx Failed ! set to default 7");
    }
    DWORD debug = 1;
    m_dwDebug = ReadDword(key, kDebugValue, debug) ? debug : 1;
    RegCloseKey(key);
}

int CGpsPort::Start()
{
    if (m_hPort != nullptr)
        return 1;  // opened once, kept open
    Trace("Enter StartGpsApi...\n");
    ReadRegistry();
    char name[32];
    std::snprintf(name, sizeof name, "COM%d:", m_nPort);
    Trace("%s", name);
    // Zero access is enough because both control codes are defined with FILE_ANY_ACCESS.
    HANDLE port = CreateFile(name, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE || port == nullptr) {
        Trace("Unable to open COM7 to establish buffer.\n");
        return 0;
    }
    m_hPort = port;
    Trace("Createfile succeeded...\n");
    return 1;
}

int CGpsPort::Stop()
{
    if (m_hPort == nullptr)
        return 0;
    // On failure the handle is kept, so the port still counts as open and Stop can be called
    // again.
    if (!CloseHandle(m_hPort)) {
        Trace("CloseHandle on GPS port failed: 0x%x.\n", static_cast<unsigned>(GetLastError()));
        return 0;
    }
    m_hPort = nullptr;
    return 1;
}

double CGpsPort::GroundSpeed()
{
    if (m_hPort == nullptr)
        return -1.0;
    double knots = 0.0;
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(m_hPort, kIoctlGroundSpeed, nullptr, 0, &knots, sizeof knots, &returned, nullptr);
    // A short or senseless answer is no speed: it would become a wrong km/h value.
    if (!ok || returned != sizeof knots || !std::isfinite(knots)) {
        Trace("Get Ground Speed failed!\r\n");
        return -1.0;
    }
    return knots;
}

int CGpsPort::ReceiverStatus()
{
    if (m_hPort == nullptr)
        return 0;
    DWORD status = 0;
    DWORD returned = 0;
    const BOOL ok =
        DeviceIoControl(m_hPort, kIoctlReceiverStatus, nullptr, 0, &status, sizeof status, &returned, nullptr);
    // The 0 returned here has the fix bit clear, so a failed request reads as no fix.
    if (!ok || returned != sizeof status) {
        Trace("Get ReceiverStatus failed!\r\n");
        return 0;
    }
    return static_cast<int>(status);
}
