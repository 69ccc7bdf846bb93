/*
 * Ties each message enumerator to a name and to the id the window manager returns for it. The
 * first call to Id registers the whole table in one pass; later calls read the stored ids, and
 * Name needs no registration.
 */
#include "core/CHomedeckMessages.h"

#include "common/MessageNames.h"

#include <ce/windows.h>

namespace {

// The index is the HomedeckMessage value, so entries must keep the enumerators' order; one too few
// would leave a null pointer in the last slot.
constexpr std::array<const char*, HM_COUNT> kNames = {
    RegisteredName::GET_Wardkeep_INFO,
    RegisteredName::SET_Wardkeep_INFO,
    RegisteredName::Wardkeep_BROADCAST,
    RegisteredName::HOMEDECK_START_MODE,
    RegisteredName::ZENTRAMAP_MSG_BROADCAST,
    RegisteredName::GPS_INFO,
    RegisteredName::ANTENNA_LEVEL,
    RegisteredName::SET_AUTO_GUIDE,
    RegisteredName::RMSG_SELKA,
    RegisteredName::VANTOR_VOICECOMMAND,
    RegisteredName::XLK_MESSAGE,
    RegisteredName::TIME_CHANGE,
    RegisteredName::NOTIFY_APP_STATE,
    RegisteredName::BROADCAST_APP_STATE,
    RegisteredName::SWITCHING_TPEGSHELL,
};

}  // namespace

const char* CHomedeckMessages::Name(HomedeckMessage message)
{
    return message < HM_COUNT ? kNames[message] : "";
}

UINT CHomedeckMessages::Id(HomedeckMessage message)
{
    if (!m_bRegistered)
        RegisterAll();
    return message < HM_COUNT ? m_ids[message] : 0;
}

void CHomedeckMessages::RegisterAll()
{
    for (std::size_t i = 0; i < HM_COUNT; ++i)
        m_ids[i] = RegisterWindowMessage(kNames[i]);
    m_bRegistered = true;
}
