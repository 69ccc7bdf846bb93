// IOControl.dll for desktop Windows: the head unit's device I/O library without the hardware.
// Every call is recorded (IoTraceFile) in the unit's trace format; the status queries answer
// as the unit's hardware does after power-on, or with the values UNIT_IO_REARCAM,
// UNIT_IO_BOOT_VERSION and UNIT_IO_SD_WRITE_PROTECT give (decimal).
#include "IoTraceFile.h"

#include <ce/iocontrol.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Answer(const char* variable, int fallback)
{
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' ? static_cast<int>(value) : fallback;
}

std::string Number(int value) { return std::to_string(value); }

void Record(const char* function, const std::string& arguments = {})
{
    IoTraceFile::Instance().Record(function, arguments);
}

}  // namespace

int GetRearCamStatus()
{
    const int status = Answer("UNIT_IO_REARCAM", 0);
    Record("GetRearCamStatus", "-> " + Number(status));
    return status;
}

void GetBootloaderVersion(char* buffer20)
{
    const std::string text = Number(Answer("UNIT_IO_BOOT_VERSION", 3));
    if (buffer20 != nullptr)
        std::snprintf(buffer20, 20, "%s", text.c_str());
    Record("GetBootloaderVersion", "-> " + text);
}

int GetSDWriteProectStatus()
{
    const int status = Answer("UNIT_IO_SD_WRITE_PROTECT", 0);
    Record("GetSDWriteProectStatus", "-> " + Number(status));
    return status;
}

void SetBootingDone() { Record("SetBootingDone"); }

void ResetSystem() { Record("ResetSystem"); }

void CalibrateTouch() { Record("CalibrateTouch"); }

void SetRemocon(int enable) { Record("SetRemocon", Number(enable)); }

void SetLCDPower(int on) { Record("SetLCDPower", Number(on)); }

void SetBrightness(int level) { Record("SetBrightness", Number(level)); }

void SetAudioSource(int routing) { Record("SetAudioSource", Number(routing)); }

void SetAVIN(int on) { Record("SetAVIN", Number(on)); }

void SetAVINSize(int left, int top, int right, int bottom)
{
    Record("SetAVINSize", Number(left) + " " + Number(top) + " " + Number(right) + " " + Number(bottom));
}

void SetAVINVolume(int volume) { Record("SetAVINVolume", Number(volume)); }

void SetFMTPower(int on) { Record("SetFMTPower", Number(on)); }

void SetFMTFrequency(double mhz)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", mhz);
    Record("SetFMTFrequency", text);
}
