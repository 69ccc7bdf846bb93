// One change of the settings the way programs and the driver make them: a SET_Wardkeep_INFO
// request posted or sent without waiting, or a front-panel volume key.
#pragma once

#include "SettingsState.h"

#include <random>
#include <string>

struct SettingsChange {
    enum class Kind {
        VolumeLevel,     // SET 101 level (posted)
        UserBrightness,  // SET 410 level (sent, waiting or not)
        Frequency,       // SET 320 preset << 16 | 0.1 MHz (posted)
        Preset,          // SET 310 preset (posted: in one queue with 320, which selects the preset too)
        VolumeKey,       // WM_HARDKEY volume up or down (posted)
    };

    Kind kind = Kind::VolumeLevel;
    int value = 0;   // level, preset, or +1/-1 for a key
    int tenths = 0;  // the frequency of Kind::Frequency
    bool waiting = false;  // Kind::UserBrightness as a waiting send

    // Any change; a key only with `keyAllowed`: Wardkeep drops a key that comes within 400 ms
    // of the last one it took, so keys are pressed at least a second apart.
    static SettingsChange random(std::mt19937& random, bool keyAllowed);
    // The settings once Wardkeep has acted on the change.
    SettingsState predict(const SettingsState& before) const;
    std::string text() const;
};
