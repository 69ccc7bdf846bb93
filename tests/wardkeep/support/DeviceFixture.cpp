/*
 * Builds the device parts on top of the core fixture, in the order in which they need each other:
 * frame and settings, bitmaps, server, bar, then the keys and camera that take the bar. Setup
 * leaves traces, logs and blits behind, which are cleared so that a test sees only its own. The
 * helpers filter traces and bring the bar or level into a known state.
 */
#include "support/DeviceFixture.h"

#include "wardkeep/device/CBarImageList.h"
#include "wardkeep/settings/CGlobal.h"
#include "support/RecordBytes.h"

void DeviceFixture::SetUp()
{
    CoreFixture::SetUp();
    unit.RenameWindow(frame, "HX_Wardkeep");
    unit.AddWindow("WAVE_SOUND");
    UseRecord(DefaultRecord());
    Global.nSystemReady = 1;
    BarImageList = CBarImageList{};
    BarImageList.Load();
    server = std::make_unique<CWardkeepServer>();
    server->Frame().hWnd = frame;
    bar = std::make_unique<CVolumeBar>(server->Frame());
    bar->CreateBuffers();
    server->AttachVolumeBar(bar.get());
    keys = std::make_unique<CHardKeys>(server->Frame(), *bar);
    camera = std::make_unique<CRearCamera>(*bar);
    TakeTrace();
    TakeLog();
    devices.blits.clear();
}

void DeviceFixture::TearDown()
{
    // Parts go in reverse order of creation: camera and keys were built on the bar, and the bar on
    // the server's frame.
    camera.reset();
    keys.reset();
    bar.reset();
    server.reset();
    BarImageList.Release();
    CoreFixture::TearDown();
}

std::vector<std::string> DeviceFixture::Only(const std::vector<std::string>& trace,
                                             std::initializer_list<const char*> prefixes)
{
    std::vector<std::string> kept;
    for (const std::string& line : trace) {
        for (const char* prefix : prefixes) {
            if (line.rfind(prefix, 0) == 0) {
                kept.push_back(line);
                // Keeps a line that matches two prefixes from being added twice.
                break;
            }
        }
    }
    return kept;
}

std::vector<std::string> DeviceFixture::TakeBlits()
{
    std::vector<std::string> taken;
    taken.swap(devices.blits);
    return taken;
}

void DeviceFixture::ShowBar()
{
    bar->ShowVolumeBar(TRUE);
    TakeTrace();
    TakeLog();
    TakeBlits();
}

void DeviceFixture::SetLevel(unsigned level, bool muted)
{
    // Writes straight to the record, so setting the level leaves no trace entry and passes no
    // range check.
    g_CSharedInfo.usVolumeLevel = static_cast<std::uint16_t>(level);
    g_CSharedInfo.bMute = muted ? 1 : 0;
}
