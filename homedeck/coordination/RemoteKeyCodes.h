// Codes of the remote-control keys (WM_REMOCON_KEY wParam) that Homedeck acts on or posts
// itself to reach the same handling.
#pragma once

#include <ce/wintypes.h>

namespace RemoteKey {

inline constexpr WPARAM DASHBOARD_ONLY = 113;  // the dashboard's DMB key; on the remote it only flushes
inline constexpr WPARAM HOME = 115;
inline constexpr WPARAM AVIN_CLOSE = 116;
inline constexpr WPARAM VOICE = 117;
inline constexpr WPARAM NAVI = 119;
inline constexpr WPARAM PHOTO = 120;
inline constexpr WPARAM DMB = 121;
inline constexpr WPARAM MOVIE = 122;
inline constexpr WPARAM AUDIO = 123;
inline constexpr WPARAM AVIN_CLOSE_2 = 134;

}  // namespace RemoteKey
