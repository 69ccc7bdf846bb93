/*
 * Holds the fixed list of control messages and answers lookups on it. Find scans the list by
 * number, and AcceptedBy builds on Find to decide whether a role acts on a message. The table
 * lives for the whole run, so the spans and pointers handed out stay valid.
 */
#include "standin/ControlMessageTable.h"

#include <array>

namespace standin {

namespace {

using R = StandinRole;

constexpr std::array<ControlMessageInfo, 10> kTable{{
    {STANDIN_QUERY, "STANDIN_QUERY", std::nullopt, "0 role, 1 received count, 2 last message, 3 last copydata", "0",
     "answers with the selected value (use a send)"},
    {STANDIN_NAVI_ROUTESEARCH, "STANDIN_NAVI_ROUTESEARCH", R::Navigation, "1 start, 0 end", "0",
     "BM_START_ROUTESEARCH (1400) or BM_END_ROUTESEARCH (1401) on ZENTRAMAP_MSG_BROADCAST"},
    {STANDIN_NAVI_VOICEGUIDE, "STANDIN_NAVI_VOICEGUIDE", R::Navigation, "1 start, 0 end", "0",
     "BM_START_VOICE_GUIDE (1200) or BM_END_VOICE_GUIDE (1201) on ZENTRAMAP_MSG_BROADCAST"},
    {STANDIN_NAVI_VOLUME, "STANDIN_NAVI_VOLUME", R::Navigation, "volume step (0..5)", "0",
     "BM_CHANGE_VOLUME (1204) with lParam = step on MMS_MSG_BROADCAST"},
    {STANDIN_NAVI_NOTIFY, "STANDIN_NAVI_NOTIFY", R::Navigation, "BM_* code", "value",
     "that notification on the broadcasts whose receivers handle it"},
    {STANDIN_VOICE_COMMAND, "STANDIN_VOICE_COMMAND", R::Voice, "command group", "command | qualifier << 16",
     "VANTOR_VOICECOMMAND (group, command) to all top-level windows"},
    {STANDIN_PHONELINK_STATE, "STANDIN_PHONELINK_STATE", R::PhoneLink, "XLK_MESSAGE kind (0x1000, 0x2000, 0xA000)",
     "state", "XLK_MESSAGE (kind, state) to all top-level windows; XLK_END and XLK_END_WLEN then end the program"},
    {STANDIN_DMB_ANTENNA, "STANDIN_DMB_ANTENNA", R::Media, "antenna level (0..4, 99 no reception)", "0",
     "ANTENNA_LEVEL (level, 0) to all top-level windows; DMB (media_code 2) only"},
    {STANDIN_POPUP_ANSWER, "STANDIN_POPUP_ANSWER", R::Popup, "1 yes, 0 no", "0",
     "answers the question as a tap on Yes or No would"},
    {STANDIN_STOP_ANSWERING, "STANDIN_STOP_ANSWERING", std::nullopt, "ms (0 until the program is ended)", "0",
     "answers 1, then its message loop takes no message for that long (a hung program)"},
}};

}  // namespace

std::span<const ControlMessageInfo> ControlMessageTable::All() { return kTable; }

const ControlMessageInfo* ControlMessageTable::Find(unsigned message)
{
    for (const ControlMessageInfo& info : kTable) {
        if (info.id == message)
            return &info;
    }
    return nullptr;
}

bool ControlMessageTable::AcceptedBy(StandinRole role, unsigned message)
{
    const ControlMessageInfo* info = Find(message);
    return info != nullptr && (!info->role || *info->role == role);
}

}  // namespace standin
