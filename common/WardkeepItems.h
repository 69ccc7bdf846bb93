// Item codes of Wardkeep's settings protocol, shared by every program that talks to it.
// GET_Wardkeep_INFO and SET_Wardkeep_INFO carry the code in wParam; Wardkeep_BROADCAST
// carries it in wParam as well.
//   WKT_A_  items that can be read, set and are broadcast
//   WKT_G_  queries
//   WKT_S_  commands
//   WKT_B_  broadcasts only
#pragma once

enum WardkeepItem : unsigned {
    WKT_S_ResetSystem = 0,
    WKT_S_BootingDone = 1,
    WKT_S_LCDPower = 2,
    WKT_S_CalibrateTouch = 3,
    WKT_G_RearCamStatus = 4,
    WKT_G_SDProgramState = 5,
    WKT_G_BootVersion = 6,
    WKT_S_Remocon = 7,
    WKT_G_SDWriteProtect = 8,
    WKT_G_DeviceState = 10,
    WKT_B_Deactivated = 20,

    WKT_A_VolumeMute = 100,
    WKT_S_VolumeLevel = 101,
    WKT_A_MultiSound = 110,
    WKT_A_AudioOutputSource = 120,
    WKT_A_AutoVolumeControl = 130,
    WKT_A_AVInVolume = 140,

    WKT_A_FirstNavi = 200,
    WKT_A_FirstApplicationType = 210,
    WKT_A_LastApplicationMode = 220,

    WKT_A_FmtPowerEnable = 300,
    WKT_A_FmtPresetNumber = 310,
    WKT_A_FmtFrequency = 320,

    WKT_A_BrightnessMode = 400,
    WKT_A_UserBrightness = 410,
    WKT_A_DayBrightnessLevel = 420,
    WKT_A_NightBrightnessLevel = 430,
    WKT_A_AMBrightness = 440,
    WKT_A_PMBrightness = 450,

    WKT_A_CautionPopup = 500,
    WKT_A_ParkinglineEnabled = 510,
    WKT_A_DmbAutoScan = 520,
    WKT_A_ScreenSaverType = 530,
    WKT_G_AudioType = 540,

    WKT_A_AVInEnabled = 1100,
    WKT_S_AVInScreenSizeType = 1110,

    WKT_S_SaveConfig = 2000,
    WKT_S_LoadConfig = 2010,
    WKT_S_ResetDefault = 2020,
};

// Programs of the SD card whose presence GET WKT_G_SDProgramState reports (lParam and the
// high word of the code-5 broadcast).
enum SDProgram : unsigned {
    SD_PROGRAM_TRIP = 0,
    SD_PROGRAM_VOICE = 1,
    SD_PROGRAM_PHONELINK = 2,
};

// Storage mask of WKT_G_DeviceState.
enum StorageMask : unsigned {
    STORAGE_SD_CARD = 1,
    STORAGE_USB_DISK = 4,
};
