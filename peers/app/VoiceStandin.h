// The voice-command launcher: on a control message it broadcasts a recognised command
// (VANTOR_VOICECOMMAND, wParam group, lParam command) as the real launcher does after listening
// to the driver; it shows the notices Homedeck sends it (wParam 0: 999 Homedeck is up, 24 start
// recognition, 22/23 play list ready, ...).
#pragma once

#include "StandinFrame.h"

class VoiceStandin : public StandinFrame {
public:
    using StandinFrame::StandinFrame;

protected:
    const MessageMap* GetMessageMap() const override;
    LRESULT OnControl(UINT message, WPARAM wParam, LPARAM lParam) override;
    void AddStatusLines(std::vector<std::string>& lines) const override;

private:
    LRESULT OnVoiceCommand(WPARAM wParam, LPARAM lParam);

    std::string m_lastNotice;
    std::string m_lastSent;
};
