// Default values of the settings record, by group. SetDefaultSharedInfo (SharedInfoStore.h)
// resets the groups through these and then drives the hardware and notifies.
#pragma once

#include "wardkeep/settings/CSharedInfo.h"

#include <ce/wintypes.h>

// Group selectors of SetDefaultSharedInfo and of the reset request WKT_S_ResetDefault.
enum DefaultGroup : int {
    DEFAULT_GROUP_AUDIO = 0,
    DEFAULT_GROUP_APPLICATION = 1,
    DEFAULT_GROUP_BRIGHTNESS = 2,
    DEFAULT_GROUP_FMT = 3,
    DEFAULT_GROUP_ETC = 4,
    DEFAULT_GROUP_ALL = 10,
};

// The groups in the order in which a reset handles them.
inline constexpr DefaultGroup DEFAULT_GROUP_ORDER[] = {DEFAULT_GROUP_AUDIO, DEFAULT_GROUP_APPLICATION,
                                                       DEFAULT_GROUP_BRIGHTNESS, DEFAULT_GROUP_FMT,
                                                       DEFAULT_GROUP_ETC};

inline constexpr double DEFAULT_FMT_FREQUENCIES[FMT_PRESET_COUNT] = {87.5, 89.5, 92.9, 98.9, 104.9, 108.0};

// A group is handled when the request names it or asks for all of them. The selector is
// compared at full width so that no larger value aliases a real group.
bool IsGroupSelected(LPARAM requested, DefaultGroup group);

// Sets the fields of one group (every group for DEFAULT_GROUP_ALL) to their defaults; the
// other fields and the reserved bytes keep their values.
void SetGroupDefaults(CSharedInfo& info, DefaultGroup group);

// Every group at once: the record a fresh unit starts with.
void SetAllDefaults(CSharedInfo& info);
