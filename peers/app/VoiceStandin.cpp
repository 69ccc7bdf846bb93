/*
 * Handles the voice command message in both directions. A registered message that arrives goes
 * through the message map to OnVoiceCommand, while a control message goes to OnControl, which
 * broadcasts a command of its own. Both keep a text of what happened and call Refresh, and
 * AddStatusLines reads those texts.
 */
#include "VoiceStandin.h"

#include "UnitMessageIds.h"
#include "standin/ControlMessageTable.h"

namespace {

// What Homedeck's notices (group 0) tell the launcher.
const char* NoticeMeaning(LPARAM notice)
{
    switch (notice) {
    case 999:
        return "Homedeck is up";
    case 10:
    case 11:
        return "key notice";
    case 21:
        return "map command 9 sent";
    case 22:
        return "audio play list ready";
    case 23:
        return "movie play list ready";
    case 24:
        return "recognition requested";
    default:
        return "notice";
    }
}

}  // namespace

const MessageMap* VoiceStandin::GetMessageMap() const
{
    // Built on the first call and then reused. The entry holds the address of the id field,
    // because the id is known only at run time.
    static const MessageMap map(StandinFrame::GetMessageMap(), {
        OnMessage(&UnitMessageIds::Instance().voiceCommand, &VoiceStandin::OnVoiceCommand),
    });
    return &map;
}

LRESULT VoiceStandin::OnVoiceCommand(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        m_lastNotice = std::to_string(lParam) + " (" + NoticeMeaning(lParam) + ")";
    Refresh();
    return 0;
}

LRESULT VoiceStandin::OnControl(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != standin::STANDIN_VOICE_COMMAND)
        return 0;
    // With wParam 1 and lParam 0x00020009 this reads "group 1, command 9, qualifier 2"; a zero
    // high word drops the qualifier.
    m_lastSent = "group " + std::to_string(wParam) + ", command " + std::to_string(LOWORD(lParam)) +
                 (HIWORD(lParam) != 0 ? ", qualifier " + std::to_string(HIWORD(lParam)) : "");
    Broadcast(UnitMessageIds::Instance().voiceCommand, wParam, lParam);
    Refresh();
    return 1;
}

void VoiceStandin::AddStatusLines(std::vector<std::string>& lines) const
{
    lines.push_back("last notice from Homedeck: " + (m_lastNotice.empty() ? std::string("none yet") : m_lastNotice));
    lines.push_back("last command sent: " + (m_lastSent.empty() ? std::string("none yet") : m_lastSent));
}
