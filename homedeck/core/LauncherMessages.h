// Numbered messages and parameters the launcher sends to the unit's other programs. Their
// meaning inside the receivers is the receivers' own; Homedeck only sends them.
#pragma once

#include <ce/wintypes.h>

namespace LauncherMsg {

// A program that is requested while it already runs is asked to come forward (wParam 1).
inline constexpr UINT RESUME_APP = 1236;
inline constexpr WPARAM RESUME_APP_WPARAM = 1;

// WM_VOLUMEBAR parameters for Wardkeep.
inline constexpr WPARAM VOLUMEBAR_TOGGLE = 100;
inline constexpr WPARAM VOLUMEBAR_HIDE = 101;

// WM_REMOCON_KEY code posted to the media programs when the navigation is being started.
inline constexpr WPARAM REMOCON_NAVI_STARTING = 119;

// WM_PLAY_SOUND to the voice program when the driving-caution popup is shown for DMB.
inline constexpr WPARAM PLAY_SOUND_PROMPT = 100;
inline constexpr LPARAM PROMPT_DRIVING_CAUTION = 508;

// To the trip program: the navigation is present (wParam 0), sent when it is being started.
inline constexpr UINT TRIP_NAVI_PRESENT = 1530;
// WM_TRIP_MENU wParams: show trip page lParam, trip display allowed (lParam 1).
inline constexpr WPARAM TRIP_MENU_SHOW_PAGE = 11;
inline constexpr WPARAM TRIP_MENU_DISPLAY = 12;

// SET WKT_A_FmtPowerEnable with this lParam toggles the FM transmitter.
inline constexpr LPARAM FMT_POWER_TOGGLE = 0x10000;

// VANTOR_VOICECOMMAND notices (wParam 0) posted to all top-level windows.
inline constexpr LPARAM VOICE_NOTICE_AUDIO_PLAY_LIST = 22;
inline constexpr LPARAM VOICE_NOTICE_MOVIE_PLAY_LIST = 23;
inline constexpr LPARAM VOICE_NOTICE_VOICE_BUTTON = 24;

}  // namespace LauncherMsg

// WM_COPYDATA commands (dwData) Homedeck's core sends to the navigation program.
namespace NaviCmd {

inline constexpr ULONG_PTR MEDIA_STATE = 1088;     // {int32 navigation media number, int32 on}
inline constexpr ULONG_PTR MAP_HOME = 1131;        // int32 0
inline constexpr ULONG_PTR MAP_ALTERNATIVE = 1132; // int32 1
inline constexpr ULONG_PTR APP_STATE_0 = 1134;     // no data
inline constexpr ULONG_PTR APP_STATE_1 = 1135;     // no data
inline constexpr ULONG_PTR APP_SWITCH = 1136;      // no data
inline constexpr ULONG_PTR STORAGE_CHANGE = 1137;  // no data
inline constexpr ULONG_PTR VALUE = 1139;           // int32

}  // namespace NaviCmd
