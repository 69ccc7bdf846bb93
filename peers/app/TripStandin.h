// The trip program: an overlay steered by WM_TRIP_MENU (10 close the overlay, 11 show trip page
// lParam, 12 trip display allowed when lParam is 1, forbidden when 0) and told by message 1530
// that the navigation program is there. The overlay shows itself (without taking the foreground)
// for a page while the display is allowed and hides otherwise.
#pragma once

#include "StandinFrame.h"

class TripStandin : public StandinFrame {
public:
    using StandinFrame::StandinFrame;

protected:
    const MessageMap* GetMessageMap() const override;
    void AddStatusLines(std::vector<std::string>& lines) const override;

private:
    LRESULT OnTripMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnNaviPresent(WPARAM wParam, LPARAM lParam);
    void Apply();

    bool m_allowed = true;
    bool m_overlay = false;
    long long m_page = -1;
    bool m_naviPresent = false;
};
