// The map commands of voice control (group 100, numbers 1..20): the navigation command each one
// sends once the navigation is up, its payload and its sender.
#pragma once

#include <ce/wintypes.h>

#include <cstdint>

enum class MapSender {
    Logging,  // SendMessageToVonu
    Plain,    // the sender without a log line
};

struct MapCommandRow {
    UINT uiMapCtrlNum;
    ULONG_PTR command;
    bool hasValue;       // a 4-byte payload
    std::int32_t value;
    MapSender sender;
};

class CMapCommandTable {
public:
    // Map commands that need the navigation running: without it they are refused.
    static bool NeedsRunningNavigation(UINT uiMapCtrlNum);
    // The row of a map command; null for one that sends nothing (6, 15, 16 and unknown numbers).
    static const MapCommandRow* Find(UINT uiMapCtrlNum);

    static constexpr UINT kMapHome = 10;
    static constexpr UINT kMapMuteGuidance = 9;  // also mutes the navigation's sound
};
