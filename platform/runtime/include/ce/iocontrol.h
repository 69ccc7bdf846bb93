// The head unit's device I/O library (IOControl.dll). Every call is synchronous; the state
// lives in the unit kernel so every program sees one unit, and every call is traced.
#pragma once

#include "wintypes.h"

int GetRearCamStatus();
// Fills a 20-byte buffer with the boot-loader version as decimal text.
void GetBootloaderVersion(char* buffer20);
int GetSDWriteProectStatus();
void SetBootingDone();
void ResetSystem();
void CalibrateTouch();
void SetRemocon(int enable);
void SetLCDPower(int on);
void SetBrightness(int level);
void SetAudioSource(int routing);
void SetAVIN(int on);
void SetAVINSize(int left, int top, int right, int bottom);
void SetAVINVolume(int volume);
void SetFMTPower(int on);
void SetFMTFrequency(double mhz);
