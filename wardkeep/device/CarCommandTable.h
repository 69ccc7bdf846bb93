// The vocabulary of the car side: the WM_COPYDATA records it sends to Wardkeep (dwData = command
// code, payload = a 32-bit little-endian integer or an 8-byte navigation destination), and what
// each code stands for in the unit's own terms: remote-control keys and voice-command
// notifications to every program, voice prompts, settings requests and a destination for the
// navigation program.
#pragma once

#include <ce/wintypes.h>

#include <cstdint>
#include <span>

// Codes with a name of their own (their payload carries a value).
enum CarCode : unsigned {
    STC_AUTOGUIDE_DESTINATION = 2025,
    STC_LCD_TOGGLE = 3025,
    STC_DMB_VOLUME_CONTROL = 4030,
    STC_DMB_FORWARD = 4031,
    STC_AUDIO_VOLUME_CONTROL = 5030,
    STC_AUDIO_PLAY_SEARCH = 5031,
    STC_VIDEO_VOLUME_CONTROL = 6030,
    STC_MAIN_VOLUME_CONTROL = 7029,
    STC_BRIGHT_CONTROL = 7030,
};

enum class CarAction {
    Steps,           // keys, voice notifications and prompts only
    Destination,     // 2025
    LcdToggle,       // 3025
    AppVolume,       // 4030, 5030, 6030: the value to the addressed player as key 0x69
    ForwardRecord,   // 4031: the record as it came to the DMB program
    PlaySearch,      // 5031: the value to the audio player as key 0x6A
    MainVolume,      // 7029: master level + value
    UserBrightness,  // 7030: user brightness + value
};

// Which set of steps applies.
enum class CarCondition {
    Always,   // whenTrue
    AppRuns,  // whenTrue while the program of `app` has its window, else whenFalse
    FmtOff,   // whenTrue while the FM transmitter is off, else whenFalse
    FmtOn,    // whenTrue while the FM transmitter is on, else whenFalse
};

// One set of steps, done in this order; a negative field is no step.
struct CarSteps {
    int key = -1;           // WM_REMOCON_KEY (key, 0), sent to every top-level window
    int voiceGroup = -1;    // VANTOR_VOICECOMMAND (group, command), sent to every top-level window
    LPARAM voiceCommand = 0;
    int prompt = -1;        // WM_PLAY_SOUND (100, prompt), posted to the voice prompt

    bool IsEmpty() const { return key < 0 && voiceGroup < 0 && prompt < 0; }
};

struct CarCommand {
    unsigned code;
    CarAction action;
    CarCondition condition;
    unsigned app;
    CarSteps whenTrue;
    CarSteps whenFalse;
    const char* name;  // label of the log line of a value command
};

// The row of a command code, or null for a code the car vocabulary does not have.
const CarCommand* FindCarCommand(ULONG_PTR code);

std::span<const CarCommand> CarCommandTable();

// Payload bytes the action reads: 8 for the destination, 4 for a value, 0 for the others.
DWORD CarPayloadNeeded(CarAction action);

// The 32-bit little-endian signed integer at the start of a payload of at least 4 bytes.
int ReadCarValue(const void* payload);

// base + delta limited to 0..10, without overflow for any delta.
unsigned AddLimitedLevel(unsigned base, int delta);
