// The settings items as values: how a SET request's lParam is stored into the record, how
// the record is packed into GET answers and broadcasts. Nothing here drives hardware or
// sends anything; the protocol handlers (CSetInfoHandler, CGetInfoHandler) do that around it.
#pragma once

#include "wardkeep/settings/CSharedInfo.h"

#include <ce/wintypes.h>

// lo | hi << 16 as one 32-bit value.
LPARAM PackWords(unsigned lo, unsigned hi);

// A boolean item is 1 only when lParam is exactly 1.
std::uint8_t FlagFromRequest(LPARAM lParam);

// SET WKT_A_FmtFrequency carries the frequency in units of 0.1 MHz in its low word.
double FrequencyFromRequest(LPARAM lParam);

// Stores the value of a SET request for the items whose store is a plain assignment (and
// the power toggle and preset frequency of the FM transmitter). Returns false, leaving the
// record alone, for every other code. Range checks are not made here (CheckSetRequest).
bool StoreSettingItem(unsigned code, LPARAM lParam, CSharedInfo& info);

// The lParam that Wardkeep_BROADCAST carries for a broadcast code of the settings (100,
// 110, 130, 300, 400 ... 450, 520, 530); 0 for other codes.
LPARAM BroadcastValue(unsigned code, const CSharedInfo& info);

// The answer to GET_Wardkeep_INFO for the items that come straight from the record.
// Returns false for items answered from elsewhere (device library, watcher, Global) and for
// unlisted codes.
bool AnswerFromRecord(unsigned code, LPARAM lParam, const CSharedInfo& info, LRESULT& answer);

// The three values posted on Wardkeep_BROADCAST after a brightness reset:
// mode and user level, day and night level, morning and afternoon hour.
struct BrightnessResetValues {
    LPARAM modeAndUser;
    LPARAM dayAndNight;
    LPARAM amAndPm;
};
BrightnessResetValues BrightnessResetBroadcasts(const CSharedInfo& info);
