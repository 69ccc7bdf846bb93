// A media program (DMB, movie player, audio player): it announces itself with
// WM_MEDIA_APP_STARTED shortly after its start and with WM_MEDIA_APP_ENDED when it closes, both
// to every top-level window (Homedeck and Wardkeep track the running media program by them). The
// DMB program also reports its antenna level on request.
#pragma once

#include "MiniWindow.h"
#include "StandinFrame.h"

#include <memory>

class MediaStandin : public StandinFrame {
public:
    using StandinFrame::StandinFrame;

protected:
    void OnStarted() override;
    LRESULT OnControl(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BeginClose() override;
    void OnRoleTimer(UINT_PTR id) override;
    void AddStatusLines(std::vector<std::string>& lines) const override;
    void OnWindowGone() override;

private:
    static constexpr UINT_PTR kAnnounceTimer = kFirstRoleTimer;

    bool m_announced = false;
    long long m_antennaLevel = -1;
    std::unique_ptr<MiniWindow> m_mini;
};
