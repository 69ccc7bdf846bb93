// A program's second top-level window (the audio player's "AUDIO_MINI"): hidden, there so that
// other programs find and close it by its title. It logs only its own closing; broadcasts are
// recorded once, by the program's main window.
#pragma once

#include <fw/Framework.h>

#include <string>

class MiniWindow : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(const std::string& title);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string m_title;
};
