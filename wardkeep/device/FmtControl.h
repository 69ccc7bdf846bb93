// The FM transmitter that sends the unit's audio to the car radio. Its power state, six
// preset frequencies and the selected preset live in g_CSharedInfo; the power is always
// switched before a frequency is tuned, and the audio routing follows the power state.
#pragma once

#include <ce/wintypes.h>

// At window creation and after the FM defaults: power, preset, routing.
void InitFmt();

// Transmitter on: tunes the preset's frequency. Off: only stores the preset, which is tuned
// when the power comes on.
void SelectFmtPreset(unsigned preset);

// After a power change: the new power state, the stored preset, the routing.
void ApplyFmtPower();
