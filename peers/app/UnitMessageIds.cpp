/*
 * Registers the unit's message names with Windows and stores the resulting ids in one shared
 * object. Register pairs the address of each id field with its name, so a single loop both fills
 * the fields and teaches the labels. Until it has run, the fields hold 0.
 */
#include "UnitMessageIds.h"

#include "common/MessageNames.h"

#include <utility>

UnitMessageIds& UnitMessageIds::Instance()
{
    static UnitMessageIds ids;
    return ids;
}

void UnitMessageIds::Register(standin::MessageLabels& labels)
{
    const std::pair<UINT*, const char*> names[] = {
        {&getWardkeepInfo, RegisteredName::GET_Wardkeep_INFO},
        {&setWardkeepInfo, RegisteredName::SET_Wardkeep_INFO},
        {&wardkeepBroadcast, RegisteredName::Wardkeep_BROADCAST},
        {&homedeckStartMode, RegisteredName::HOMEDECK_START_MODE},
        {&mmsBroadcast, RegisteredName::MMS_MSG_BROADCAST},
        {&gpsInfo, RegisteredName::GPS_INFO},
        {&notifyAppState, RegisteredName::NOTIFY_APP_STATE},
        {&voiceCommand, RegisteredName::VANTOR_VOICECOMMAND},
        {&zentramapBroadcast, RegisteredName::ZENTRAMAP_MSG_BROADCAST},
        {&rmsgSelka, RegisteredName::RMSG_SELKA},
        {&antennaLevel, RegisteredName::ANTENNA_LEVEL},
        {&setAutoGuide, RegisteredName::SET_AUTO_GUIDE},
        {&xlkMessage, RegisteredName::XLK_MESSAGE},
        {&timeChange, RegisteredName::TIME_CHANGE},
        {&broadcastAppState, RegisteredName::BROADCAST_APP_STATE},
        {&switchingTpegShell, RegisteredName::SWITCHING_TPEGSHELL},
    };
    // RegisterWindowMessage gives the same id to every program that registers the same name, and 0
    // on failure. A failed name leaves its field at 0, and AddRegistered ignores it.
    for (const auto& [id, name] : names) {
        *id = ::RegisterWindowMessage(name);
        labels.AddRegistered(*id, name);
    }
}
