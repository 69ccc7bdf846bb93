// SET_Wardkeep_INFO: every settings change goes store, drive the hardware, notify, restart
// the save timer. A request that would store an out-of-range value is refused whole.
#pragma once

#include "wardkeep/settings/CFrameState.h"
#include "wardkeep/settings/CVolumeBarActions.h"

#include <ce/wintypes.h>

class CSetInfoHandler {
public:
    explicit CSetInfoHandler(CFrameState& frame) : m_frame(frame) {}

    void AttachVolumeBar(CVolumeBarActions* bar) { m_bar = bar; }

    // The result of SET_Wardkeep_INFO is always 0.
    LRESULT OnSetInfo(unsigned code, LPARAM lParam);

private:
    bool HandleSystemCommand(unsigned code, LPARAM lParam);
    bool HandleAudioItem(unsigned code, LPARAM lParam);
    bool HandleApplicationItem(unsigned code, LPARAM lParam);
    bool HandleFmtItem(unsigned code, LPARAM lParam);
    bool HandleBrightnessItem(unsigned code, LPARAM lParam);
    bool HandleEtcItem(unsigned code, LPARAM lParam);
    bool HandleAVInItem(unsigned code, LPARAM lParam);
    bool HandleConfigCommand(unsigned code, LPARAM lParam);

    void VolumeCommand(LPARAM lParam);
    void ToggleMuteQuietly();
    void MuteWithoutBeep();
    void SetAVInScreenSize(LPARAM sizeType);

    void Save();

    CFrameState& m_frame;
    CVolumeBarActions* m_bar = nullptr;
};
