/*
 * Decides by table lookup which broadcasts carry a navigation notification, and gives display
 * names for notifications and commands. Routing and naming use separate tables, so a code can be
 * routed without having a name, as 1018 and 1202 are.
 */
#include "standin/NaviVocabulary.h"

#include "common/NaviCodes.h"

#include <array>
#include <utility>

namespace standin {

namespace {

constexpr std::array<std::pair<unsigned, std::string_view>, 12> kNotifications{{
    {BM_NOTIFY_INIT, "BM_NOTIFY_INIT"},
    {BM_NOTIFY_WARNING_CLOSED, "BM_NOTIFY_WARNING_CLOSED"},
    {BM_MAIN_MENU_CALL, "BM_MAIN_MENU_CALL"},
    {BM_NOTIFY_DESTROY, "BM_NOTIFY_DESTROY"},
    {BM_NOTIFY_DESTORY_END, "BM_NOTIFY_DESTORY_END"},
    {BM_RESIZE, "BM_RESIZE"},
    {BM_NOTIFY_ACTIVATE, "BM_NOTIFY_ACTIVATE"},
    {BM_START_VOICE_GUIDE, "BM_START_VOICE_GUIDE"},
    {BM_END_VOICE_GUIDE, "BM_END_VOICE_GUIDE"},
    {BM_CHANGE_VOLUME, "BM_CHANGE_VOLUME"},
    {BM_START_ROUTESEARCH, "BM_START_ROUTESEARCH"},
    {BM_END_ROUTESEARCH, "BM_END_ROUTESEARCH"},
}};

constexpr std::array<std::pair<unsigned, std::string_view>, 5> kCommands{{
    {NAVI_CD_SHUTDOWN, "NAVI_CD_SHUTDOWN"},
    {NAVI_CD_AUTOGUIDE_START, "NAVI_CD_AUTOGUIDE_START"},
    {NAVI_CD_VOLUME, "NAVI_CD_VOLUME"},
    {NAVI_CD_AUTOGUIDE_DEST, "NAVI_CD_AUTOGUIDE_DEST"},
    {NAVI_CD_POPUP_CLOSED, "NAVI_CD_POPUP_CLOSED"},
}};

// Homedeck's codes besides the life-cycle notices; 1018 and 1202 have no names.
constexpr std::array<unsigned, 9> kHomedeckOnly{BM_MAIN_MENU_CALL,    1018u,              BM_RESIZE,
                                                BM_NOTIFY_ACTIVATE,   BM_START_VOICE_GUIDE, BM_END_VOICE_GUIDE,
                                                1202u,                BM_START_ROUTESEARCH, BM_END_ROUTESEARCH};

}  // namespace

// The result is ordered zentramap, then mms. Code 1204 (volume) gives mms alone, and 1400 (route
// search start) gives zentramap alone.
NaviChannels NaviVocabulary::ChannelsFor(unsigned code)
{
    if (code == BM_CHANGE_VOLUME)
        return {false, true};
    for (unsigned homedeck : kHomedeckOnly) {
        if (homedeck == code)
            return {true, false};
    }
    // Life-cycle notices and unknown codes both end here, since neither is listed above. A new
    // code meant for Homedeck alone must therefore be added to kHomedeckOnly, or it also goes out
    // on the mms broadcast.
    return {true, true};
}

std::string_view NaviVocabulary::NotificationName(unsigned code)
{
    for (const auto& [number, name] : kNotifications) {
        if (number == code)
            return name;
    }
    // An empty view marks a code without a name, so callers must check for it before showing the
    // text.
    return {};
}

std::string_view NaviVocabulary::CommandName(unsigned long dwData)
{
    for (const auto& [number, name] : kCommands) {
        if (number == dwData)
            return name;
    }
    return {};
}

}  // namespace standin
