/*
 * Puts the shared fake unit, its devices and the program's global objects back to known values
 * before a fuzz input runs. Reset empties the unit first, then overwrites the globals, and adds
 * windows last, because EmptyUnit removes windows by title. State left by one input would
 * otherwise reach the next through these process-wide objects.
 */
#include "WardkeepWorld.h"

#include "support/FakeDevices.h"
#include "support/FakeUnit.h"

#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/device/DisplayControl.h"
#include "wardkeep/settings/CAutoGuideDestination.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CSharedInfo.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Holds the titles that Reset can add. A title added there but missing here would stay open into
// later inputs.
const char* const kWindows[] = {"HX_Wardkeep", "WAVE_SOUND", "VOICE_PROMPT", "NAVI_MAIN", "DMB_MAIN", "AUDIO_PLAYER",
                                "MOVIE_PLAYER"};

// A new root folder for every input would cost more than the input itself; the root made once
// is emptied instead, back to the bare \DataStorage of a fresh unit.
void EmptyUnit(FakeUnit& unit)
{
    static bool made = false;
    if (!made) {
        unit.Reset();
        made = true;
    }
    const std::filesystem::path root = unit.HostPath("\\");
    std::error_code ignored;
    // Paths are gathered before anything is deleted, so the directory walk does not run over a
    // tree that is changing under it.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
        if (!entry.is_directory(ignored)) {
            files.push_back(entry.path());
        }
    }
    for (const auto& file : files) {
        std::filesystem::remove(file, ignored);
    }
    for (const char* title : kWindows) {
        unit.RemoveWindow(title);
    }
    unit.rearCamStatus = 0;
    unit.sdWriteProtect = 0;
    unit.existingMutexes.clear();
    unit.trace.clear();
    unit.fileTrace.clear();
    unit.log.clear();
    unit.activeTimers.clear();
    unit.lastError = 0;
    unit.PowerOn();
}

}  // namespace

HWND WardkeepWorld::Reset(bool programsRun)
{
    FakeUnit& unit = FakeUnit::Get();
    EmptyUnit(unit);
    FakeDevices::Get().Reset();
    g_CSharedInfo = CSharedInfo{};
    Global = CGlobal{};
    g_CSoundCTL = CSoundCTL{};
    g_BrightnessClock = CBrightnessClock{};
    g_AutoGuideDestination = CAutoGuideDestination{};
    g_RegisteredMessages = CRegisteredMessages{};
    // Must follow the assignment above, which would wipe out what Register stored in the object.
    g_RegisteredMessages.Register();
    HWND frame = unit.AddWindow("HX_Wardkeep");
    unit.AddWindow("WAVE_SOUND");
    unit.AddWindow("VOICE_PROMPT");
    if (programsRun) {
        for (const char* title : {"NAVI_MAIN", "DMB_MAIN", "AUDIO_PLAYER", "MOVIE_PLAYER"}) {
            unit.AddWindow(title);
        }
    }
    return frame;
}
