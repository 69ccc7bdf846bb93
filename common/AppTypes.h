// Application types: every program of the unit that Homedeck or Wardkeep starts, finds or closes
// is addressed by its type number. Types 0..27 are the rows of Homedeck's application table;
// APP_HOME asks Homedeck's launcher for the home screen; the parking line and the voice prompt
// have no launcher row (Wardkeep starts the one and posts prompts to the other).
//
// The executable paths and window titles below are the unit's deployment: the simulator lays
// the programs out at these paths and the stand-in programs open windows with these titles.
#pragma once

enum AppType : unsigned {
    APP_SPEEDOMETER = 0,
    APP_PHOTO = 1,
    APP_AVIN = 2,
    APP_NAVI = 3,
    APP_NAVI_HOME = 4,
    APP_NAVI_ALT = 5,
    APP_DMB = 6,
    APP_MOVIE = 7,
    APP_AUDIO = 8,
    APP_MANUAL = 9,
    APP_NAVI_MANUAL = 10,
    APP_TEXT = 11,
    APP_SETTING = 12,
    APP_PHONELINK = 13,
    APP_SETTING_ALT = 14,
    APP_VOICE = 15,
    APP_WARDKEEP = 16,
    APP_TRIP = 17,
    APP_MAPMINIMENU = 18,
    APP_TPEGSHELL = 19,
    APP_TPEGPARSER = 20,
    APP_WAVESOUND = 21,
    APP_PHONELINK_MANAGER = 22,
    APP_LOGO = 23,
    APP_MSGPOPUP = 24,
    APP_MSGPOPUP_NAVI = 25,
    APP_MSGPOPUP_OFF = 26,
    APP_MSGPOPUP_XLK = 27,
    // Number of launcher rows; also the index of the table's terminating row.
    APP_TABLE_ROWS = 28,
    // Launcher request for the home screen (no table row).
    APP_HOME = 29,
    // Programs outside the launcher table.
    APP_PARKINGLINE = 30,
    APP_VOICEPROMPT = 31,
};

// The navigation program comes in four builds; the model profile picks one for APP_NAVI.
inline constexpr char APP_NAVI_EXE_BUILD_A[] = "\\SDMMC DISK\\Navi\\NaviA.exe";
inline constexpr char APP_NAVI_EXE_BUILD_B[] = "\\SDMMC DISK\\Navi\\NaviB.exe";
inline constexpr char APP_NAVI_EXE_BUILD_C[] = "\\SDMMC DISK\\Navi\\NaviC.exe";
inline constexpr char APP_NAVI_EXE_BUILD_D[] = "\\SDMMC DISK\\Navi2\\Navi2.exe";

// Manual files shown by the manual viewer (APP_MANUAL, APP_NAVI_MANUAL).
inline constexpr char APP_USER_MANUAL_FILE[] = "\\SDMMC Disk\\Manual\\사용자매뉴얼.csd";
inline constexpr char APP_NAVI_MANUAL_2D_FILE[] = "\\SDMMC Disk\\Manual\\NaviManual2D.csd";
inline constexpr char APP_NAVI_MANUAL_3D_FILE[] = "\\SDMMC Disk\\Manual\\NaviManual3D.csd";

// The phone-link program runs from flash; its copy on the SD card tells that the card carries it.
inline constexpr char APP_PHONELINK_CARD_EXE[] = "\\SDMMC DISK\\PhoneLink\\PhoneLink.exe";
// The phone-link program's window is a dialog.
inline constexpr char APP_PHONELINK_WINDOW_CLASS[] = "Dialog";

// Titles some programs use when started with an argument.
inline constexpr char APP_SCREEN_SAVER_WINDOW[] = "SCREEN_SAVER";  // photo viewer with "SS"
inline constexpr char APP_POWER_OFF_WINDOW[] = "POWER_OFF";        // message popup with "OFF"
inline constexpr char APP_AUDIO_MINI_WINDOW[] = "AUDIO_MINI";      // the audio player's mini window

