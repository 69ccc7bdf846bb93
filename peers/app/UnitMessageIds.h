// The ids of the unit's registered messages in this run. They are registered once, before the
// stand-in's window exists, and kept for the program's whole run; message maps refer to the
// fields by address.
#pragma once

#include "standin/MessageLabels.h"

#include <ce/windows.h>

class UnitMessageIds {
public:
    static UnitMessageIds& Instance();

    // Registers every name of the unit and teaches the labels their ids.
    void Register(standin::MessageLabels& labels);

    UINT getWardkeepInfo = 0;
    UINT setWardkeepInfo = 0;
    UINT wardkeepBroadcast = 0;
    UINT homedeckStartMode = 0;
    UINT mmsBroadcast = 0;
    UINT gpsInfo = 0;
    UINT notifyAppState = 0;
    UINT voiceCommand = 0;
    UINT zentramapBroadcast = 0;
    UINT rmsgSelka = 0;
    UINT antennaLevel = 0;
    UINT setAutoGuide = 0;
    UINT xlkMessage = 0;
    UINT timeChange = 0;
    UINT broadcastAppState = 0;
    UINT switchingTpegShell = 0;

private:
    UnitMessageIds() = default;
};
