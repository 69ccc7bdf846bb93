// The remote-control keys (WM_REMOCON_KEY): Wardkeep's broadcast of the remote, and the same
// message posted by Homedeck itself for voice commands and dashboard keys. A switch key within
// its time limit of the previous key (1000 ms, the movie key 1500 ms) is swallowed, and the
// swallowed key restarts the limit.
#pragma once

#include <ce/windows.h>

class IFrameLink;

class CRemoteKeys {
public:
    explicit CRemoteKeys(IFrameLink& frame) : m_frame(frame) {}

    // One key (key code, lParam 1 when its click already sounded); always 1.
    LRESULT OnRemoconKey(WPARAM key, LPARAM lParam);

    static constexpr DWORD kSwitchLimitMs = 1000;
    static constexpr DWORD kMovieLimitMs = 1500;

private:
    void Handle(WPARAM key, LPARAM lParam);
    // False when the key left early (a popup or the power-off window): then neither the tick
    // is recorded nor the queue flushed.
    bool Act(WPARAM key, DWORD sinceLastKey);
    bool SwitchToNavi(DWORD sinceLastKey);
    bool SwitchToPhoto(DWORD sinceLastKey);
    bool SwitchToMedia(UINT appType, DWORD limit, bool closeSettingFirst, DWORD sinceLastKey);
    bool GoHome();

    IFrameLink& m_frame;
    DWORD m_dwLastKeyTick = 0;  // the last key acted on or swallowed
};
