// Element indexes of the home screen's description: the main frame and the launcher address
// buttons, indicators and labels by these numbers.
#pragma once

enum HomeScreenButton : int {
    HS_BUTTON_SPEEDOMETER = 0,
    HS_BUTTON_PHOTO = 1,
    HS_BUTTON_AVIN = 2,
    HS_BUTTON_NAVI = 3,
    HS_BUTTON_ROUTE_HOME = 4,
    HS_BUTTON_ROUTE_OFFICE = 5,
    HS_BUTTON_DMB = 6,
    HS_BUTTON_MOVIE = 7,
    HS_BUTTON_AUDIO = 8,
    HS_BUTTON_SETTING = 12,
    HS_BUTTON_PHONELINK = 13,
    HS_BUTTON_FMT = 14,
    HS_BUTTON_VOICE = 15,
    HS_BUTTON_SOUND = 16,
    HS_BUTTON_TRIP = 17,
    HS_BUTTON_SCREEN_OFF = 28,
};

// Sub-states of the FM transmitter button (14).
enum FmtButtonState : int { FMT_STATE_ON = 0, FMT_STATE_OFF = 1 };
// Sub-states of the voice button (15).
enum VoiceButtonState : int { VOICE_STATE_IDLE = 0, VOICE_STATE_RUNNING = 1, VOICE_STATE_ABSENT = 2 };
// Sub-states of the sound button (16).
enum SoundButtonState : int { SOUND_STATE_NORMAL = 0, SOUND_STATE_MUTED = 1, SOUND_STATE_AUTO_VOLUME = 2 };

enum HomeScreenIndicator : int {
    HS_IND_GPS = 0,
    HS_IND_DMB_ANTENNA = 1,
    HS_IND_SD = 2,
    HS_IND_USB = 3,
    HS_IND_HOUR_TENS = 4,
    HS_IND_HOUR_UNITS = 5,
    HS_IND_MINUTE_TENS = 6,
    HS_IND_MINUTE_UNITS = 7,
    HS_IND_COLON = 8,
    HS_IND_AMPM = 9,
    HS_IND_LOGO = 10,
    HS_IND_LOWER_BAR = 11,
    HS_IND_RIGHT_BAR = 12,
};

enum HomeScreenLabel : int { HS_LABEL_AUTO_VOLUME = 0 };

// The window itself.
inline constexpr int HOME_SCREEN_CONTROL_ID = 101;
inline constexpr char HOME_SCREEN_WINDOW_NAME[] = "BrowserWnd";
