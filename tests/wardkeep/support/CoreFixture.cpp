/*
 * Puts the fake unit, the fake devices and the program's global objects back to fresh values
 * before a test, so that no state passes from one test to the next. Tests then take the recorded
 * trace or log in portions and compare it with strings built by the helpers here, which must match
 * the fake API's wording exactly.
 */
#include "support/CoreFixture.h"

#include "support/FakeDevices.h"

#include "wardkeep/device/AudioTables.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/device/DisplayControl.h"
#include "wardkeep/settings/CAutoGuideDestination.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"

#include <cstdio>

void CoreFixture::SetUp()
{
    unit.Reset();
    FakeDevices::Get().Reset();
    g_CSharedInfo = CSharedInfo{};
    Global = CGlobal{};
    g_CSoundCTL = CSoundCTL{};
    g_BrightnessClock = CBrightnessClock{};
    g_AutoGuideDestination = CAutoGuideDestination{};
    g_RegisteredMessages = CRegisteredMessages{};
    // Must follow the assignment above, which would otherwise replace the registered ids with
    // those of a new object.
    g_RegisteredMessages.Register();
    frame = unit.AddWindow("");
}

void CoreFixture::UseRecord(const CSharedInfo& info)
{
    g_CSharedInfo = info;
}

std::vector<std::string> CoreFixture::TakeTrace()
{
    std::vector<std::string> taken;
    // The swap hands over the entries and leaves the unit's list empty, so the next call returns
    // only what was recorded since.
    taken.swap(unit.trace);
    return taken;
}

std::vector<std::string> CoreFixture::TakeLog()
{
    std::vector<std::string> taken;
    taken.swap(unit.log);
    return taken;
}

bool CoreFixture::LogContains(const std::string& text) const
{
    for (const std::string& line : unit.log) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string CoreFixture::Broadcast(unsigned code, long long lParam, const char* kind)
{
    return std::string(kind) + " BROADCAST Wardkeep_BROADCAST " + std::to_string(code) + " " +
           std::to_string(lParam);
}

std::string CoreFixture::CopyData(unsigned command, const std::string& payload)
{
    return "copydata NAVI_MAIN " + std::to_string(command) + " " + payload;
}

std::string CoreFixture::NaviStep(int step)
{
    char payload[16];
    // The step is the lowest byte of a four-byte little-endian number: step 5 gives "05000000".
    // Steps above 255 would need more than two digits and break this form.
    std::snprintf(payload, sizeof payload, "%02X000000", step);
    return CopyData(1069, payload);
}

std::string CoreFixture::Word(unsigned level)
{
    char text[48];
    std::snprintf(text, sizeof text, "io waveOutSetVolume 0x%08X", VolumeWord(level));
    return text;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
