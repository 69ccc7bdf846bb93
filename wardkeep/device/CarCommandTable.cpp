/*
 * Turns a numeric command from the car into a row of data that names either the steps to carry out
 * or a special action. Small constexpr builders fill the table at compile time, so it is read-only
 * and needs no start-up call. The intended path is to look the code up, ask how many payload bytes
 * the row's action reads, compare that with what arrived, and only then decode the value. Relative
 * values can then be added to a current level under a limit. Nothing here sends a message or tests
 * a condition; the rows only describe that work.
 */
#include "wardkeep/device/CarCommandTable.h"

#include "common/AppTypes.h"
#include "wardkeep/device/KeyDispatchRules.h"

#include <algorithm>
#include <array>

namespace {

// Rows 2040, 4032, 5032 and 6031 send this command when their program has its window and command 1
// when it has not; row 6026 sends it without a test.
constexpr LPARAM VOICE_APP_RUNS = 0x20002;
// Fills the app field of rows whose condition does not look at a program.
constexpr unsigned NO_APP = 0;
// A long long because std::clamp deduces one type for all three of its arguments, and the sum it
// limits is a long long.
constexpr long long LEVEL_MAX = 10;

// The -1 in key and prompt marks those steps as absent, so a row built from this sends the voice
// notification alone.
constexpr CarSteps Voice(int group, LPARAM command) { return CarSteps{-1, group, command, -1}; }
constexpr CarSteps Key(int key) { return CarSteps{key, -1, 0, -1}; }
constexpr CarSteps KeyPrompt(int key, int prompt) { return CarSteps{key, -1, 0, prompt}; }
constexpr CarSteps KeyVoice(int key, int group, LPARAM command) { return CarSteps{key, group, command, -1}; }

constexpr CarCommand Steps(unsigned code, CarSteps steps)
{
    return {code, CarAction::Steps, CarCondition::Always, NO_APP, steps, {}, nullptr};
}

// Leaving out the last argument gives an empty set of steps. Code 5027 with the audio program
// running yields RC_NEXT and prompt 96; without it there is nothing to do.
constexpr CarCommand IfApp(unsigned code, unsigned app, CarSteps running, CarSteps otherwise = {})
{
    return {code, CarAction::Steps, CarCondition::AppRuns, app, running, otherwise, nullptr};
}

// Both sets of steps stay empty, because the action itself selects the work. The name may be null,
// as it is for 2025, 3025 and 4031.
constexpr CarCommand Special(unsigned code, CarAction action, CarCondition condition, unsigned app, const char* name)
{
    return {code, action, condition, app, {}, {}, name};
}

// The array size is deduced, so a row can be added without changing a count. Codes must stay
// unique, since the search stops at the first match. Rows 7025 and 7026 are written out because no
// builder sets an FM condition: both send the same toggle key, but only in the opposite
// transmitter state, so a repeated request does not flip it back.
constexpr auto TABLE = std::to_array<CarCommand>({
    Special(STC_AUTOGUIDE_DESTINATION, CarAction::Destination, CarCondition::Always, APP_NAVI, nullptr),
    Steps(2026, Voice(1, 1)),
    Steps(2027, Voice(1, 2)),
    Steps(2028, Voice(100, 1)),
    Steps(2029, Voice(100, 2)),
    Steps(2030, Voice(100, 3)),
    Steps(2031, Voice(100, 4)),
    Steps(2032, Voice(100, 5)),
    Steps(2033, Voice(100, 11)),
    Steps(2034, Voice(100, 10)),
    Steps(2035, Voice(100, 13)),
    Steps(2036, Voice(100, 17)),
    Steps(2037, Voice(100, 18)),
    Steps(2038, Voice(100, 19)),
    Steps(2039, Voice(100, 20)),
    IfApp(2040, APP_NAVI, Voice(1, VOICE_APP_RUNS), Voice(1, 1)),
    Special(STC_LCD_TOGGLE, CarAction::LcdToggle, CarCondition::Always, NO_APP, nullptr),
    Steps(3026, Key(RC_MUTE)),
    IfApp(3027, APP_DMB, Key(RC_DMB_NEXT), Key(RC_NEXT)),
    IfApp(3028, APP_DMB, Key(RC_DMB_PREVIOUS), Key(RC_PREVIOUS)),
    Steps(3029, Key(RC_LEFT)),
    Steps(3030, Key(RC_RIGHT)),
    Steps(3031, Key(RC_F3)),
    Steps(3032, Key(RC_F4)),
    Steps(3033, Key(RC_F5)),
    Steps(3034, Voice(1, 1)),
    Steps(3035, Voice(5, 1)),
    Steps(3036, Voice(2, 1)),
    Steps(3037, Voice(4, 1)),
    Steps(3038, Voice(3, 1)),
    Steps(3039, Key(RC_PLAY)),
    Steps(3040, Key(RC_FM_TOGGLE)),
    Steps(3041, Key(RC_MODE)),
    Steps(4025, Voice(2, 1)),
    Steps(4026, Voice(2, 2)),
    Steps(4027, Voice(2, 7)),
    Steps(4028, Key(RC_DMB_NEXT)),
    Steps(4029, Key(RC_DMB_PREVIOUS)),
    Special(STC_DMB_VOLUME_CONTROL, CarAction::AppVolume, CarCondition::AppRuns, APP_DMB, "STC_DMB_VOLUME_CONTROL"),
    Special(STC_DMB_FORWARD, CarAction::ForwardRecord, CarCondition::AppRuns, APP_DMB, nullptr),
    IfApp(4032, APP_DMB, Voice(2, VOICE_APP_RUNS), Voice(2, 1)),
    Steps(5025, Voice(3, 1)),
    Steps(5026, Voice(3, 2)),
    IfApp(5027, APP_AUDIO, KeyPrompt(RC_NEXT, 96)),
    IfApp(5028, APP_AUDIO, KeyPrompt(RC_PREVIOUS, 95)),
    IfApp(5029, APP_AUDIO, Voice(3, 6)),
    Special(STC_AUDIO_VOLUME_CONTROL, CarAction::AppVolume, CarCondition::AppRuns, APP_AUDIO,
            "STC_AUDIO_VOLUME_CONTROL"),
    Special(STC_AUDIO_PLAY_SEARCH, CarAction::PlaySearch, CarCondition::AppRuns, APP_AUDIO, "STC_AUDIO_PLAY_SEARCH"),
    IfApp(5032, APP_AUDIO, Voice(3, VOICE_APP_RUNS), Voice(3, 1)),
    Steps(6025, Voice(4, 1)),
    Steps(6026, Voice(4, VOICE_APP_RUNS)),
    IfApp(6027, APP_MOVIE, KeyPrompt(RC_NEXT, 96)),
    IfApp(6028, APP_MOVIE, KeyPrompt(RC_PREVIOUS, 95)),
    IfApp(6029, APP_MOVIE, Voice(3, 6)),
    Special(STC_VIDEO_VOLUME_CONTROL, CarAction::AppVolume, CarCondition::AppRuns, APP_MOVIE,
            "STC_VIDEO_VOLUME_CONTROL"),
    IfApp(6031, APP_MOVIE, KeyVoice(RC_PLAY, 4, VOICE_APP_RUNS), Voice(4, 1)),
    {7025, CarAction::Steps, CarCondition::FmtOff, NO_APP, KeyPrompt(RC_FM_TOGGLE, 21), {}, nullptr},
    {7026, CarAction::Steps, CarCondition::FmtOn, NO_APP, KeyPrompt(RC_FM_TOGGLE, 22), {}, nullptr},
    Steps(7027, Voice(16, 4)),
    Steps(7028, Voice(16, 3)),
    Special(STC_MAIN_VOLUME_CONTROL, CarAction::MainVolume, CarCondition::Always, NO_APP, "STC_MAIN_VOLUME_CONTROL"),
    Special(STC_BRIGHT_CONTROL, CarAction::UserBrightness, CarCondition::Always, NO_APP, "STC_BRIGHT_CONTROL"),
    Steps(7031, Key(RC_LCD_TOGGLE)),
    Steps(7032, Voice(16, 8)),
    Steps(7033, Voice(18, 1)),
    Steps(7034, Voice(18, 2)),
    Steps(7037, Voice(6, 1)),
    Steps(7038, Voice(6, 2)),
    Steps(7039, Voice(12, 1)),
    Steps(7040, Voice(12, 2)),
    Steps(7041, Voice(13, 1)),
    Steps(7042, Voice(13, 2)),
    Steps(7043, Voice(5, 1)),
    Steps(7044, Voice(5, 2)),
    Steps(7045, Voice(10, 1)),
    Steps(7046, Voice(10, 2)),
});

}  // namespace

