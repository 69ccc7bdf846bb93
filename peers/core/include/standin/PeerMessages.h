// Numbers and codes that the unit's other programs exchange with Homedeck and Wardkeep and that
// the shared headers under common/ do not carry (they name only what the two resident programs
// need from each other).
#pragma once

namespace standin {

// A media program's end notice, the counterpart of WM_MEDIA_APP_STARTED (4037).
inline constexpr unsigned WM_MEDIA_APP_ENDED = 4036;
// Application codes of the media programs, wParam of 4036 and 4037.
inline constexpr unsigned MEDIA_AUDIO = 1;
inline constexpr unsigned MEDIA_DMB = 2;
inline constexpr unsigned MEDIA_MOVIE = 3;

// The message-popup program's answer, posted to Homedeck's frame: 1 yes, 0 no.
inline constexpr unsigned UM_POPUP_RESULT = 10114;

// Homedeck to the trip program: the navigation program is present (wParam 0).
inline constexpr unsigned WM_TRIP_NAVI_PRESENT = 1530;
// WM_TRIP_MENU (1527) wParam values.
inline constexpr unsigned TRIP_MENU_CLOSE = 10;
inline constexpr unsigned TRIP_MENU_PAGE = 11;
inline constexpr unsigned TRIP_MENU_ALLOW = 12;

// Homedeck to a program that is requested while it already runs (wParam 1).
inline constexpr unsigned WM_APP_REQUESTED = 1236;
// Homedeck to the DMB program at the end of a route search (wParam 1).
inline constexpr unsigned WM_DMB_ROUTESEARCH_END = 1144;
// WM_PLAY_SOUND wParam for a voice prompt (lParam = prompt number).
inline constexpr unsigned WAVE_SOUND_PROMPT = 100;

// XLK_MESSAGE (registered): wParam is the kind, lParam the state or value.
inline constexpr unsigned XLK_APP_STATE = 0x1000;      // lParam XLK_START / XLK_END / XLK_END_WLEN
inline constexpr unsigned XLK_APP_KILL = 0x1001;       // to the program's window: quit
inline constexpr unsigned XLK_CONNECTION = 0x2000;     // lParam UMS_UMS_CONNECT_*
inline constexpr unsigned XLK_SAFEDRIVING = 0x4000;    // UMS_SAFEDRIVING_MODE, lParam 1 on / 0 off
inline constexpr unsigned XLK_AUDIO_VOLUME = 0x8001;   // UMR_AUDIO_VOLUME_CHANGE, lParam level
inline constexpr unsigned XLK_NAVI_MAIN = 0xA000;      // UMS_NAVI_MAIN, lParam mode
inline constexpr long XLK_START = 0;
inline constexpr long XLK_END = 0x10000;
inline constexpr long XLK_END_WLEN = 0x10001;
inline constexpr long UMS_UMS_CONNECT_START = 0x10000;
inline constexpr long UMS_UMS_CONNECT_SUCCESS = 0x20000;
inline constexpr long UMS_UMS_CONNECT_FAILED = 0x30000;
inline constexpr long UMS_UMS_RECONNECT_SUCCESS = 0x40000;
inline constexpr long UMS_UMS_RECONNECT_FAILED = 0x50000;
inline constexpr long UMS_UMS_CONNECT_DISCON = 0x60000;
inline constexpr long UMS_UMS_CONNECT_END = 0x70000;

// The phone-link program's named events (all auto-reset, created non-signalled).
inline constexpr char XLK_OUTPUT_ENABLE[] = "XLKOutputEnable";
inline constexpr char XLK_OUTPUT_DISABLE[] = "XLKOutputDisable";
inline constexpr char XLK_OUTPUT_DISABLE_ACK[] = "XLKOutputDisableAck";
inline constexpr char XLK_AUDIO_ENABLE[] = "XLKAudioEnable";
inline constexpr char XLK_AUDIO_DISABLE[] = "XLKAudioDisable";
inline constexpr char XLK_AUDIO_ENABLE_ACK[] = "XLKAudioEnableAck";
inline constexpr char XLK_AUDIO_DISABLE_ACK[] = "XLKAudioDisableAck";
// Its registry state (HKEY_LOCAL_MACHINE, 32-bit values).
inline constexpr char XLK_STATE_KEY[] = "SOFTWARE\\XLK\\State";
inline constexpr char XLK_ENABLE_RENDERING[] = "EnableRendering";
inline constexpr char XLK_SAFE_DRIVING_STATE[] = "SafeDrivingState";
inline constexpr char XLK_UI_KEY[] = "SOFTWARE\\XLK\\Config\\UI";
inline constexpr char XLK_SAFE_DRIVING_MODE[] = "SafeDrivingMode";

}  // namespace standin
