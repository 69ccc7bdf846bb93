// The home screen's description: background, the image buttons with their sub-state images,
// the status indicators and clock, one label, and the four touch messages for the main frame.
#pragma once

#include "homescreen/ScreenDesc.h"

class CHomeScreenDesc {
public:
    // Fills a zeroed record. The phone-link button exists only when the model has the phone
    // link installed.
    static void Fill(ScreenDesc& desc, bool phoneLinkInstalled, ImageDrawer* drawer, RefreshCallback refresh);

private:
    static void FillButtons(ScreenDesc& desc, bool phoneLinkInstalled);
    static void FillIndicators(ScreenDesc& desc);
    static void FillLabel(ScreenDesc& desc);
    // A button whose rectangle is the table row of its normal image of sub-state 0.
    static void SetButton(ButtonDesc& button, int index, const int (&normal)[3], const int (&pressed)[3]);
};