const CarCommand* FindCarCommand(ULONG_PTR code)
{
    // A linear search, so the ascending order of the rows is for the reader only. The comparison
    // is made at the full width of the incoming code.
    const auto found =
        std::find_if(TABLE.begin(), TABLE.end(), [code](const CarCommand& row) { return row.code == code; });
    // The pointer leads into the static table: it stays valid for the whole run and must not be
    // freed.
    return found == TABLE.end() ? nullptr : &*found;
}

std::span<const CarCommand> CarCommandTable()
{
    return TABLE;
}

DWORD CarPayloadNeeded(CarAction action)
{
    // An action that reads a value needs its own case here. Otherwise it falls to the default and
    // reports 0 bytes, and a length check based on that would let a short payload through to
    // ReadCarValue.
    switch (action) {
    case CarAction::Destination:
        return 8;
    case CarAction::AppVolume:
    case CarAction::PlaySearch:
    case CarAction::MainVolume:
    case CarAction::UserBrightness:
        return 4;
    default:
        return 0;
    }
}

int ReadCarValue(const void* payload)
{
    const auto* bytes = static_cast<const std::uint8_t*>(payload);
    // Putting the bytes together by shifts works at any alignment and on any host byte order. Each
    // byte is widened to unsigned first, so the shift by 24 cannot run into a sign bit. FE FF FF
    // FF becomes 0xFFFFFFFE, which is returned as -2.
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<int>(value);  // two's complement: the car sends a signed value
}

unsigned AddLimitedLevel(unsigned base, int delta)
{
    // Widening before the addition keeps negative sums negative: 3 + (-5) is -2 and is limited to
    // 0, where unsigned arithmetic would wrap to a huge number and end at 10. Likewise 8 + 5 gives
    // 13 and ends at 10.
    const long long sum = static_cast<long long>(base) + delta;
    return static_cast<unsigned>(std::clamp(sum, 0LL, LEVEL_MAX));
}
