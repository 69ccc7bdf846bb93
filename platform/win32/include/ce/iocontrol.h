// The head unit's device I/O library, IOControl.dll. Every call is synchronous. The desktop
// build of the library records each call (platform/win32/iocontrol).
#pragma once

#include "ce/DesktopApi.h"

#ifdef UNIT_IOCONTROL_BUILD
#define UNIT_IOCONTROL_API extern "C" __declspec(dllexport)
#else
#define UNIT_IOCONTROL_API extern "C" __declspec(dllimport)
#endif

UNIT_IOCONTROL_API int GetRearCamStatus();
// Fills a 20-byte buffer with the boot-loader version as decimal text.
UNIT_IOCONTROL_API void GetBootloaderVersion(char* buffer20);
UNIT_IOCONTROL_API int GetSDWriteProectStatus();
UNIT_IOCONTROL_API void SetBootingDone();
UNIT_IOCONTROL_API void ResetSystem();
UNIT_IOCONTROL_API void CalibrateTouch();
UNIT_IOCONTROL_API void SetRemocon(int enable);
UNIT_IOCONTROL_API void SetLCDPower(int on);
UNIT_IOCONTROL_API void SetBrightness(int level);
UNIT_IOCONTROL_API void SetAudioSource(int routing);
UNIT_IOCONTROL_API void SetAVIN(int on);
UNIT_IOCONTROL_API void SetAVINSize(int left, int top, int right, int bottom);
UNIT_IOCONTROL_API void SetAVINVolume(int volume);
UNIT_IOCONTROL_API void SetFMTPower(int on);
UNIT_IOCONTROL_API void SetFMTFrequency(double mhz);
