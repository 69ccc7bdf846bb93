/*
 * Two one-shot timers and the close request move the program through its phases, and each step
 * goes out as a notification. Notify is the one way out for them and picks the broadcasts by the
 * code. Control requests set flags and notify until closing begins, whereas WM_COPYDATA commands
 * only change what the status lines show. Closing takes two steps: BeginClose starts the end
 * timer, and that timer's handler calls Finish.
 */
#include "NavigationStandin.h"

#include "UnitMessageIds.h"
#include "common/NaviCodes.h"
#include "standin/ControlMessageTable.h"
#include "standin/NaviVocabulary.h"
#include "standin/ReceiptText.h"

#include <cstring>

using standin::NaviVocabulary;

namespace {
// Homedeck's navigation sound mute command: one byte, 1 mute, 0 sound.
constexpr ULONG_PTR kSoundMuteCommand = 1081;
}  // namespace

void NavigationStandin::OnStarted()
{
    Notify(BM_NOTIFY_INIT, 0);
    SetTimer(kWarningTimer, Config().warningMs);
}

// The channel table decides the route: a code may go out on both broadcasts, on one, or on
// neither, in which case nothing is sent.
void NavigationStandin::Notify(unsigned code, LPARAM value)
{
    const standin::NaviChannels channels = NaviVocabulary::ChannelsFor(code);
    const UnitMessageIds& ids = UnitMessageIds::Instance();
    if (channels.zentramap)
        Broadcast(ids.zentramapBroadcast, code, value);
    if (channels.mms)
        Broadcast(ids.mmsBroadcast, code, value);
}

void NavigationStandin::OnRoleTimer(UINT_PTR id)
{
    KillTimer(id);
    // KillTimer does not remove a timer message already in the queue. The phase test keeps such a
    // late message from turning Closing back into Running.
    if (id == kWarningTimer && m_phase == Phase::Warning) {
        m_phase = Phase::Running;
        Notify(BM_NOTIFY_WARNING_CLOSED, 0);
        Refresh();
    } else if (id == kDestroyEndTimer) {
        Notify(BM_NOTIFY_DESTORY_END, 0);
        Finish();
    }
}

void NavigationStandin::BeginClose()
{
    // A second WM_CLOSE while the program winds down changes nothing.
    if (m_phase == Phase::Closing)
        return;
    m_phase = Phase::Closing;
    KillTimer(kWarningTimer);
    Notify(BM_NOTIFY_DESTROY, 0);
    SetTimer(kDestroyEndTimer, Config().destroyEndMs);
    Refresh();
}

LRESULT NavigationStandin::OnControl(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Once BM_NOTIFY_DESTROY is out, no route, voice or volume notice may follow it, so requests
    // are refused with 0.
    if (m_phase == Phase::Closing) {
        Log("ignores " + Labels().NameOf(message) + " while it closes");
        return 0;
    }
    switch (message) {
    case standin::STANDIN_NAVI_ROUTESEARCH:
        m_routeSearch = wParam != 0;
        Notify(m_routeSearch ? BM_START_ROUTESEARCH : BM_END_ROUTESEARCH, 0);
        break;
    case standin::STANDIN_NAVI_VOICEGUIDE:
        m_voiceGuide = wParam != 0;
        Notify(m_voiceGuide ? BM_START_VOICE_GUIDE : BM_END_VOICE_GUIDE, 0);
        break;
    case standin::STANDIN_NAVI_VOLUME:
        Notify(BM_CHANGE_VOLUME, static_cast<LPARAM>(wParam));
        break;
    case standin::STANDIN_NAVI_NOTIFY:
        Notify(static_cast<unsigned>(wParam), lParam);
        break;
    default:
        return 0;
    }
    Refresh();
    return 1;
}

void NavigationStandin::OnCopyDataReceived(ULONG_PTR dwData, DWORD cbData, const void* data)
{
    const std::string_view name = NaviVocabulary::CommandName(dwData);
    m_lastCommand = std::to_string(dwData) + (name.empty() ? "" : " " + std::string(name));
    if (const std::string hex = standin::ReceiptText::HexBytes(data, cbData); !hex.empty())
        m_lastCommand += " [" + hex + "]";
    // Payloads are read only when they are as long as the command's record says.
    if (dwData == NAVI_CD_VOLUME && data != nullptr && cbData == 4) {
        // The sender's buffer promises no alignment, so the four bytes are copied instead of read
        // through a cast pointer.
        std::int32_t step = 0;
        std::memcpy(&step, data, sizeof step);
        m_volumeStep = step;
    } else if (dwData == kSoundMuteCommand && data != nullptr && cbData == 1) {
        m_soundMute = *static_cast<const unsigned char*>(data);
    }
    Refresh();
}

void NavigationStandin::AddStatusLines(std::vector<std::string>& lines) const
{
    const char* phase = m_phase == Phase::Warning   ? "warning screen"
                        : m_phase == Phase::Running ? "running"
                                                    : "closing";
    lines.push_back(std::string("state: ") + phase + (m_routeSearch ? ", route search" : "") +
                    (m_voiceGuide ? ", voice guidance" : ""));
    lines.push_back("last command: " + (m_lastCommand.empty() ? std::string("none yet") : m_lastCommand));
    std::string sound;
    // Both values start at -1, meaning that no command has set them yet, and the line is left out
    // while neither is known. Step 7 with mute byte 0 reads "volume step 7, sound on".
    if (m_volumeStep >= 0)
        sound = "volume step " + std::to_string(m_volumeStep);
    if (m_soundMute >= 0)
        sound += std::string(sound.empty() ? "" : ", ") + (m_soundMute ? "sound muted" : "sound on");
    if (!sound.empty())
        lines.push_back(sound);
}
