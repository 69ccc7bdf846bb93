/*
 * Calls the unit's hardware functions and the GPS port's control codes from inside a program, and
 * logs the answers for the tests to compare. deviceCalls sets a row of devices first and then
 * reads back what can be read. gps sends its requests over one port handle, with speedRequest
 * turning each speed answer or error into text, and ends with a request on the closed handle.
 */
#include "ClientLog.h"

#include <ce/windows.h>
#include <ce/iocontrol.h>
#include <ce/mmsystem.h>

#include <cstdio>

namespace deviceclient {

// Drives every export once; the test compares the kernel's state and trace.
int deviceCalls(const Args&)
{
    SetBrightness(7);
    SetLCDPower(0);
    SetRemocon(0);
    SetAudioSource(0x13);
    SetAVIN(1);
    SetAVINSize(10, 20, 790, 470);
    SetAVINVolume(100);
    SetFMTPower(1);
    SetFMTFrequency(107.9);
    SetBootingDone();
    CalibrateTouch();
    // The low word is the left channel and the high word the right. Two different halves would
    // show a swap when the volume is read back.
    waveOutSetVolume(nullptr, 0x8888CCCCu);
    DWORD volume = 0;
    const MMRESULT got = waveOutGetVolume(nullptr, &volume);
    log("wave volume rc " + std::to_string(got) + " " + hex(volume));
    // The filler ends in a zero, so a buffer left untouched would still log as a proper string,
    // made of x's.
    char version[20] = "xxxxxxxxxxxxxxxxxxx";
    GetBootloaderVersion(version);
    log(std::string("boot loader ") + version);
    log("rear cam " + std::to_string(GetRearCamStatus()));
    log("sd protect " + std::to_string(GetSDWriteProectStatus()));
    return 0;
}

namespace {

// size is the output length told to the driver, not the real one: knots holds 16 bytes, so size
// must not exceed 16.
std::string speedRequest(HANDLE port, DWORD size)
{
    double knots[2] = {0, 0};
    DWORD returned = 0;
    if (!DeviceIoControl(port, 0x1B2050, nullptr, 0, knots, size, &returned, nullptr))
        return "failed " + std::to_string(GetLastError());
    char text[64];
    // One knot is 1.852 km/h, so 10 knots are logged as 18.5200 km/h.
    std::snprintf(text, sizeof text, "%.4f km/h, %lu bytes", knots[0] * 1.852, static_cast<unsigned long>(returned));
    return text;
}

}  // namespace

// Opens the GPS port as Homedeck does and asks both requests, then a few wrong ones.
int gps(const Args& args)
{
    const std::string name = args.empty() ? "COM7:" : args[0];
    HANDLE port = CreateFile(name.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        log("open " + name + " failed " + std::to_string(GetLastError()));
        return 1;
    }
    log("speed " + speedRequest(port, 8));
    DWORD status = 0;
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(port, 0x1B2068, nullptr, 0, &status, 4, &returned, nullptr);
    // The fix is the bit of value 2: a status of 0x2 or 0x3 logs "fix 1", 0x1 logs "fix 0".
    log("status ok " + std::to_string(ok) + " " + hex(status) + " fix " + std::to_string((status & 2) != 0));
    log("speed into 4 bytes " + speedRequest(port, 4));
    log("speed into 16 bytes " + speedRequest(port, 16));
    const BOOL unknown = DeviceIoControl(port, 0x1B2054, nullptr, 0, &status, 4, &returned, nullptr);
    log("unknown code " + std::to_string(unknown) + " " + std::to_string(GetLastError()));
    log("close " + std::to_string(CloseHandle(port)));
    log("after close " + speedRequest(port, 8));
    return 0;
}

}  // namespace deviceclient
