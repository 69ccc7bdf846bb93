/*
 * Searches a map and then its bases for a message; the first match wins, so a derived handler
 * hides the base one.
 */
#include "fw/MessageMap.h"

bool MessageMap::Dispatch(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const
{
    for (const MessageMap* map = this; map != nullptr; map = map->m_base) {
        for (const MessageEntry& entry : map->m_entries) {
            const UINT id = entry.key.Id();
            // An entry with id 0 never matches, not even WM_NULL.
            if (id != 0 && id == message) {
                result = entry.handler(wnd, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}
