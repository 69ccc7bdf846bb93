// Fixture of the device-control tests: the core fixture with Wardkeep's frame window named
// "HX_Wardkeep", the wave-sound player running, the default settings, the bar's bitmaps
// loaded and its buffers made, the system ready, and the frame's device parts wired as the
// program wires them.
#pragma once

#include "support/CoreFixture.h"
#include "support/FakeDevices.h"
#include "wardkeep/device/CHardKeys.h"
#include "wardkeep/device/CPowerControl.h"
#include "wardkeep/device/CRearCamera.h"
#include "wardkeep/device/CVolumeBar.h"
#include "wardkeep/settings/CWardkeepServer.h"

#include <memory>

class DeviceFixture : public CoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeDevices& devices = FakeDevices::Get();
    std::unique_ptr<CWardkeepServer> server;
    std::unique_ptr<CVolumeBar> bar;
    std::unique_ptr<CHardKeys> keys;
    std::unique_ptr<CRearCamera> camera;
    CPowerControl power;

    // Entries of the trace that start with one of the prefixes, in order.
    static std::vector<std::string> Only(const std::vector<std::string>& trace,
                                         std::initializer_list<const char*> prefixes);
    std::vector<std::string> TakeBlits();
    // The bar is up: shown once, traces cleared.
    void ShowBar();
    void SetLevel(unsigned level, bool muted = false);
    bool TimerRuns(UINT_PTR id) const { return unit.activeTimers.count(id) != 0; }
};
