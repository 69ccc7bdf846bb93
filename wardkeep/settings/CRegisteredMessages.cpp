/*
 * Obtains the ids of the registered messages from Windows, which gives every program that
 * registers the same name the same id. Register() must run before an id is compared or posted,
 * since each is 0 until then and stays 0 if its registration fails.
 */
#include "wardkeep/settings/CRegisteredMessages.h"

#include "common/MessageNames.h"

#include <ce/windows.h>

constinit CRegisteredMessages g_RegisteredMessages;

void CRegisteredMessages::Register()
{
    GET_Wardkeep_INFO = RegisterWindowMessage(RegisteredName::GET_Wardkeep_INFO);
    SET_Wardkeep_INFO = RegisterWindowMessage(RegisteredName::SET_Wardkeep_INFO);
    Wardkeep_BROADCAST = RegisterWindowMessage(RegisteredName::Wardkeep_BROADCAST);
    HOMEDECK_START_MODE = RegisterWindowMessage(RegisteredName::HOMEDECK_START_MODE);
    MMS_MSG_BROADCAST = RegisterWindowMessage(RegisteredName::MMS_MSG_BROADCAST);
    GPS_INFO = RegisterWindowMessage(RegisteredName::GPS_INFO);
    NOTIFY_APP_STATE = RegisterWindowMessage(RegisteredName::NOTIFY_APP_STATE);
    VANTOR_VOICECOMMAND = RegisterWindowMessage(RegisteredName::VANTOR_VOICECOMMAND);
}
