// Numbered messages that other programs send to Homedeck's main frame.
#pragma once

#include <ce/wintypes.h>

namespace FrameMsg {

inline constexpr UINT VOLUMEBAR_REQUEST = 1147;   // show or hide Wardkeep's volume bar
inline constexpr UINT DASHBOARD_FIRST = 1524;     // dashboard messages 1524..1530
inline constexpr UINT DASHBOARD_LAST = 1530;
inline constexpr UINT AUTO_VOLUME_LABEL = 1603;   // wParam: the automatic-volume value
inline constexpr UINT SWITCH_HOME = 1774;         // lParam: mode
inline constexpr UINT SWITCH_AUDIO = 1775;
inline constexpr UINT SWITCH_NAVI = 1776;
inline constexpr UINT SWITCH_DMB = 1777;
inline constexpr UINT SWITCH_MOVIE = 1778;
inline constexpr UINT SWITCH_SETTING = 1779;
inline constexpr UINT SWITCH_PHOTO = 1780;
inline constexpr UINT AUTO_GUIDE = 1782;
inline constexpr UINT AUTO_VOLUME_NOTICE = 2773;  // wParam 1: automatic volume switched on
inline constexpr UINT SCREEN_SAVER_IMAGES_MISSING = 2884;
inline constexpr UINT IS_HOMEDECK_ACTIVE = 3044;
inline constexpr UINT MEDIA_APP_ENDED = 4036;     // WM_MEDIA_APP_ENDED: media code, flag
inline constexpr UINT POPUP_RESULT = 10114;       // UM_POPUP_RESULT: 1 yes

}  // namespace FrameMsg
