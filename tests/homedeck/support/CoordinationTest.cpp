/*
 * Prepares the folder, configuration and two windows before the recorded frame is attached to the
 * voice commands and the phone link. ForgetEvents runs last, so that tests do not see the events
 * of this setup.
 */
#include "support/CoordinationTest.h"

#include <algorithm>

CoordinationTest::CoordinationTest()
{
    objects.Reset();
    unit.MakeFolder("\\DataStorage");
    config.Reset();  // the defaults, now with their file
    frame.frame = OpenTitle("HX_HOMEDECK");
    frame.wardkeep = OpenTitle("HX_Wardkeep");
    voice.AttachFrame(&frame);
    phoneLink.AttachFrame(&frame);
    ForgetEvents();
}

CoordinationTest::~CoordinationTest()
{
    phoneLink.Shutdown();
    objects.Reset();
}

int CoordinationTest::DebugCount(const std::string& text) const
{
    return static_cast<int>(std::count_if(unit.debug.begin(), unit.debug.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}
