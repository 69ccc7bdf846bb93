/*
 * Keeps the state of a trip overlay that is visible only while a page is open and the display is
 * allowed; menu messages change that state and Apply brings the window in line with it.
 */
#include "TripStandin.h"

#include "common/MessageNumbers.h"
#include "standin/PeerMessages.h"

const MessageMap* TripStandin::GetMessageMap() const
{
    static const MessageMap map(StandinFrame::GetMessageMap(), {
        OnMessage(WM_TRIP_MENU, &TripStandin::OnTripMenu),
        OnMessage(standin::WM_TRIP_NAVI_PRESENT, &TripStandin::OnNaviPresent),
    });
    return &map;
}

LRESULT TripStandin::OnTripMenu(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case standin::TRIP_MENU_CLOSE:
        m_overlay = false;
        break;
    case standin::TRIP_MENU_PAGE:
        m_page = lParam;
        m_overlay = true;
        break;
    case standin::TRIP_MENU_ALLOW:
        // Only 1 allows the display. The page stays open meanwhile: with page 2 open, a 0 hides
        // the window and a later 1 shows page 2 again.
        m_allowed = lParam == 1;
        break;
    default:
        return 0;
    }
    Apply();
    return 1;
}

LRESULT TripStandin::OnNaviPresent(WPARAM, LPARAM)
{
    m_naviPresent = true;
    Refresh();
    return 1;
}

void TripStandin::Apply()
{
    const bool shown = m_overlay && m_allowed;
    // Acts only on a change, so going from page 2 to page 3 repaints the window without raising it
    // again.
    if (shown != (IsWindowVisible() != FALSE))
        ShowOverlay(shown);
    Refresh();
}

void TripStandin::AddStatusLines(std::vector<std::string>& lines) const
{
    lines.push_back(m_overlay && m_page >= 0 ? "trip page " + std::to_string(m_page) : std::string("overlay closed"));
    lines.push_back(m_allowed ? "trip display allowed" : "trip display forbidden");
    lines.push_back(m_naviPresent ? "navigation present" : "no navigation yet");
}
