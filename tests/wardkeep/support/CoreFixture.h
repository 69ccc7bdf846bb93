// Base fixture of the core tests: a fresh fake unit, Wardkeep's globals back to their start
// values, the registered messages registered, and a frame window.
#pragma once

#include "support/FakeUnit.h"
#include "support/RecordBytes.h"
#include "wardkeep/settings/CSharedInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override;

    FakeUnit& unit = FakeUnit::Get();
    HWND frame = nullptr;

    // Starts every test from the defaults held in memory, as after a normal start.
    void UseRecord(const CSharedInfo& info);
    // The trace since the last call (and clears it), to check one request at a time.
    std::vector<std::string> TakeTrace();
    std::vector<std::string> TakeLog();
    bool LogContains(const std::string& text) const;

public:
    // "sendnotify BROADCAST Wardkeep_BROADCAST <code> <lParam>" and its post/send forms.
    static std::string Broadcast(unsigned code, long long lParam, const char* kind = "sendnotify");
    // The save timer restarted: killed and set again for 500 ms.
    static std::vector<std::string> SaveTimer() { return {"killtimer 40", "settimer 40 500"}; }
    static std::string CopyData(unsigned command, const std::string& payload);
    static std::string NaviStep(int step);
    static std::string Beep() { return "post WAVE_SOUND 1254 1 0"; }
    static std::string Word(unsigned level);
};

// a followed by b.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);
