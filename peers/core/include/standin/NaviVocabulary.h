// The navigation program's vocabulary as its stand-in uses it: on which registered broadcast each
// BM_* notification travels, and the names of notifications and WM_COPYDATA commands for display.
#pragma once

#include <string_view>

namespace standin {

// Which broadcasts carry a notification: Homedeck listens to ZENTRAMAP_MSG_BROADCAST, Wardkeep
// to MMS_MSG_BROADCAST.
struct NaviChannels {
    bool zentramap = false;
    bool mms = false;
    bool operator==(const NaviChannels&) const = default;
};

class NaviVocabulary {
public:
    // The life-cycle notices go to both programs, the volume change to Wardkeep only, the rest
    // (route search, voice guidance, menu, activation) to Homedeck only. A code neither program
    // knows goes on both, so a scenario sees what each receiver makes of it.
    static NaviChannels ChannelsFor(unsigned code);
    // "BM_NOTIFY_INIT", or an empty text for a code without a name.
    static std::string_view NotificationName(unsigned code);
    // "NAVI_CD_VOLUME", or an empty text for a command without a name.
    static std::string_view CommandName(unsigned long dwData);
};

}  // namespace standin
