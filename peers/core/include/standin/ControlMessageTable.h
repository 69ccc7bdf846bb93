// The stand-ins' private control messages: the console and scenarios post or send one of these
// to a stand-in's window to make it act as its program would (report a route search, send a
// voice command, ...). They lie in the WM_APP range (0x8000..0xBFFF), which no message of the
// unit uses, and are listed with their parameters in peers/README.md.
#pragma once

#include "standin/StandinRole.h"

#include <optional>
#include <span>
#include <string_view>

namespace standin {

enum ControlMessage : unsigned {
    STANDIN_QUERY = 0x8100,            // any stand-in; wParam selects the answer (StandinQuery)
    STANDIN_NAVI_ROUTESEARCH = 0x8110, // wParam 1 start, 0 end
    STANDIN_NAVI_VOICEGUIDE = 0x8111,  // wParam 1 start, 0 end
    STANDIN_NAVI_VOLUME = 0x8112,      // wParam the navigation's volume step
    STANDIN_NAVI_NOTIFY = 0x8113,      // wParam a BM_* code, lParam its value
    STANDIN_VOICE_COMMAND = 0x8120,    // wParam group, lParam command | qualifier << 16
    STANDIN_PHONELINK_STATE = 0x8130,  // wParam XLK_MESSAGE kind, lParam state
    STANDIN_DMB_ANTENNA = 0x8140,      // wParam antenna level (0..4, 99 no reception)
    STANDIN_POPUP_ANSWER = 0x8150,     // wParam 1 yes, 0 no
    STANDIN_STOP_ANSWERING = 0x8160,   // any stand-in; wParam ms (0 until it is ended)
};

// wParam of STANDIN_QUERY; the answer is the send's result.
enum StandinQuery : unsigned {
    QUERY_ROLE = 0,            // the role's position in StandinRole (0 recorder, 1 media, ...)
    QUERY_RECEIVED_COUNT = 1,  // messages received from other programs so far
    QUERY_LAST_MESSAGE = 2,    // number of the last message received from another program, 0 none
    QUERY_LAST_COPYDATA = 3,   // dwData of the last WM_COPYDATA received, -1 none
};

struct ControlMessageInfo {
    ControlMessage id;
    std::string_view name;
    std::optional<StandinRole> role;  // the role that acts on it; empty for every role
    std::string_view wParam;
    std::string_view lParam;
    std::string_view effect;
};

class ControlMessageTable {
public:
    static std::span<const ControlMessageInfo> All();
    static const ControlMessageInfo* Find(unsigned message);
    // True when the message is one of the table's and a stand-in of this role acts on it.
    static bool AcceptedBy(StandinRole role, unsigned message);
    // Internal messages a stand-in posts to itself (never logged as received from others).
    static constexpr unsigned kInternalFirst = 0xBF00;
    static constexpr unsigned kInternalLast = 0xBFFF;
    static bool IsInternal(unsigned message) { return message >= kInternalFirst && message <= kInternalLast; }
};

}  // namespace standin
