// What the settings protocol asks of the on-screen volume bar. The frame window implements
// it together with the bar's drawing and touch handling; until one is attached, requests
// "through the bar" act quietly, as without the show-bar flag.
#pragma once

#include <ce/wintypes.h>

class CVolumeBarActions {
public:
    virtual void SetVolumeMute() = 0;
    virtual void SetVolumeUp() = 0;
    virtual void SetVolumeDown() = 0;
    virtual void ShowVolumeBar(BOOL show) = 0;

protected:
    ~CVolumeBarActions() = default;
};