// Executable of a program type (for the navigation: build A, before the model profile ran);
// an empty string for a type without a program.
constexpr const char* AppExecutablePath(unsigned type)
{
    switch (type) {
    case APP_SPEEDOMETER: return "\\ResidentFlash\\Apps\\Speedometer.exe";
    case APP_PHOTO: return "\\ResidentFlash\\Apps\\PhotoViewer.exe";
    case APP_AVIN: return "\\ResidentFlash\\Apps\\AvIn.exe";
    case APP_NAVI:
    case APP_NAVI_HOME:
    case APP_NAVI_ALT: return APP_NAVI_EXE_BUILD_A;
    case APP_DMB: return "\\ResidentFlash\\Apps\\Dmb.exe";
    case APP_MOVIE: return "\\ResidentFlash\\Apps\\MoviePlayer.exe";
    case APP_AUDIO: return "\\ResidentFlash\\Apps\\AudioPlayer.exe";
    case APP_MANUAL:
    case APP_NAVI_MANUAL: return "\\ResidentFlash\\Apps\\ManualViewer.exe";
    case APP_TEXT: return "\\ResidentFlash\\Apps\\TextViewer.exe";
    case APP_SETTING:
    case APP_SETTING_ALT: return "\\ResidentFlash\\Apps\\Settings.exe";
    case APP_PHONELINK: return "\\ResidentFlash\\Apps\\PhoneLink.exe";
    case APP_VOICE: return "\\SDMMC DISK\\Voice\\VoiceLauncher.exe";
    case APP_WARDKEEP: return "\\ResidentFlash\\Wardkeep.exe";
    case APP_TRIP: return "\\SDMMC DISK\\TRIP\\Trip.exe";
    case APP_MAPMINIMENU: return "\\ResidentFlash\\Apps\\MapMiniMenu.exe";
    case APP_TPEGSHELL: return "\\ResidentFlash\\Apps\\TpegShell.exe";
    case APP_TPEGPARSER: return "\\ResidentFlash\\Apps\\TpegParser.exe";
    case APP_WAVESOUND: return "\\ResidentFlash\\Apps\\WaveSound.exe";
    case APP_PHONELINK_MANAGER: return "\\ResidentFlash\\Apps\\PhoneLinkManager.exe";
    case APP_LOGO: return "\\ResidentFlash\\Apps\\Logo.exe";
    case APP_MSGPOPUP:
    case APP_MSGPOPUP_NAVI:
    case APP_MSGPOPUP_OFF:
    case APP_MSGPOPUP_XLK: return "\\ResidentFlash\\Apps\\MsgPopup.exe";
    case APP_PARKINGLINE: return "\\ResidentFlash\\Apps\\ParkingLine.exe";
    case APP_VOICEPROMPT: return "\\ResidentFlash\\Apps\\VoicePrompt.exe";
    default: return "";
    }
}

// Title of a program type's main window; the program counts as running exactly when a
// top-level window with this title exists. An empty string for a type without a program.
constexpr const char* AppWindowName(unsigned type)
{
    switch (type) {
    case APP_SPEEDOMETER: return "SPEEDOMETER";
    case APP_PHOTO: return "PHOTO_VIEWER";
    case APP_AVIN: return "AVIN_VIEWER";
    case APP_NAVI:
    case APP_NAVI_HOME:
    case APP_NAVI_ALT: return "NAVI_MAIN";
    case APP_DMB: return "DMB_MAIN";
    case APP_MOVIE: return "MOVIE_PLAYER";
    case APP_AUDIO: return "AUDIO_PLAYER";
    case APP_MANUAL:
    case APP_NAVI_MANUAL: return "MANUAL_VIEWER";
    case APP_TEXT: return "TEXT_VIEWER";
    case APP_SETTING:
    case APP_SETTING_ALT: return "SETTINGS";
    case APP_PHONELINK: return "PHONE_LINK";
    case APP_VOICE: return "VOICE_LAUNCHER";
    case APP_WARDKEEP: return "HX_Wardkeep";
    case APP_TRIP: return "TRIP_MAIN";
    case APP_MAPMINIMENU: return "MAP_MINI_MENU";
    case APP_TPEGSHELL: return "TPEG_SHELL";
    case APP_TPEGPARSER: return "TPEG_PARSER";
    case APP_WAVESOUND: return "WAVE_SOUND";
    case APP_PHONELINK_MANAGER: return "PHONE_LINK_MANAGER";
    case APP_LOGO: return "LOGO";
    case APP_MSGPOPUP:
    case APP_MSGPOPUP_NAVI:
    case APP_MSGPOPUP_OFF:
    case APP_MSGPOPUP_XLK: return "MSG_POPUP";
    case APP_PARKINGLINE: return "PARKING_LINE";
    case APP_VOICEPROMPT: return "VOICE_PROMPT";
    default: return "";
    }
}
