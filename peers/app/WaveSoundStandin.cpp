/*
 * Turns each WM_PLAY_SOUND into a readable name, a count and a log line. OnPlaySound stores the
 * name before it logs and refreshes, so the log and the status lines show the same text.
 */
#include "WaveSoundStandin.h"

#include "common/MessageNumbers.h"
#include "standin/PeerMessages.h"

namespace {

std::string SoundName(WPARAM sound, LPARAM prompt)
{
    // The prompt number matters only for sound 100: lParam 7 gives "voice prompt 7". A code
    // without a case, such as 2, becomes "sound 2".
    switch (sound) {
    case WAVE_SOUND_BEEP:
        return "key click (sound 1)";
    case WAVE_SOUND_LCD_ON:
        return "LCD on (sound 3)";
    case WAVE_SOUND_LCD_OFF:
        return "LCD off (sound 4)";
    case standin::WAVE_SOUND_PROMPT:
        return "voice prompt " + std::to_string(prompt);
    default:
        return "sound " + std::to_string(sound);
    }
}

}  // namespace

const MessageMap* WaveSoundStandin::GetMessageMap() const
{
    static const MessageMap map(StandinFrame::GetMessageMap(), {
        OnMessage(WM_PLAY_SOUND, &WaveSoundStandin::OnPlaySound),
    });
    return &map;
}

LRESULT WaveSoundStandin::OnPlaySound(WPARAM wParam, LPARAM lParam)
{
    m_lastSound = SoundName(wParam, lParam);
    ++m_played;
    Log("plays " + m_lastSound);
    Refresh();
    return 1;
}

void WaveSoundStandin::AddStatusLines(std::vector<std::string>& lines) const
{
    lines.push_back("last sound: " + (m_lastSound.empty() ? std::string("none yet") : m_lastSound));
    lines.push_back("sounds played: " + std::to_string(m_played));
}
