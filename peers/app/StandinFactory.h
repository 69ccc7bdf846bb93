// Makes the frame of a manifest's role.
#pragma once

#include "StandinFrame.h"

class StandinFactory {
public:
    // A frame allocated with new; it deletes itself once its window is destroyed.
    static StandinFrame* Create(const standin::StandinConfig& config, std::string title, standin::CommandArgs args,
                                const standin::MessageLabels& labels);
};
