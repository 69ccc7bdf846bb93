// The home screen window's focus order: up to 80 (element id, order) pairs sorted by order.
// Element id 0 is the list, 10 + i is button i; empty slots hold (0, 256) and stay behind every
// real entry.
#pragma once

#include "homescreen/ScreenDesc.h"

struct FocusEntry {
    int id;
    int order;
};

inline constexpr int FOCUS_SLOTS = 80;
inline constexpr int FOCUS_EMPTY_ORDER = 256;
inline constexpr int FOCUS_LIST_ID = 0;
inline constexpr int FOCUS_BUTTON_BASE = 10;

class CFocusTable {
public:
    CFocusTable();

    // Builds the order of a description on top of what the table holds (the window loads one
    // description once, so nothing is cleared first).
    void Build(const ScreenDesc& desc, bool listVisible, int& focused);
    // Keeps the table sorted: the pair moves in front of every pair with a greater order, so
    // equal orders keep their insertion order. A full table drops the pair.
    void Insert(int id, int order);

    int Count() const { return m_count; }
    // Entries that belong to the list, counted by the last Build.
    int ListRelatedCount() const { return m_listRelated; }
    const FocusEntry& Entry(int index) const { return m_entries[index]; }
    // The table index of an element id; -1 when it is not in the table.
    int IndexOf(int id) const;
    // Whether the entry belongs to the list (the list itself or a button with a list action).
    bool IsListRelated(const ScreenDesc& desc, int index) const;

private:
    FocusEntry m_entries[FOCUS_SLOTS];
    int m_count = 0;
    int m_listRelated = 0;
};
