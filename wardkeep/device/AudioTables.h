// Audio values that follow from the settings alone: the audio device's volume word per
// level, the navigation program's volume step, the speed-dependent level and the routing
// code of the device library.
#pragma once

#include <ce/wintypes.h>

inline constexpr unsigned VOLUME_LEVEL_COUNT = 11;  // levels 0..10

// The wave-out volume word of a level (low word left, high word right). Levels above 10
// play as 10: the table has no louder entry.
DWORD VolumeWord(unsigned level);

// The navigation program's own volume step 0..5 for a stored level; 4 for anything else.
int NaviVolumeStep(unsigned level);

// The average of three speed samples (km/h) in tens of km/h, fraction discarded. A result
// that does not fit a band (negative, huge) is reported as AUTO_VOLUME_TOP_BAND.
inline constexpr int AUTO_VOLUME_FIRST_BAND = 6;   // 60 km/h
inline constexpr int AUTO_VOLUME_TOP_BAND = 14;    // 140 km/h and more
int AutoVolumeBand(double oldest, double middle, double newest);

// The level played at a speed band: the stored level below 60 km/h, the table above.
unsigned AutoVolumeLevel(unsigned storedLevel, int band);

// The routing code for the device library, and the green log line that goes with it.
struct AudioRouting {
    bool bDrive;        // false: the selector has no routing (above 3), nothing is sent
    int code;           // argument of SetAudioSource
    const char* label;  // "AUX_EARPHONE - FMT ON" etc.; nullptr when no line is logged
};
AudioRouting DecideAudioRouting(unsigned outputSource, bool avInEnabled, int bootVersion, bool fmtOn);
