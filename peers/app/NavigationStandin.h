// The navigation program: it announces its start (BM_NOTIFY_INIT) as soon as its window exists,
// the closing of its start-up warning screen a configurable time later, and on WM_CLOSE its
// destruction (BM_NOTIFY_DESTROY at once, BM_NOTIFY_DESTORY_END later, then it exits). It takes
// the WM_COPYDATA commands of Homedeck and Wardkeep and shows the last one; control messages make
// it report route searches, voice guidance and volume changes.
#pragma once

#include "StandinFrame.h"

class NavigationStandin : public StandinFrame {
public:
    using StandinFrame::StandinFrame;

protected:
    void OnStarted() override;
    LRESULT OnControl(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BeginClose() override;
    void OnRoleTimer(UINT_PTR id) override;
    void OnCopyDataReceived(ULONG_PTR dwData, DWORD cbData, const void* data) override;
    void AddStatusLines(std::vector<std::string>& lines) const override;

private:
    static constexpr UINT_PTR kWarningTimer = kFirstRoleTimer;
    static constexpr UINT_PTR kDestroyEndTimer = kFirstRoleTimer + 1;

    enum class Phase { Warning, Running, Closing };

    // Sends a BM_* notification on the broadcasts whose receivers handle it.
    void Notify(unsigned code, LPARAM value);

    Phase m_phase = Phase::Warning;
    bool m_routeSearch = false;
    bool m_voiceGuide = false;
    std::string m_lastCommand;
    long long m_volumeStep = -1;
    int m_soundMute = -1;
};
