/*
 * Holds the focusable elements of one screen in an array that is kept sorted at every insertion,
 * so no separate sort step exists. Build passes the list and then the used buttons through Insert,
 * counts those tied to the list, and may change the caller's focus index; the lookups scan the
 * filled part.
 */
#include "homescreen/CFocusTable.h"

CFocusTable::CFocusTable()
{
    for (FocusEntry& entry : m_entries)
        entry = {0, FOCUS_EMPTY_ORDER};
}

void CFocusTable::Build(const ScreenDesc& desc, bool listVisible, int& focused)
{
    m_listRelated = 0;
    if (desc.list.enabled != 0) {
        Insert(FOCUS_LIST_ID, desc.list.order);
        ++m_listRelated;
    }
    for (int i = 0; i < SCREEN_BUTTONS; ++i) {
        const ButtonDesc& button = desc.buttons[i];
        if (button.used == 0)
            continue;
        Insert(FOCUS_BUTTON_BASE + i, button.order);
        if (button.listAction != 0)
            ++m_listRelated;
    }
    // A hidden list takes no focus: move it past list-related entries.
    if (desc.list.enabled != 0 && !listVisible && focused >= 0) {
        // The scan starts at the focused entry and only goes forward. With entries list, list
        // button, plain button and focus 0 it stops at 2; with no plain entry left, focus becomes
        // -1.
        while (focused < m_count && IsListRelated(desc, focused))
            ++focused;
        if (focused >= m_count)
            focused = -1;
    }
}

void CFocusTable::Insert(int id, int order)
{
    if (m_count >= FOCUS_SLOTS)
        return;
    int at = m_count;
    m_entries[at] = {id, order};
    // With orders 5 and 9 stored, a new 7 starts in slot 2, swaps with 9 and stops behind 5.
    while (at > 0 && m_entries[at - 1].order > order) {
        m_entries[at] = m_entries[at - 1];
        m_entries[at - 1] = {id, order};
        --at;
    }
    ++m_count;
}

int CFocusTable::IndexOf(int id) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].id == id)
            return i;
    }
    return -1;
}

bool CFocusTable::IsListRelated(const ScreenDesc& desc, int index) const
{
    if (index < 0 || index >= m_count)
        return false;
    const int id = m_entries[index].id;
    if (id == FOCUS_LIST_ID)
        return desc.list.enabled != 0;
    const int button = id - FOCUS_BUTTON_BASE;
    return button >= 0 && button < SCREEN_BUTTONS && desc.buttons[button].listAction != 0;
}
