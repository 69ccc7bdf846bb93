// Refusal of SET requests that would put an out-of-range value into a range-limited field.
// Such a value would be saved by the save timer, and at the next start the whole record
// would fail CheckSharedInfo and every setting would return to its default. A refused
// request stores, drives, broadcasts and saves nothing.
//
// Fields without a range (flags, usAVInVolume) and requests whose operation keeps the value
// in range by itself (the volume requests, which cap the level at 10) are always accepted.
#pragma once

#include <ce/wintypes.h>

struct SetRequestCheck {
    bool bAccepted;
    const char* field;  // the field the refused value was meant for, or nullptr
    long long value;    // the refused value as the request carried it (0.1 MHz for frequencies)
};

SetRequestCheck CheckSetRequest(unsigned code, LPARAM lParam);
