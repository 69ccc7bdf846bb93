// The wave-sound player and the voice-prompt program: they play what WM_PLAY_SOUND asks for
// (wParam 1 key click, 3 LCD on, 4 LCD off; 100 voice prompt lParam) and log each sound.
#pragma once

#include "StandinFrame.h"

class WaveSoundStandin : public StandinFrame {
public:
    using StandinFrame::StandinFrame;

protected:
    const MessageMap* GetMessageMap() const override;
    void AddStatusLines(std::vector<std::string>& lines) const override;

private:
    LRESULT OnPlaySound(WPARAM wParam, LPARAM lParam);

    std::string m_lastSound;
    unsigned m_played = 0;
};
