// Fixture of the coordination tests: the core fixture's stand-in, state and launcher, plus the
// stand-in's events, threads, GPS port and message queue, Homedeck's configuration file, the
// voice commands and a phone-link session attached to a recorded main frame. "HX_HOMEDECK" and
// "HX_Wardkeep" exist.
#pragma once

#include "coordination/CPhoneLinkSession.h"
#include "coordination/CVoiceCommands.h"
#include "core/CConfigInfo.h"
#include "support/CoreTest.h"
#include "support/RecordingFrame.h"
#include "support/StandInObjects.h"

class CoordinationTest : public CoreTest {
protected:
    CoordinationTest();
    ~CoordinationTest() override;

    // The debug lines from now on that contain `text`.
    int DebugCount(const std::string& text) const;

    StandInObjects& objects = StandInObjects::Get();
    CConfigInfo config;
    CVoiceCommands voice;
    CPhoneLinkSession phoneLink;
    RecordingFrame frame{global, launcher, config, voice, phoneLink};
};
