/*
 * Applies the stored FM transmitter settings to the hardware, with the power flag in the shared
 * record deciding whether a preset is tuned or merely remembered.
 */
#include "wardkeep/device/FmtControl.h"

#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/Trace.h"

#include <ce/iocontrol.h>

void InitFmt()
{
    ColorTrace(TRACE_GREEN, "--------------------InitFmt(Start)------------------------");
    ColorTrace(TRACE_GREEN, "bFMTPowerEnable\t\t- %d", g_CSharedInfo.bFMTPowerEnable);
    ColorTrace(TRACE_GREEN, "usFMTPresetNumber\t- %d", g_CSharedInfo.usFMTPresetNumber);
    ColorTrace(TRACE_GREEN, "--------------------InitFmt(End)------------------------");
    ApplyFmtPower();
}

void SelectFmtPreset(unsigned preset)
{
    if (g_CSharedInfo.bFMTPowerEnable != 1) {
        g_CSharedInfo.usFMTPresetNumber = static_cast<std::uint16_t>(preset);
        ColorTrace(TRACE_RED, "FMT Power off :: PresetNum(%u)", preset);
        return;
    }
    double mhz = 0.0;
    // Guards the frequency array: a preset outside it tunes nothing, and the trace then shows 0.0.
    if (preset < FMT_PRESET_COUNT) {
        mhz = g_CSharedInfo.dbFrequency[preset];
        SetFMTFrequency(mhz);
    }
    DebugTrace("PresetNum(%d), g_CSharedInfo.dbFrequency = %f", g_CSharedInfo.usFMTPresetNumber, mhz);
}

void ApplyFmtPower()
{
    // SelectFmtPreset reads the same power flag, so with the power off the next call just writes
    // the stored number back.
    SetFMTPower(g_CSharedInfo.bFMTPowerEnable);
    SelectFmtPreset(g_CSharedInfo.usFMTPresetNumber);
    g_CSoundCTL.SetAudioOutput();
}
