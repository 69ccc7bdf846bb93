// The stand-in of the programs that only need to be there: viewers, settings, speedometer, TPEG
// shell and parser, map mini menu, logo, parking line. It shows and logs what it receives.
#pragma once

#include "StandinFrame.h"

class RecorderStandin : public StandinFrame {
public:
    using StandinFrame::StandinFrame;
};
