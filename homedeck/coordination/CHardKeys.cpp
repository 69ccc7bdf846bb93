/*
 * Hands remote-control keys and dashboard messages to two handlers built on one shared frame link,
 * which must be declared before them.
 */
#include "coordination/CHardKeys.h"

CHardKeys::CHardKeys(CMainFrame& frame) : m_link(frame), m_remote(m_link), m_dashboard(m_link) {}

LRESULT CHardKeys::OnRemoconKey(WPARAM key, LPARAM lParam)
{
    return m_remote.OnRemoconKey(key, lParam);
}

void CHardKeys::OnDashboardMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_dashboard.OnDashboardMessage(message, wParam, lParam);
}

void CHardKeys::OnDicKey(WPARAM key)
{
    m_dashboard.OnDicKey(key);
}
