// The ids of the registered messages Wardkeep sends or handles. They are registered once,
// while the program initialises, and kept for the whole run.
#pragma once

#include <ce/wintypes.h>

class CRegisteredMessages {
public:
    UINT GET_Wardkeep_INFO = 0;
    UINT SET_Wardkeep_INFO = 0;
    UINT Wardkeep_BROADCAST = 0;
    UINT HOMEDECK_START_MODE = 0;
    UINT MMS_MSG_BROADCAST = 0;
    UINT GPS_INFO = 0;
    UINT NOTIFY_APP_STATE = 0;
    UINT VANTOR_VOICECOMMAND = 0;

    void Register();
};

extern CRegisteredMessages g_RegisteredMessages;
