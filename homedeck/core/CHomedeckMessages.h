// The registered window messages Homedeck uses. The names are registered with the window
// manager once, at the first use, and the ids are kept for the whole run.
#pragma once

#include <ce/wintypes.h>

#include <array>
#include <cstddef>

enum HomedeckMessage : std::size_t {
    HM_GET_Wardkeep_INFO,
    HM_SET_Wardkeep_INFO,
    HM_Wardkeep_BROADCAST,
    HM_HOMEDECK_START_MODE,
    HM_ZENTRAMAP_MSG_BROADCAST,
    HM_GPS_INFO,
    HM_ANTENNA_LEVEL,
    HM_SET_AUTO_GUIDE,
    HM_RMSG_SELKA,
    HM_VANTOR_VOICECOMMAND,
    HM_XLK_MESSAGE,
    HM_TIME_CHANGE,
    HM_NOTIFY_APP_STATE,
    HM_BROADCAST_APP_STATE,
    HM_SWITCHING_TPEGSHELL,
    HM_COUNT,
};

class CHomedeckMessages {
public:
    static const char* Name(HomedeckMessage message);

    UINT Id(HomedeckMessage message);

private:
    void RegisterAll();

    std::array<UINT, HM_COUNT> m_ids{};
    bool m_bRegistered = false;
};
