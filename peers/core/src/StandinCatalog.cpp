#include "standin/StandinCatalog.h"

#include "devices/NameCase.h"

#include <array>

namespace standin {

namespace {

// Background programs start hidden so that they never cover the screen of the program in front;
// overlays stay above the normal windows.
constexpr std::array<CatalogEntry, 26> kCatalog{{
    {"\\ResidentFlash\\Apps\\Speedometer.exe", "program = standin\nname = Speedometer\ntitle = SPEEDOMETER\nrole = recorder\n"},
    {"\\ResidentFlash\\Apps\\PhotoViewer.exe",
     "program = standin\nname = Photo viewer\ntitle = PHOTO_VIEWER\nrole = recorder\nalt_title_arg = SS\nalt_title = SCREEN_SAVER\n"},
    {"\\ResidentFlash\\Apps\\AvIn.exe", "program = standin\nname = AV input\ntitle = AVIN_VIEWER\nrole = recorder\n"},
    {"\\SDMMC DISK\\Navi\\NaviA.exe", "program = standin\nname = Navigation (build A)\ntitle = NAVI_MAIN\nrole = navigation\n"},
    {"\\SDMMC DISK\\Navi\\NaviB.exe", "program = standin\nname = Navigation (build B)\ntitle = NAVI_MAIN\nrole = navigation\n"},
    {"\\SDMMC DISK\\Navi\\NaviC.exe", "program = standin\nname = Navigation (build C)\ntitle = NAVI_MAIN\nrole = navigation\n"},
    {"\\SDMMC DISK\\Navi2\\Navi2.exe", "program = standin\nname = Navigation (build D)\ntitle = NAVI_MAIN\nrole = navigation\n"},
    {"\\ResidentFlash\\Apps\\Dmb.exe",
     "program = standin\nname = DMB television\ntitle = DMB_MAIN\nmutex = DMB_MAIN\nrole = media\nmedia_code = 2\nended_lparam = 1\n"},
    {"\\ResidentFlash\\Apps\\MoviePlayer.exe", "program = standin\nname = Movie player\ntitle = MOVIE_PLAYER\nrole = media\nmedia_code = 3\n"},
    {"\\ResidentFlash\\Apps\\AudioPlayer.exe",
     "program = standin\nname = Audio player\ntitle = AUDIO_PLAYER\nrole = media\nmedia_code = 1\nmini_title = AUDIO_MINI\n"},
    {"\\ResidentFlash\\Apps\\ManualViewer.exe", "program = standin\nname = Manual viewer\ntitle = MANUAL_VIEWER\nrole = recorder\n"},
    {"\\ResidentFlash\\Apps\\TextViewer.exe", "program = standin\nname = Text viewer\ntitle = TEXT_VIEWER\nrole = recorder\n"},
    {"\\ResidentFlash\\Apps\\Settings.exe", "program = standin\nname = Settings\ntitle = SETTINGS\nrole = recorder\n"},
    {"\\ResidentFlash\\Apps\\PhoneLink.exe", "program = standin\nname = Phone link\ntitle = PHONE_LINK\nclass = Dialog\nrole = phonelink\n"},
    {"\\SDMMC DISK\\PhoneLink\\PhoneLink.exe",
     "program = standin\nname = Phone link\ntitle = PHONE_LINK\nclass = Dialog\nrole = phonelink\n"},
    {"\\SDMMC DISK\\Voice\\VoiceLauncher.exe", "program = standin\nname = Voice launcher\ntitle = VOICE_LAUNCHER\nrole = voice\nvisible = 0\n"},
    {"\\SDMMC DISK\\TRIP\\Trip.exe",
     "program = standin\nname = Trip program\ntitle = TRIP_MAIN\nrole = trip\nvisible = 0\ntopmost = 1\nx = 560\ny = 60\nwidth = 240\n"
     "height = 360\n"},
    {"\\ResidentFlash\\Apps\\MapMiniMenu.exe",
     "program = standin\nname = Map mini menu\ntitle = MAP_MINI_MENU\nrole = recorder\ntopmost = 1\nx = 200\ny = 90\nwidth = 400\nheight = 300\n"},
    {"\\ResidentFlash\\Apps\\TpegShell.exe", "program = standin\nname = TPEG shell\ntitle = TPEG_SHELL\nrole = recorder\nvisible = 0\n"},
    {"\\ResidentFlash\\Apps\\TpegParser.exe", "program = standin\nname = TPEG parser\ntitle = TPEG_PARSER\nrole = recorder\nvisible = 0\n"},
    {"\\ResidentFlash\\Apps\\WaveSound.exe", "program = standin\nname = Wave-sound player\ntitle = WAVE_SOUND\nrole = wavesound\nvisible = 0\n"},
    {"\\ResidentFlash\\Apps\\PhoneLinkManager.exe",
     "program = standin\nname = Phone-link manager\ntitle = PHONE_LINK_MANAGER\nrole = recorder\nvisible = 0\n"},
    {"\\ResidentFlash\\Apps\\Logo.exe", "program = standin\nname = Start-up logo\ntitle = LOGO\nrole = recorder\nlifetime_ms = 3000\n"},
    {"\\ResidentFlash\\Apps\\MsgPopup.exe",
     "program = standin\nname = Message popup\ntitle = MSG_POPUP\nrole = popup\ntopmost = 1\nalt_title_arg = OFF\nalt_title = POWER_OFF\n"},
    {"\\ResidentFlash\\Apps\\ParkingLine.exe", "program = standin\nname = Parking line\ntitle = PARKING_LINE\nrole = recorder\ntopmost = 1\n"},
    {"\\ResidentFlash\\Apps\\VoicePrompt.exe", "program = standin\nname = Voice prompt\ntitle = VOICE_PROMPT\nrole = wavesound\nvisible = 0\n"},
}};

}  // namespace

// The span points into the constant table and stays valid for the whole run. The array size has to
// follow the rows: with too many the code does not compile, with too few a default-filled entry is
// left at the end.
std::span<const CatalogEntry> StandinCatalog::All() { return kCatalog; }

// Returns a pointer into the table, so the caller must not delete it and may keep it. The path is
// compared as it stands apart from case: "\residentflash\apps\logo.exe" finds the logo entry,
// while a path without the leading backslash finds nothing.
const CatalogEntry* StandinCatalog::Find(std::string_view devicePath)
{
    // By reference, since the address of the entry is returned; a copy would be gone after the
    // loop.
    for (const CatalogEntry& entry : kCatalog) {
        // The first match wins, so a second row whose path differs only in case would never be
        // reached.
        if (unit::EqualsNoCase(entry.devicePath, devicePath))
            return &entry;
    }
    // A path outside the table is a normal outcome, which callers must check for.
    return nullptr;
}

}  // namespace standin
