// The audio device's wave-out volume.
#pragma once

#include "wintypes.h"

typedef UINT MMRESULT;
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_INVALPARAM 11

// The 32-bit volume word: low word left channel, high word right channel.
MMRESULT waveOutSetVolume(HWAVEOUT waveOut, DWORD volume);
MMRESULT waveOutGetVolume(HWAVEOUT waveOut, LPDWORD volume);

// Plays a sound file by device path (asynchronous); traced, not audible in the kernel itself.
#define SND_ASYNC 0x0001
#define SND_FILENAME 0x00020000
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
