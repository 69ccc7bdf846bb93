// What a stand-in does besides showing its placeholder and recording what it receives.
#pragma once

#include <optional>
#include <string_view>

namespace standin {

enum class StandinRole {
    Recorder,    // records what it receives (viewers, settings, TPEG, logo, ...)
    Media,       // DMB, movie and audio players: start and end notices
    Navigation,  // the navigation program: BM_* notifications, WM_COPYDATA commands
    Popup,       // the message-popup program: yes/no question, power-off picture
    Voice,       // the voice-command launcher: VANTOR_VOICECOMMAND groups
    PhoneLink,   // the phone-link program: XLK_MESSAGE states, named events
    Trip,        // the trip program: trip overlay steered by WM_TRIP_MENU
    WaveSound,   // the wave-sound player and the voice-prompt program: WM_PLAY_SOUND
};

// The manifest spelling of a role ("media", "navigation", ...).
std::string_view RoleName(StandinRole role);
// Parses a manifest role, without regard to case; nothing for an unknown word.
std::optional<StandinRole> ParseRole(std::string_view text);
// "recorder, media, ..." for error messages.
std::string_view RoleNameList();

}  // namespace standin
