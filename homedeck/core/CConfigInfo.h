// `g_ConfigInfo`: Homedeck's configuration record and its file "\DataStorage\Homedeck.cfg".
// Constructing it loads the file; a unit without one gets the defaults, written out and read
// back, so a fresh unit ends up with a 16-byte file holding 1, 0, 0, 2.
#pragma once

#include "core/ConfigRecord.h"

class CConfigInfo : public ConfigRecord {
public:
    CConfigInfo();

    // 1 when the file opened (the bytes it held replace the record's), 0 when it did not and
    // the record is unchanged.
    int Load();
    // Writes the whole record; 0 when the file cannot be written.
    int Save();
    // Defaults, saved, then read back.
    int Reset();
};
