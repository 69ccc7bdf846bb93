// The navigation program's vocabulary: the notification codes it broadcasts (wParam of
// ZENTRAMAP_MSG_BROADCAST and MMS_MSG_BROADCAST) and the command numbers of the WM_COPYDATA
// records sent to its window (dwData).
#pragma once

enum NaviNotification : unsigned {
    BM_NOTIFY_INIT = 1000,
    BM_NOTIFY_WARNING_CLOSED = 1011,
    BM_MAIN_MENU_CALL = 1014,
    BM_NOTIFY_DESTROY = 1015,
    BM_NOTIFY_DESTORY_END = 1016,
    BM_RESIZE = 1100,
    BM_NOTIFY_ACTIVATE = 1102,
    BM_START_VOICE_GUIDE = 1200,
    BM_END_VOICE_GUIDE = 1201,
    BM_CHANGE_VOLUME = 1204,
    BM_START_ROUTESEARCH = 1400,
    BM_END_ROUTESEARCH = 1401,
};

enum NaviCommand : unsigned {
    NAVI_CD_SHUTDOWN = 1035,
    NAVI_CD_AUTOGUIDE_START = 1060,
    NAVI_CD_VOLUME = 1069,
    NAVI_CD_AUTOGUIDE_DEST = 1072,
    NAVI_CD_POPUP_CLOSED = 1326,
};
