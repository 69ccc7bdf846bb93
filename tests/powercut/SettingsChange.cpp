/*
 * Makes up one random change of the settings, forecasts the state it leads to and puts it into
 * words. The fields are filled by random(), and predict() and text() read them by kind, so value
 * means a level, a preset index or a key direction depending on the kind. Nothing here talks to a
 * unit. The engine belongs to the caller, and each draw moves it on, so adding or reordering draws
 * changes the sequence a seed gives.
 */
#include "SettingsChange.h"

#include <algorithm>

namespace {

int uniform(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

}  // namespace

SettingsChange SettingsChange::random(std::mt19937& random, bool keyAllowed)
{
    SettingsChange change;
    // VolumeKey is the last enumerator, so the range 0..3 leaves out just the key and 0..4
    // includes it. A new kind has to go before it, with both counts raised.
    const int kinds = keyAllowed ? 5 : 4;
    change.kind = static_cast<Kind>(uniform(random, 0, kinds - 1));
    switch (change.kind) {
    case Kind::VolumeLevel:
        change.value = uniform(random, 0, 10);
        break;
    case Kind::UserBrightness:
        change.value = uniform(random, 0, 10);
        change.waiting = uniform(random, 0, 1) == 1;
        break;
    case Kind::Frequency:
        change.value = uniform(random, 0, FMT_PRESET_COUNT - 1);
        change.tenths = uniform(random, 870, 1080);
        break;
    case Kind::Preset:
        change.value = uniform(random, 0, FMT_PRESET_COUNT - 1);
        break;
    case Kind::VolumeKey:
        change.value = uniform(random, 0, 1) == 0 ? -1 : 1;
        break;
    }
    return change;
}

SettingsState SettingsChange::predict(const SettingsState& before) const
{
    SettingsState after = before;
    switch (kind) {
    case Kind::VolumeLevel:
        // Level 0 is silence: it mutes (with the beep).
        after.volumeLevel = static_cast<std::uint16_t>(value);
        after.mute = value == 0 ? 1 : 0;
        return after;
    case Kind::UserBrightness:
        after.userBrightness = static_cast<std::uint16_t>(value);
        return after;
    case Kind::Frequency:
        after.presetNumber = static_cast<std::uint16_t>(value);
        // The value indexes the array unchecked, so it must lie in 0..FMT_PRESET_COUNT - 1, as
        // random() draws it.
        after.frequencyTenths[static_cast<std::size_t>(value)] = tenths;
        return after;
    case Kind::Preset:
        after.presetNumber = static_cast<std::uint16_t>(value);
        return after;
    // The sum is made in int: down from 0 gives -1, which clamps to 0, where 16-bit arithmetic
    // would wrap to 65535.
    case Kind::VolumeKey:
        // Up from 10 stays at 10; down to 0 mutes (and down from 0 mutes again).
        after.volumeLevel = static_cast<std::uint16_t>(std::clamp(before.volumeLevel + value, 0, 10));
        after.mute = after.volumeLevel == 0 ? 1 : 0;
        return after;
    }
    return after;
}

std::string SettingsChange::text() const
{
    switch (kind) {
    case Kind::VolumeLevel:
        return "SET 101 volume " + std::to_string(value);
    case Kind::UserBrightness:
        return std::string(waiting ? "SET 410 (waiting send) brightness " : "SET 410 brightness ") +
               std::to_string(value);
    case Kind::Frequency:
        return "SET 320 preset " + std::to_string(value) + " " + std::to_string(tenths / 10) + "." +
               std::to_string(tenths % 10) + " MHz";
    case Kind::Preset:
        return "SET 310 preset " + std::to_string(value);
    case Kind::VolumeKey:
        return value > 0 ? "key volume up" : "key volume down";
    }
    return "?";
}
