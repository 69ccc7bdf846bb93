// Finds the key clicks and beeps in the trace: a WM_PLAY_SOUND (1254) posted or sent to the
// wave-sound player ("WAVE_SOUND") or the voice-prompt program ("VOICE_PROMPT"), so that the
// console can play them.
#pragma once

#include <console/ConsoleListener.h>

#include <optional>
#include <string>

namespace sim {

class SoundSpotter {
public:
    // The sound of one trace line ("<ms> post Homedeck.exe -> "WAVE_SOUND" 1254 1 0"), if any.
    static std::optional<unitconsole::SoundEvent> spot(const std::string& traceLine);
};

}  // namespace sim
