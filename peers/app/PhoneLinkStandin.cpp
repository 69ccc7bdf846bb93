/*
 * Input arrives on four ways: the XLK message, the events posted by the watcher, control requests
 * and the close request. Each records what it learned in members, and AddStatusLines turns these
 * into text; the optional ones stay empty until a first value comes. The program ends through
 * BeginClose or through a control request that announces the end. Both stop the watcher before
 * Finish, and m_endAnnounced keeps BeginClose from announcing an end a second time.
 */
#include "PhoneLinkStandin.h"

#include "UnitMessageIds.h"
#include "standin/ControlMessageTable.h"
#include "standin/PeerMessages.h"

namespace {

std::string ConnectionName(LPARAM state)
{
    switch (state) {
    case standin::UMS_UMS_CONNECT_START:
        return "connecting";
    case standin::UMS_UMS_CONNECT_SUCCESS:
        return "connected";
    case standin::UMS_UMS_CONNECT_FAILED:
        return "connection failed";
    case standin::UMS_UMS_RECONNECT_SUCCESS:
        return "reconnected";
    case standin::UMS_UMS_RECONNECT_FAILED:
        return "reconnection failed";
    case standin::UMS_UMS_CONNECT_DISCON:
        return "disconnected";
    case standin::UMS_UMS_CONNECT_END:
        return "connection ended";
    default:
        return "connection state " + std::to_string(state);
    }
}

// Gives a value only for a REG_DWORD of full size. A missing entry, another type or a failed query
// gives nullopt, and the status line then leaves the number out.
std::optional<DWORD> ReadDword(HKEY key, const char* name)
{
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}

std::string OnOff(const std::optional<bool>& flag) { return !flag ? "?" : *flag ? "on" : "off"; }

}  // namespace

const MessageMap* PhoneLinkStandin::GetMessageMap() const
{
    // Built on the first call and shared by later ones. It is chained to the base map, so messages
    // not listed here still reach StandinFrame's handlers.
    static const MessageMap map(StandinFrame::GetMessageMap(), {
        OnMessage(&UnitMessageIds::Instance().xlkMessage, &PhoneLinkStandin::OnXlkMessage),
        OnMessage(kEventMessage, &PhoneLinkStandin::OnEvent),
    });
    return &map;
}

void PhoneLinkStandin::OnStarted()
{
    // The events are opened before the start broadcast, so a receiver that reacts to it at once
    // finds them in place. A failure is only logged, and the program still announces itself.
    if (!m_events.Open(m_hWnd, kEventMessage))
        Log("cannot open its named events; video output requests go unanswered");
    ReadRegistry();
    Broadcast(UnitMessageIds::Instance().xlkMessage, standin::XLK_APP_STATE, standin::XLK_START);
}

void PhoneLinkStandin::ReadRegistry()
{
    HKEY key = nullptr;
    // Without the key, both members keep what an earlier read gave them.
    if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, standin::XLK_STATE_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    m_enableRendering = ReadDword(key, standin::XLK_ENABLE_RENDERING);
    m_safeDrivingState = ReadDword(key, standin::XLK_SAFE_DRIVING_STATE);
    ::RegCloseKey(key);
}

LRESULT PhoneLinkStandin::OnXlkMessage(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case standin::XLK_APP_KILL:
        Log("is asked to quit");
        BeginClose();
        return 1;  // the frame is gone now
    case standin::XLK_SAFEDRIVING:
        m_safeDriving = lParam;
        ReadRegistry();
        break;
    case standin::XLK_AUDIO_VOLUME:
        m_audioLevel = lParam;
        break;
    default:
        break;
    }
    Refresh();
    return 1;
}

LRESULT PhoneLinkStandin::OnEvent(WPARAM wParam, LPARAM)
{
    const auto event = static_cast<PhoneLinkEvents::Event>(wParam);
    // Only the values 0 to 3 get past this switch, which also keeps the index into kNames below
    // within its four entries.
    switch (event) {
    case PhoneLinkEvents::OutputEnable:
        m_output = true;
        break;
    case PhoneLinkEvents::OutputDisable:
        m_output = false;
        break;
    case PhoneLinkEvents::AudioEnable:
        m_audio = true;
        break;
    case PhoneLinkEvents::AudioDisable:
        m_audio = false;
        break;
    default:
        return 0;
    }
    static const char* const kNames[] = {"video output on", "video output off", "audio on", "audio off"};
    Log(std::string("switches ") + kNames[event]);
    ReadRegistry();
    // The switch is done before it is acknowledged.
    m_events.Acknowledge(event);
    Refresh();
    return 0;
}

LRESULT PhoneLinkStandin::OnControl(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != standin::STANDIN_PHONELINK_STATE)
        return 0;
    if (wParam == standin::XLK_CONNECTION)
        m_connection = ConnectionName(lParam);
    // The pair goes out as it came, whatever it says; a connection state is also remembered for
    // the status lines.
    Broadcast(UnitMessageIds::Instance().xlkMessage, wParam, lParam);
    // A program that has announced its end ends.
    if (wParam == standin::XLK_APP_STATE && (lParam == standin::XLK_END || lParam == standin::XLK_END_WLEN)) {
        // The broadcast above was the end notice itself, so it is recorded as sent.
        m_endAnnounced = true;
        m_events.Close();
        Finish();
        return 1;
    }
    Refresh();
    return 1;
}

void PhoneLinkStandin::BeginClose()
{
    if (!m_endAnnounced) {
        m_endAnnounced = true;
        Broadcast(UnitMessageIds::Instance().xlkMessage, standin::XLK_APP_STATE, standin::XLK_END);
    }
    m_events.Close();
    Finish();
}

// Covers a window that goes away without BeginClose. After BeginClose it does nothing, as the
// handles are null by then.
void PhoneLinkStandin::OnWindowGone() { m_events.Close(); }

void PhoneLinkStandin::AddStatusLines(std::vector<std::string>& lines) const
{
    lines.push_back("phone: " + m_connection);
    // Before the first event this reads "video output ?, audio ?", since no event has told the
    // state yet.
    std::string output = "video output " + OnOff(m_output) + ", audio " + OnOff(m_audio);
    if (m_enableRendering)
        output += " (EnableRendering = " + std::to_string(*m_enableRendering) + ")";
    lines.push_back(output);
    std::string driving = "safe driving " + (m_safeDriving ? std::to_string(*m_safeDriving) : std::string("?"));
    if (m_safeDrivingState)
        driving += " (SafeDrivingState = " + std::to_string(*m_safeDrivingState) + ")";
    if (m_audioLevel)
        driving += ", audio level " + std::to_string(*m_audioLevel);
    lines.push_back(driving);
}
